// ravlox-render: draws the pictures and videos of ravlox-cli with the desktop program's
// drawing code, without a display; ravlox-cli runs it, so that it needs no Qt itself.
//
//   ravlox-render [--options FILE] [--set KEY=VALUE]... PICTURE ARGUMENTS...
//
// A new picture is a function and a row of kPictures.

#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/animat_brain.h"
#include "app/replay.h"
#include "app/replay_record.h"
#include "app/statistics_file.h"
#include "app/version.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"
#include "cli/support/progress_line.h"
#include "cli/support/settings_start.h"
#include "cli/support/stop_signal.h"
#include "experiment/experiment_summary.h"
#include "experiment/run_measures.h"
#include "gui/experiment_report.h"
#include "gui/graphviz_picture.h"
#include "gui/replay_video.h"
#include "platform/files.h"
#include "plot/experiment_plot.h"
#include "plot/fitness_plot.h"
#include "settings/world_options.h"
#include "view/world_view.h"

namespace ravlox::render {
namespace {

using Arguments = std::vector<std::string>;

// A picture broken off by a signal.
struct Stopped {
  int signal;
};

int Number(const std::string& text, const char* what, long low, long high) {
  return static_cast<int>(cli::ParseLong(text, what, low, high));
}

gui::PictureFormat FormatOf(const std::string& path) {
  const std::optional<gui::PictureFormat> format = gui::PictureFormatOf(path);
  if (!format) throw cli::UsageError("the picture \"" + path + "\" must end in .png, .svg or .pdf");
  return *format;
}

// Beside the picture and renamed over it, so that a reader never sees half of one.
int SavePicture(const std::string& bytes, const std::string& path) {
  if (bytes.empty()) throw FileError(path, "cannot be drawn");
  WriteFileAtomically(path, bytes);
  return 0;
}

// FILE.dat OUT WIDTH HEIGHT: the fitness plot of a statistics file.
int DrawFitnessPlot(const SettingsRecord&, const Arguments& args) {
  const gui::PictureFormat format = FormatOf(args[1]);
  const std::vector<StatisticsRow> rows = ReadStatisticsFile(args[0]);
  const QString title =
      "Fitness of " + QFileInfo(QString::fromStdString(args[0])).completeBaseName();
  return SavePicture(gui::RenderFitnessPlot(rows, title, Number(args[2], "the width", 100, 10000),
                                            Number(args[3], "the height", 100, 10000), format),
                     args[1]);
}

// DIR OUT WIDTH HEIGHT MEASURE ci95|iqr|sd RUNS(0|1): the band plot of an experiment.
int DrawBandPlot(const SettingsRecord&, const Arguments& args) {
  const gui::PictureFormat format = FormatOf(args[1]);
  gui::PlotChoice choice;
  choice.measure = args[4];
  const std::optional<BandKind> band = ParseBandKind(args[5]);
  if (!band) throw cli::UsageError("--band is ci95, iqr or sd, not \"" + args[5] + "\"");
  choice.band = *band;
  choice.runs = args[6] == "1";
  try {
    RequireRunMeasure(choice.measure);
  } catch (const std::invalid_argument& e) {
    throw cli::UsageError(std::string("--measure: ") + e.what());
  }
  const Experiment experiment = OpenExperiment(args[0]);
  return SavePicture(
      gui::RenderExperimentPlot(experiment, choice,
                                "Experiment " + QString::fromStdString(experiment.file.name),
                                Number(args[2], "the width", 100, 10000),
                                Number(args[3], "the height", 100, 10000), format),
      args[1]);
}

// FILE.npf ANIMAT OUT.png|.svg STRONGEST: the desktop's picture of an animat's brain.
int DrawBrain(const SettingsRecord&, const Arguments& args) {
  const std::optional<gui::PictureFormat> format = gui::PictureFormatOf(args[2]);
  if (!format || *format == gui::PictureFormat::kPdf)
    throw cli::UsageError("the picture \"" + args[2] + "\" must end in .png or .svg");
  const int animat = cli::ParseAnimatOption(args[1], "the animat");
  const int strongest = Number(args[3], "--strongest", 0, 100000);
  // the generation brain shows: the last evaluated one, before any the current one
  const auto net = FileExists(ReplayRecordFile(args[0]))
                       ? GrowEvaluatedBrain(OpenReplay(args[0]), animat)
                       : GrowAnimatBrain(args[0], animat);
  return SavePicture(gui::RenderDotBytes(BrainPictureDot(*net, strongest), "nop2",
                                         *format == gui::PictureFormat::kSvg ? "svg" : "png"),
                     args[2]);
}

// DIR OUT.html: the report of an experiment as one page.
int DrawReport(const SettingsRecord&, const Arguments& args) {
  const Experiment experiment = OpenExperiment(args[0]);
  cli::ConsoleWindow window;
  const std::string graphics_folder =
      FindGraphicsFolder(QCoreApplication::applicationDirPath().toStdString());
  WriteFileAtomically(args[1], gui::ExperimentReport(experiment, graphics_folder, window));
  return 0;
}

// FILE.npf ANIMAT OUT EVERY world|brain: the replay of an animat's life as a video.
int DrawReplayVideo(const SettingsRecord& settings, const Arguments& args) {
  const int animat = cli::ParseAnimatOption(args[1], "the animat");
  const int every = Number(args[3], "--every", 1, 8000);
  const ReplaySource source = OpenReplay(args[0]);
  cli::ConsoleWindow window;
  cli::ProgressLine progress(stderr, ::isatty(STDERR_FILENO) == 1);
  const std::string graphics_folder =
      FindGraphicsFolder(QCoreApplication::applicationDirPath().toStdString());
  // SIGINT or SIGTERM (passed on by ravlox-cli, or its parent-death signal) breaks the video
  // off at the next frame; the encoder then removes its partial file
  cli::InstallStopSignals();
  gui::WriteReplayVideo(settings.WorldOptions, graphics_folder, source, window, animat, every,
                        args[4] == "brain", args[2], [&](int done, int frames) {
                          if (cli::stop_signal) throw Stopped{cli::stop_signal};
                          if (done == 1)
                            progress.Begin("animat " + args[1] + ": video", frames, "frames");
                          progress.Show(done);
                        });
  progress.Clear();
  return 0;
}

struct Picture {
  const char* name;
  const char* arguments;  // for the usage line
  std::size_t count;      // of the arguments
  int (*draw)(const SettingsRecord& settings, const Arguments& args);
};

const Picture kPictures[] = {
    {"plot", "FILE.dat OUT.png|.svg|.pdf WIDTH HEIGHT", 4, DrawFitnessPlot},
    {"band", "DIR OUT.png|.svg|.pdf WIDTH HEIGHT MEASURE ci95|iqr|sd RUNS", 7, DrawBandPlot},
    {"brain", "FILE.npf ANIMAT OUT.png|.svg STRONGEST", 4, DrawBrain},
    {"report", "DIR OUT.html", 2, DrawReport},
    {"video", "FILE.npf ANIMAT OUT.mp4|OUT.gif EVERY world|brain", 5, DrawReplayVideo},
};

int Usage(const std::string& problem) {
  std::string pictures;
  for (const Picture& p : kPictures) {
    pictures += std::string(pictures.empty() ? "" : " | ") + p.name + " " + p.arguments;
  }
  std::fprintf(stderr,
               "ravlox-render: %s; usage: ravlox-render [--options FILE] [--set KEY=VALUE]... "
               "%s\n",
               problem.c_str(), pictures.c_str());
  return 2;
}

int Main(int argc, char** argv) {
  std::optional<std::string> options_file;
  std::vector<std::string> sets;
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--options") {
      options_file = argv[i + 1];
    } else if (option == "--set") {
      sets.push_back(argv[i + 1]);
    } else {
      break;
    }
  }
  if (i == argc - 1 && std::string(argv[i]) == "--version") {
    std::printf("ravlox-render %s\n", kVersion);
    return 0;
  }
  if (i >= argc) return Usage("no picture named");
  const Picture* picture = nullptr;
  for (const Picture& p : kPictures) {
    if (argv[i] == std::string(p.name)) picture = &p;
  }
  if (!picture) return Usage(std::string("unknown picture \"") + argv[i] + "\"");
  const Arguments args(argv + i + 1, argv + argc);
  if (args.size() != picture->count) {
    return Usage(std::string(picture->name) + " takes " + picture->arguments);
  }

  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  try {
    const auto settings = std::make_unique<SettingsRecord>();
    cli::StartSettings(*settings, options_file, sets);
    return picture->draw(*settings, args);
  } catch (const Stopped& stopped) {
    return 128 + stopped.signal;
  } catch (const cli::UsageError& e) {
    return Usage(e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace
}  // namespace ravlox::render

int main(int argc, char** argv) {
  // ffmpeg that fails shows as a write error on its pipe, not as a signal that ends this
  // program before it removes the partial video
  std::signal(SIGPIPE, SIG_IGN);
  return ravlox::render::Main(argc, argv);
}
