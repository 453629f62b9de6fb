#pragma once
// A replayed life as pictures: the world view with the sprites, drawn by the window's
// drawing code, the step, food and bumps in its top-left corner, and optionally the neuron
// outputs beside it as the replay panel shows them.

#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "app/replay.h"
#include "gui/qt_surface.h"
#include "settings/world_options.h"
#include "view/world_view.h"

namespace ravlox::gui {

class NeuronGrid;

// The size of the world view in a video: 8 x 8 pixels a cell.
constexpr int kVideoWorldWidth = 800;
constexpr int kVideoWorldHeight = 640;

class ReplayFramePainter {
 public:
  // The sprites are read from `graphics_folder`.
  ReplayFramePainter(const WorldOptionsRecord& options, const std::string& graphics_folder,
                     bool with_brain);
  ~ReplayFramePainter();

  int Width() const { return frame_.width(); }
  int Height() const { return frame_.height(); }
  // The picture of a moment. The barriers are drawn once, at step 0, so that their
  // randomly chosen pictures stay put; then the food and the animat where they are.
  const QImage& Draw(const ReplayStep& moment);

 private:
  QtSurface world_;
  WorldViewRecord view_;  // the video's own: its pictures never depend on other drawing
  QImage barriers_;
  std::unique_ptr<NeuronGrid> neurons_;
  QImage frame_;
};

// The text of the corner: "step 12  food 3  bumps 1".
std::string CornerText(int step, int food, int bumps);

// The steps that get a frame: 0, K, 2K, ... and the last one of the life.
inline bool IsFrameStep(int step, int last_step, int every) {
  return step % every == 0 || step == last_step;
}
inline int FrameCount(int last_step, int every) {
  return last_step / every + 1 + (last_step % every != 0 ? 1 : 0);
}

// Lives the animat again and calls `frame` with the picture of every frame step and the
// number of frames in all. LoadSprites and LayoutWorldView are done for the painter's
// world view first, its sprites read from `graphics_folder`.
void ReplayFrames(const WorldOptionsRecord& options, const std::string& graphics_folder,
                  const ReplaySource& source, MainWindow& window, int animat, int every,
                  bool with_brain,
                  const std::function<void(const QImage& picture, int frames)>& frame);

// The replay as a video at 30 frames a second (see VideoEncoder), `progress` called
// after every frame with the frames done and in all.
void WriteReplayVideo(const WorldOptionsRecord& options, const std::string& graphics_folder,
                      const ReplaySource& source, MainWindow& window, int animat, int every,
                      bool with_brain, const std::string& out,
                      const std::function<void(int done, int frames)>& progress);

}  // namespace ravlox::gui
