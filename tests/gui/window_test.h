#pragma once
// What every test program of the windows starts from: a folder of its own, whose "config"
// holds the settings file, and for each test the main window and the options dialog as the
// desktop's main() makes them, after a start-up without a settings file, answering their
// dialogs from preset answers.

#include <QDir>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

#include "app/commands.h"
#include "app/run_context.h"
#include "gui/dialog_answers.h"
#include "gui/form1.h"
#include "gui/form2.h"
#include "gui/qt_surface.h"
#include "platform/files.h"
#include "settings/world_options.h"
#include "tests/support/scratch_folder.h"
#include "view/world_view.h"

class WindowTest : public QObject {
 protected:
  // For initTestCase: every start-up of the program reads its settings from, and saves them
  // to, the folder's "config".
  void UseOwnSettingsFolder() { qputenv("XDG_CONFIG_HOME", Folder("config").toUtf8()); }

  // For init.
  void OpenWindows() {
    std::filesystem::remove(ravlox::JoinPath(ravlox::DefaultOptionsFolder(), "WorldOptions.ini"));
    context_ = std::make_unique<ravlox::RunContext>();
    ravlox::StartUp(*context_, ravlox::DefaultOptionsFolder());
    surface_ = std::make_unique<ravlox::gui::QtSurface>(771, 533);
    view_ = std::make_unique<ravlox::WorldViewRecord>();
    view_->GraphicsFolder = RAVLOX_GRAPHICS_FOLDER;
    ravlox::LoadSprites(*surface_, *view_, context_->Settings.WorldOptions);
    form1_ = std::make_unique<ravlox::gui::TForm1>(*context_, *surface_, *view_);
    form2_ = std::make_unique<ravlox::gui::TForm2>(context_->Settings);
    form1_->SetOptionsDialog(form2_.get());
    answers_ = ravlox::gui::DialogAnswers{};
    form1_->preset_answers = &answers_;
    form2_->preset_answers = &answers_;
    program_ends_ = 0;
    form1_->end_program = [this] { ++program_ends_; };
  }

  // For cleanup.
  void CloseWindows() {
    form2_.reset();
    form1_.reset();
    view_.reset();
    surface_.reset();
  }

  // A path in the test program's folder; the folder itself without a name.
  QString Folder(const QString& name = {}) const {
    const QString folder = QString::fromStdString(folder_.Path().string());
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
  }

  ravlox::testing::ScratchFolder folder_{"gui"};
  ravlox::gui::DialogAnswers answers_;
  int program_ends_ = 0;  // the times the main window asked for the program to end
  std::unique_ptr<ravlox::gui::QtSurface> surface_;
  std::unique_ptr<ravlox::WorldViewRecord> view_;
  std::unique_ptr<ravlox::RunContext> context_;
  std::unique_ptr<ravlox::gui::TForm1> form1_;
  std::unique_ptr<ravlox::gui::TForm2> form2_;
};
