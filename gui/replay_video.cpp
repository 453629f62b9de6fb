/*
 * Turns a replayed life into pictures and feeds them to a video encoder. WriteReplayVideo drives
 * ReplayFrames, which lives the life twice: first to learn its last step, then to paint the chosen
 * steps through a ReplayFramePainter. The painter reuses one frame image, so a callback that wants
 * to keep a picture must copy it before the next is drawn.
 */
#include "gui/replay_video.h"

#include <QPainter>
#include <optional>

#include "gui/replay_window.h"
#include "gui/video_encoder.h"
#include "view/world_view.h"
#include "world/world_grid.h"

namespace ravlox::gui {

std::string CornerText(int step, int food, int bumps) {
  return "step " + std::to_string(step) + "  food " + std::to_string(food) + "  bumps " +
         std::to_string(bumps);
}

ReplayFramePainter::ReplayFramePainter(const WorldOptionsRecord& options,
                                       const std::string& graphics_folder, bool with_brain)
    : world_(kVideoWorldWidth, kVideoWorldHeight) {
  view_.GraphicsFolder = graphics_folder;
  int width = kVideoWorldWidth;
  if (with_brain) {
    neurons_ = std::make_unique<NeuronGrid>();
    // The grid is 16 * 18 + 1 = 289 pixels wide, so one is added and the whole frame becomes 800 +
    // 290 = 1090 wide.
    width += neurons_->width() + neurons_->width() % 2;  // the encoders want even sizes
  }
  // The new image's pixels are undefined, which is harmless as Draw covers the world part and the
  // strip beside it every time.
  frame_ = QImage(width, kVideoWorldHeight, QImage::Format_RGB32);
  LayoutWorldView(world_, view_);
  LoadSprites(world_, view_, options);
}

// Defined here because the header only declares NeuronGrid, and unique_ptr needs the complete type
// to delete it.
ReplayFramePainter::~ReplayFramePainter() = default;

const QImage& ReplayFramePainter::Draw(const ReplayStep& moment) {
  // The null check also covers a first moment that is not step 0, when there is no barrier picture
  // to put back yet.
  if (moment.step == 0 || barriers_.isNull()) {
    DrawBarriers(world_, view_, moment.grid);
    // QImage shares its pixels until one side is painted on, so the food and animat drawn next do
    // not get into this copy.
    barriers_ = world_.Canvas();
  } else {
    // Going back to the bare barriers also wipes out the food and animat of the moment before.
    world_.SetCanvas(barriers_);
  }
  DrawFood(world_, view_, moment.grid);
  DrawAnimat(world_, view_, moment.state.X, moment.state.Y, moment.state.Heading);

  QPainter painter(&frame_);
  painter.drawImage(0, 0, world_.Canvas());
  if (neurons_) {
    painter.fillRect(kVideoWorldWidth, 0, frame_.width() - kVideoWorldWidth, frame_.height(),
                     QColor(48, 48, 48));
    neurons_->SetOutputs(moment.net);
    // The grid is never shown as a window; render paints it straight into the frame, right of the
    // world.
    neurons_->render(&painter, QPoint(kVideoWorldWidth, 0));
  }
  QFont font = painter.font();
  font.setPixelSize(14);
  painter.setFont(font);
  const QString text =
      QString::fromStdString(CornerText(moment.step, moment.state.FoodEaten, moment.state.Bumps));
  // Only the size of this rectangle is used, with 6 pixels of margin at each side and 3 above and
  // below.
  const QRect box = painter.fontMetrics().boundingRect(text).adjusted(-6, -3, 6, 3);
  const QRect corner(4, 4, box.width(), box.height());
  painter.fillRect(corner, QColor(0, 0, 0, 180));
  painter.setPen(Qt::white);
  painter.drawText(corner, Qt::AlignCenter, text);
  return frame_;
}

void ReplayFrames(const WorldOptionsRecord& options, const std::string& graphics_folder,
                  const ReplaySource& source, MainWindow& window, int animat, int every,
                  bool with_brain,
                  const std::function<void(const QImage& picture, int frames)>& frame) {
  // the first pass finds how long the life is, so that its last step gets a frame
  int last_step = 0;
  ReplayLives(source, window, animat, animat, [&](const ReplayStep& moment) {
    last_step = moment.step;
    return true;
  });
  // A life ending at step 10 with every 4 gives frames at 0, 4, 8 and 10, so 10 / 4 + 1 + 1 = 4.
  // every must not be 0, as it divides here and in IsFrameStep.
  const int frames = FrameCount(last_step, every);
  ReplayFramePainter painter(options, graphics_folder, with_brain);
  // This pass must end at the same step as the first, since both the total and the choice of the
  // last frame rest on last_step.
  ReplayLives(source, window, animat, animat, [&](const ReplayStep& moment) {
    if (IsFrameStep(moment.step, last_step, every)) frame(painter.Draw(moment), frames);
    return true;
  });
}

void WriteReplayVideo(const WorldOptionsRecord& options, const std::string& graphics_folder,
                      const ReplaySource& source, MainWindow& window, int animat, int every,
                      bool with_brain, const std::string& out,
                      const std::function<void(int done, int frames)>& progress) {
  std::optional<VideoEncoder> encoder;
  int done = 0;
  ReplayFrames(options, graphics_folder, source, window, animat, every, with_brain,
               [&](const QImage& picture, int frames) {
                 // The encoder needs the picture size, which is known only when the first picture
                 // arrives.
                 if (!encoder) encoder.emplace(out, picture.width(), picture.height(), 30);
                 encoder->Write(picture);
                 progress(++done, frames);
               });
  encoder->Finish();
}

}  // namespace ravlox::gui
