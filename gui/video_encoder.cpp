/*
 * Streams raw RGB frames through a pipe to an ffmpeg child, whose output lands in a partial file
 * that takes the target's name only after ffmpeg exits with code 0. The constructor checks the
 * target, creates the partial file and starts the child; Write then sends one frame per call, and
 * Finish ends the stream. Finish sets pipe_ and pid_ to -1, which is how the destructor tells a
 * finished encoding from one to break off.
 */
#include "gui/video_encoder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/child_process.h"
#include "platform/files.h"

namespace ravlox::gui {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  // The length test comes first, since the subtraction would wrap around for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The partial video, made new: never through a link, never a file someone else holds open.
int CreatePartialFile(const std::string& part) {
  DeleteFileIfExists(part);
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError(part, "cannot create: " + WriteOpenProblem(errno));
  return fd;
}

}  // namespace

VideoEncoder::VideoEncoder(const std::string& out, int width, int height, int fps)
    : out_(out), part_(out + ".part"), width_(width), height_(height) {
  // -y is needed because the output already exists when ffmpeg opens it, and -nostdin keeps ffmpeg
  // from taking frame bytes for typed commands.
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
    // yuv420p halves the colour planes in both directions, so libx264 wants an even width and
    // height: 640x360 encodes, 641x360 makes ffmpeg fail.
    line.insert(line.end(), {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "18", "-movflags",
                             "+faststart", "-f", "mp4"});
  } else if (EndsWith(out, ".gif")) {
    // The frames are split in two because palettegen gives its palette only after the last frame,
    // and paletteuse then needs them all again.
    line.insert(line.end(),
                {"-filter_complex", "split[a][b];[a]palettegen[p];[b][p]paletteuse", "-f", "gif"});
  } else {
    throw FileError(out, "is neither an .mp4 nor a .gif video");
  }
  RefuseSpecialOutput(out);
  // ffmpeg writes (and, for +faststart, reads back) the partial file through the
  // descriptor it inherits
  line.push_back("file:/proc/self/fd/3");

  const int part = CreatePartialFile(part_);
  ChildSetup setup;
  setup.input = ChildStream::kPipe;
  setup.descriptor3 = part;
  // No destructor runs for a constructor that throws, so the partial file has to be closed and
  // removed here.
  try {
    const ChildProcess child = StartChildProcess(line, setup);
    pid_ = child.pid;
    pipe_ = child.input_pipe;
  } catch (const std::exception& e) {
    ::close(part);
    ::unlink(part_.c_str());
    throw FileError(
        out, std::string("cannot be encoded: ") + e.what() + "; ffmpeg is Debian's package ffmpeg");
  }
  ::close(part);
}

VideoEncoder::~VideoEncoder() {
  if (pipe_ >= 0) ::close(pipe_);
  if (pid_ < 0) return;
  KillChild(pid_);
  ::unlink(part_.c_str());
}

void VideoEncoder::Write(const QImage& frame) {
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
  // Only the pixels of a row are sent: QImage pads rows to 4 bytes, so a frame 5 wide has 15 bytes
  // of pixels in a row of 16.
  const auto row_bytes = static_cast<std::size_t>(width_) * 3;
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const char*>(rgb.constScanLine(y));
    // A pipe may take only part of a row; the rest is offered again from where it stopped.
    for (std::size_t done = 0; done < row_bytes;) {
      const ssize_t n = ::write(pipe_, row + done, row_bytes - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw FileError(out_, "cannot be encoded: ffmpeg stopped taking frames");
      done += static_cast<std::size_t>(n);
    }
  }
}

// Closing the pipe is ffmpeg's end of input; waiting before it would leave both processes waiting
// for each other.
void VideoEncoder::Finish() {
  ::close(pipe_);
  pipe_ = -1;
  const int code = WaitForChild(pid_);
  // The child is reaped and its number may be used again, so the destructor must not kill it.
  pid_ = -1;
  try {
    if (code != 0) throw FileError(out_, "cannot be encoded: ffmpeg failed (its message is above)");
    SyncFile(part_);
    RefuseSpecialOutput(out_);  // what came in its place while it was encoded
    RenameFile(part_, out_);
  } catch (...) {
    ::unlink(part_.c_str());
    throw;
  }
}

}  // namespace ravlox::gui
