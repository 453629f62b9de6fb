#pragma once
// A video written by Debian's ffmpeg program: frames go to it as raw RGB on a pipe, and it
// encodes them by the output's extension (".mp4": H.264; ".gif": a palette made for the
// whole video). The video goes to OUT.part first, a file made here and handed to ffmpeg as
// a descriptor, so that ffmpeg never opens a name of its own (a planted link, a name that
// looks like an option), and a failed encoding never replaces a file that was there.

#include <sys/types.h>

#include <QImage>
#include <string>

namespace ravlox::gui {

class VideoEncoder {
 public:
  // Starts ffmpeg for frames of width x height at `fps` frames a second, after removing an
  // OUT.part that an earlier, killed encoding left; raises an error naming `out` when its
  // kind is neither .mp4 nor .gif, when it is a link or not a regular file, or when ffmpeg
  // cannot be started.
  VideoEncoder(const std::string& out, int width, int height, int fps);
  // An encoding not finished is broken off: ffmpeg is killed and OUT.part removed.
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Raises an error when ffmpeg has stopped taking frames.
  void Write(const QImage& frame);
  // Waits for ffmpeg to finish and puts the video in place; raises an error naming the
  // file when ffmpeg failed.
  void Finish();

 private:
  std::string out_, part_;
  int width_, height_;
  int pipe_ = -1;
  pid_t pid_ = -1;
};

}  // namespace ravlox::gui
