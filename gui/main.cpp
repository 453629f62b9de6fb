// ravlox: the desktop program.

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/commands.h"
#include "app/run_context.h"
#include "gui/form1.h"
#include "gui/form2.h"
#include "gui/qt_surface.h"
#include "platform/files.h"
#include "settings/world_options.h"
#include "view/world_view.h"

namespace {

// A start-up error ends the program before the main window opens.
int StartUpFailed(const std::string& message) {
  std::fprintf(stderr, "ravlox: %s\n", message.c_str());
  const QString platform = QGuiApplication::platformName();
  if (platform != "offscreen" && platform != "minimal") {
    QMessageBox::critical(nullptr, "Ravlox", QString::fromStdString(message));
  }
  return 1;
}

char LocaleDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode())
                                                       : '.';
}

}  // namespace

int main(int argc, char** argv) {
  // a video encoder that fails shows as a write error on its pipe, not as a signal that
  // ends the program
  std::signal(SIGPIPE, SIG_IGN);
  QApplication application(argc, argv);
  QApplication::setApplicationName("Ravlox");
  // the program ends through Exit, after any running command has returned
  QApplication::setQuitOnLastWindowClosed(false);

  const auto context = std::make_unique<ravlox::RunContext>();
  context->Settings.DecimalSeparator = LocaleDecimalSeparator();
  ravlox::gui::QtSurface surface(771, 533);
  ravlox::WorldViewRecord view;
  view.GraphicsFolder =
      ravlox::FindGraphicsFolder(QCoreApplication::applicationDirPath().toStdString());
  try {
    ravlox::StartUp(*context, ravlox::DefaultOptionsFolder());
    ravlox::LoadSprites(surface, view, context->Settings.WorldOptions);
  } catch (const std::exception& e) {
    return StartUpFailed(e.what());
  }

  ravlox::gui::TForm1 form1(*context, surface, view);
  ravlox::gui::TForm2 form2(context->Settings);
  form1.SetOptionsDialog(&form2);
  form1.show();
  const int result = QApplication::exec();
  form2.hide();
  return result;
}
