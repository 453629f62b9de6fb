#include "gui/video_encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace ravlox::gui {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

VideoEncoder::VideoEncoder(const std::string& out, int width, int height, int fps)
    : out_(out), part_(out + ".part"), width_(width), height_(height) {
  std::vector<std::string> line = {"ffmpeg",
                                   "-loglevel",
                                   "error",
                                   "-nostdin",
                                   "-y",
                                   "-f",
                                   "rawvideo",
                                   "-pix_fmt",
                                   "rgb24",
                                   "-video_size",
                                   std::to_string(width) + "x" + std::to_string(height),
                                   "-framerate",
                                   std::to_string(fps),
                                   "-i",
                                   "pipe:0"};
  if (EndsWith(out, ".mp4")) {
    line.insert(line.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "18", "-movflags",
                             "+faststart", "-f", "mp4"});
  } else if (EndsWith(out, ".gif")) {
    line.insert(line.end(),
                {"-filter_complex", "split[a][b];[a]palettegen[p];[b][p]paletteuse", "-f", "gif"});
  } else {
    throw FileError(out, "is neither an .mp4 nor a .gif video");
  }
  line.push_back(part_);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw FileError(out, std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  std::vector<char*> argv;
  for (std::string& word : line) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int spawned = ::posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (spawned != 0) {
    ::close(ends[1]);
    pid_ = -1;
    throw FileError(out, std::string("cannot be encoded: the ffmpeg program cannot be started (") +
                             std::strerror(spawned) + "); it is Debian's package ffmpeg");
  }
  pipe_ = ends[1];
  // a failing ffmpeg shows as a write error, not as a signal that ends this program
  std::signal(SIGPIPE, SIG_IGN);
}

VideoEncoder::~VideoEncoder() {
  if (pid_ < 0) return;
  Close();
  ::unlink(part_.c_str());  // an encoding that did not finish
}

void VideoEncoder::Write(const QImage& frame) {
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
  const auto row_bytes = static_cast<std::size_t>(width_) * 3;
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const char*>(rgb.constScanLine(y));
    for (std::size_t done = 0; done < row_bytes;) {
      const ssize_t n = ::write(pipe_, row + done, row_bytes - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw FileError(out_, "cannot be encoded: ffmpeg stopped taking frames");
      done += static_cast<std::size_t>(n);
    }
  }
}

bool VideoEncoder::Close() {
  ::close(pipe_);
  pipe_ = -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void VideoEncoder::Finish() {
  if (!Close()) {
    ::unlink(part_.c_str());
    throw FileError(out_, "cannot be encoded: ffmpeg failed (its message is above)");
  }
  if (std::rename(part_.c_str(), out_.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(part_.c_str());
    throw FileError(out_, "cannot be written: " + reason);
  }
}

}  // namespace ravlox::gui
