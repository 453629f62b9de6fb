/*
 * Fills the options dialog from the settings file and stores its choices back. Two tables tie each
 * scroll bar and list to its place, file key and settings field, so the constructor, the fill and
 * Apply can loop over control numbers 1 to 8. Values go from the file into the controls when the
 * dialog is asked for, and from the controls into both settings_.WorldOptions and the file on
 * Apply; the fill does not read WorldOptions. Changes left unapplied live in the controls alone
 * and are replaced at the next fill.
 */
#include "gui/form2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/focused_wheel.h"
#include "gui/screen_fit.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"

namespace ravlox::gui {

namespace {

constexpr const char* kSection = "Main";

// One row per scroll bar. The pointer to member lets Apply's loop store a position into the
// matching integer field without a case for each bar.
struct ScrollBarControl {
  int left, top, width, minimum, maximum;
  const char* value_label;
  int label_left, label_top;
  const char* key;
  int WorldOptionsRecord::*field;
  // Passed to ReadInt as the default for the key; it should lie within minimum and maximum, since
  // the fill clamps whatever it gets.
  int dialog_default;
  // Affects the label alone: at position 50 the label stands for half a percent, while the record
  // and the file hold the integer 50.
  bool hundredths;  // the label shows position / 100
};

// ScrollBar1 to ScrollBar8
const ScrollBarControl kScrollBars[8] = {
    {80, 604, 177, 1, 100, "Label6", 277, 600, "rcp_bias", &WorldOptionsRecord::rcp_bias, 25,
     false},
    {80, 648, 177, 0, 400, "Label7", 277, 649, "m_f_g1", &WorldOptionsRecord::m_f_g1, 50, true},
    {80, 696, 177, 0, 400, "Label8", 277, 697, "m_f_g2", &WorldOptionsRecord::m_f_g2, 50, true},
    {80, 744, 177, 1, 100, "Label9", 277, 740, "rhcp_bias", &WorldOptionsRecord::rhcp_bias, 25,
     false},
    {80, 788, 177, 1, 100, "Label10", 277, 784, "racp_bias", &WorldOptionsRecord::racp_bias, 25,
     false},
    {45, 400, 177, 0, 100, "Label13", 242, 402, "init_acp", &WorldOptionsRecord::init_acp, 20,
     false},
    {45, 352, 177, 0, 100, "Label12", 242, 354, "init_hcp", &WorldOptionsRecord::init_hcp, 20,
     false},
    {45, 304, 177, 0, 100, "Label11", 242, 306, "init_cp", &WorldOptionsRecord::init_cp, 10, false},
};

// The item texts are also the stored values: Apply writes the selected text as it stands, and the
// fill looks the stored text up among the items. Rewording an item therefore leaves files holding
// the old text with no matching selection.
struct ComboBoxControl {
  int left, top;
  QStringList items;
  const char* key;
  std::string WorldOptionsRecord::*field;  // null for num_cross, an integer
  const char* dialog_default;
  const char* list_name;  // for the message of a list with no selected item
};

// ComboBox1 to ComboBox8
const ComboBoxControl& Combo(int number) {
  // Rows stand in the order of the control numbers, not of their places on the form. The number
  // has to be 1 to 8, since it indexes the array after subtracting one. The table is built at the
  // first call and kept.
  static const ComboBoxControl kCombos[8] = {
      {218,
       104,
       {"Bug1", "Pac-Man1"},
       "WorldCritterGraphicsType",
       &WorldOptionsRecord::WorldCritterGraphicsType,
       "Bug1",
       "Critter Graphic Type"},
      {573,
       54,
       {"Grass1", "Cherry1"},
       "WorldFoodGraphicsType",
       &WorldOptionsRecord::WorldFoodGraphicsType,
       "Grass1",
       "Food Graphic Type"},
      {573,
       102,
       {"Boulder1", "Water1", "Pac-Man_Barrier1"},
       "WorldBarrierGraphicsType",
       &WorldOptionsRecord::WorldBarrierGraphicsType,
       "Boulder1",
       "Barrier Graphic Type"},
      {33,
       224,
       {"AllRandom", "OneLayer", "OneLayerSparse", "OneLayerAndOutput", "TwoLayer",
        "TwoLayerSparse", "TwoLayerAndOutput", "MatrixLSG"},
       "InitialPopulationNetworkConnectivity",
       &WorldOptionsRecord::InitialPopulationNetworkConnectivity,
       "TwoLayer",
       "Matrix alphabet initial population network connectivity type"},
      {218,
       56,
       {"RoundedBarriers1", "Pac-man1", "Maze2"},
       "WorldType",
       &WorldOptionsRecord::WorldType,
       "RoundedBarriers1",
       "World Type"},
      {33,
       186,
       {"Lsys", "Matrix"},
       "GeneticAlphabetType",
       &WorldOptionsRecord::GeneticAlphabetType,
       "Lsys",
       "Genetic Alphabet type"},
      {111,
       493,
       {"Whole lines", "Half lines", "Quarter lines", "Per character"},
       "LSystemCrossoverMode",
       &WorldOptionsRecord::LSystemCrossoverMode,
       "Quarter lines",
       "Lsys cross over mode"},
      {112,
       527,
       {"32", "64", "128", "256", "512"},
       "num_cross",
       nullptr,
       "128",
       "Matrix alphabet number of cross over points"},
  };
  return kCombos[number - 1];
}

// The parent owns the label. Sizing it to its text here matters to FitWidth, which compares the
// label's current width with the room it has.
QLabel* AddLabel(QWidget* parent, const char* name, int left, int top, const QString& text,
                 int points, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font("Segoe UI", points);
  font.setBold(bold);
  label->setFont(font);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// Fonts wider than the design's shrink until the label ends before the control beside it;
// the point size that fits.
int FitWidth(QLabel* label, int width) {
  QFont font = label->font();
  // Goes down one point at a time and remeasures. The last possible step is from 8 to 7, so a text
  // too wide even at 7 points stays too wide and 7 is returned.
  while (label->width() > width && font.pointSize() > 7) {
    font.setPointSize(font.pointSize() - 1);
    label->setFont(font);
    label->adjustSize();
  }
  return font.pointSize();
}

}  // namespace

// Keeps a reference to the settings, so they must outlive the dialog. The controls get their
// stored values only in ShowFromSettingsFile.
TForm2::TForm2(SettingsRecord& settings) : settings_(settings) {
  setObjectName("Form2");
  setWindowTitle("Ravlox - Options");
  setFont(QFont("Segoe UI", 9));
  // Has no parent until setWidget hands it to the scroll area, which then owns it. Its fixed size
  // keeps the pixel positions of the tables valid while a smaller dialog scrolls over it.
  auto* client = new QWidget;
  client->setObjectName("Client");
  client->setFixedSize(kClientSize);
  Scroll = new QScrollArea;
  Scroll->setObjectName("Scroll");
  Scroll->setFrameShape(QFrame::NoFrame);
  Scroll->setWidget(client);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Scroll);

  AddLabel(client, "Label20", 325, 8, "Options", 16, true);
  // the world group's labels stand left of their lists, 175 pixels to the right
  const std::array<QLabel*, 4> world_labels = {
      AddLabel(client, "Label24", 43, 59, "World Type", 12, true),
      AddLabel(client, "Label17", 43, 102, "Critter Graphic Type", 12, true),
      AddLabel(client, "Label18", 398, 54, "Food Graphic Type", 12, true),
      AddLabel(client, "Label19", 398, 104, "Barrier Graphic Type", 12, true)};
  int points = 12;
  // First pass: find the smallest size any of the four needs, so that the group ends up in one
  // size. If they fit at 12, 10, 11 and 12 points, the second pass sets all four to 10. The limit
  // of 170 leaves a gap of 5 pixels before the list.
  for (QLabel* label : world_labels) points = std::min(points, FitWidth(label, 170));
  for (QLabel* label : world_labels) {
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
    label->adjustSize();
  }
  AddLabel(client, "Label22", 242, 152, "Initial genotype creation options", 12, true);
  AddLabel(client, "Label25", 208, 188, "Genetic Alphabet type", 12, false);
  AddLabel(client, "Label23", 208, 227,
           "Matrix alphabet initial population network connectivity type", 12, false);
  AddLabel(client, "Label14", 325, 306, "Neural net creation connection chance percentage", 12,
           false);
  AddLabel(client, "Label15", 325, 354, "Neural net creation hard connection chance percentage", 12,
           false);
  AddLabel(client, "Label16", 325, 402,
           "Neural net creation adult learning connection chance percentage", 12, false);
  AddLabel(client, "Label21", 305, 456, "Genetic reproduction options", 12, true);
  AddLabel(client, "Label26", 277, 494, "Lsys cross over mode", 12, false);
  AddLabel(client, "Label27", 277, 528, "Matrix alphabet number of cross over points", 12, false);
  AddLabel(client, "Label1", 360, 600, "Connection percentage bias", 12, false);
  AddLabel(client, "Label2", 360, 649, "Mutate probability gene type 1", 12, false);
  AddLabel(client, "Label3", 360, 697, "Mutate probability gene type 2", 12, false);
  AddLabel(client, "Label4", 360, 740, "Hard connection percentage bias", 12, false);
  AddLabel(client, "Label5", 360, 784, "Adult learning connection bias", 12, false);

  for (int n = 1; n <= 8; ++n) {
    const ComboBoxControl& c = Combo(n);
    auto* combo = new FocusedWheelComboBox(client);  // only its items can be chosen
    combo->setObjectName(QString("ComboBox%1").arg(n));
    combo->addItems(c.items);
    // The width is fixed by the design, but the height follows the widget style, so the text is
    // not cut by a taller font.
    combo->setGeometry(c.left, c.top, 145, combo->sizeHint().height());
    combo_boxes_[ControlSlot(n)] = combo;
  }

  CheckBox1 = new QCheckBox("      Matrix alphabet layers have lateral connections", client);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(33, 253, 476, 24);
  CheckBox2 = new QCheckBox("    Use standard genetic algorithm", client);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setGeometry(241, 558, 413, 24);

  for (int n = 1; n <= 8; ++n) {
    const ScrollBarControl& s = kScrollBars[n - 1];
    auto* bar = new FocusedWheelScrollBar(Qt::Horizontal, client);
    bar->setObjectName(QString("ScrollBar%1").arg(n));
    bar->setGeometry(s.left, s.top, s.width, 17);
    bar->setRange(s.minimum, s.maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    scroll_bars_[ControlSlot(n)] = bar;
    // Starts empty; ScrollBarChange supplies the text.
    value_labels_[ControlSlot(n)] =
        AddLabel(client, s.value_label, s.label_left, s.label_top, "", 12, true);
    // Connected after the range is set and both array slots are filled, because the handler reads
    // the bar and its label through those slots.
    connect(bar, &QScrollBar::valueChanged, this, [this, n] { ScrollBarChange(n); });
  }

  Button1 = new QPushButton("Apply", client);
  Button1->setObjectName("Button1");
  Button1->setGeometry(336, 828, 75, 33);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  // Tab goes through the controls as they are read, row by row, left to right
  const QList<QWidget*> reading_order = {ComboBox(5),  ComboBox(2),  ComboBox(1),  ComboBox(3),
                                         ComboBox(6),  ComboBox(4),  CheckBox1,    ScrollBar(8),
                                         ScrollBar(7), ScrollBar(6), ComboBox(7),  ComboBox(8),
                                         CheckBox2,    ScrollBar(1), ScrollBar(2), ScrollBar(3),
                                         ScrollBar(4), ScrollBar(5), Button1};
  // Links neighbours in pairs, so 19 controls give 18 links. A control added to the form has to be
  // put in this list to take its turn.
  for (qsizetype i = 0; i + 1 < reading_order.size(); ++i)
    setTabOrder(reading_order[i], reading_order[i + 1]);
  // Keeps the scroll area itself from being a stop between the controls.
  Scroll->setFocusPolicy(Qt::NoFocus);
  // Esc closes the dialog, discarding as the close button does; Return applies
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          [this] { close(); });
  // Qt reports the main Return key and the keypad's Enter as different keys, so each gets its own
  // shortcut.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
            [this] { Button1Click(); });
}

// Runs on each change of the bar's value and once per bar at the end of a fill. The decimal
// separator is read from the settings at each call.
void TForm2::ScrollBarChange(int number) {
  const int position = scroll_bars_[ControlSlot(number)]->value();
  const std::string text = kScrollBars[number - 1].hundredths
                               ? FormatHundredths(position, settings_.DecimalSeparator)
                               : std::to_string(position);
  value_labels_[ControlSlot(number)]->setText(QString::fromStdString(text + "%"));
  // The label does not grow by itself; without this, going from "9%" to "100%" would cut the text.
  value_labels_[ControlSlot(number)]->adjustSize();
}

void TForm2::ShowFromSettingsFile(const QScreen* screen) {
  IniFile ini;
  try {
    // A file that cannot be loaded ends the command here, before any control is touched, and a
    // hidden dialog stays hidden.
    ini = IniFile::Load(settings_.OptionsFile);
  } catch (const std::exception& e) {
    ShowError(e.what());
    return;
  }
  for (int n = 1; n <= 8; ++n) {
    const ScrollBarControl& s = kScrollBars[n - 1];
    const int stored = ini.ReadInt(kSection, s.key, s.dialog_default);
    // Brings a stored number into the bar's range: with 1 to 100, a stored 0 becomes 1 and 250
    // becomes 100. The file keeps its number until Apply writes the position.
    scroll_bars_[ControlSlot(n)]->setValue(std::clamp(stored, s.minimum, s.maximum));
  }
  CheckBox1->setChecked(ini.ReadBool(kSection, "LayerLateralConnections", false));
  CheckBox2->setChecked(ini.ReadBool(kSection, "UseStandardGeneticAlgorithm", true));
  for (int n : {6, 7, 8, 5, 1, 2, 3, 4}) {
    const ComboBoxControl& c = Combo(n);
    // With the items Bug1 and Pac-Man1, a stored "bug1" selects Bug1. A text that matches no item
    // gives index -1, which clears the selection, and Apply then asks for a choice.
    const QString text = QString::fromStdString(ini.ReadText(kSection, c.key, c.dialog_default));
    // an item equal to the text ignoring letter case, or none
    combo_boxes_[ControlSlot(n)]->setCurrentIndex(
        combo_boxes_[ControlSlot(n)]->findText(text, Qt::MatchFixedString));
  }
  // Qt emits valueChanged only when the value differs, so a new bar at 0 that is set to 0 would
  // keep its empty label without this pass.
  for (int n = 1; n <= 8; ++n) ScrollBarChange(n);

  // An open dialog keeps its place, size and scroll position, though its controls have just been
  // refilled.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  Scroll->verticalScrollBar()->setValue(0);
  Scroll->horizontalScrollBar()->setValue(0);
  // With no primary screen either, the dialog is shown without being sized or placed.
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect available = screen->availableGeometry();
    PlaceWithFrame(*this, [this, available] { FitTo(available); });
  }
  show();
}

void TForm2::FitTo(const QRect& available) {
  const QSize room = available.size().shrunkBy(FrameMargins(*this));
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Scroll);
  // a scroll bar in one direction takes room from the other
  bool vertical = kClientSize.height() > room.height();
  // With room for 1000 by 800 and bars 16 wide, 879 exceeds 800, so a vertical bar is needed; 888
  // + 16 = 904 still fits in 1000, so no horizontal one is, and the size becomes 904 by 800.
  const bool horizontal = kClientSize.width() + (vertical ? bar : 0) > room.width();
  // The horizontal bar can in turn force a vertical one. With room for 880 by 885, the height of
  // 879 fits at first, but 888 does not fit in 880, and 879 + 16 = 895 then exceeds 885, so both
  // bars appear.
  vertical = vertical || kClientSize.height() + (horizontal ? bar : 0) > room.height();
  const QSize size(std::min(kClientSize.width() + (vertical ? bar : 0), room.width()),
                   std::min(kClientSize.height() + (horizontal ? bar : 0), room.height()));
  setFixedSize(size);
  // The client size plus the margins gives the outer frame, which is what gets centred; FitInto
  // then adjusts it to the available area.
  QRect frame(QPoint(), size.grownBy(FrameMargins(*this)));
  frame.moveCenter(available.center());
  SetFrame(*this, FitInto(frame, available));
}

void TForm2::ShowError(const std::string& text) {
  // A preset receiver gets the text in both of its lists, and no box opens to wait for the user.
  if (preset_answers) {
    preset_answers->messages.push_back(text);
    preset_answers->errors.push_back(text);
    return;
  }
  QMessageBox::warning(this, "Ravlox", QString::fromStdString(text));
}

// Turns an exception into a message and a false result, so that none leaves through the Qt signal
// that started Apply.
bool TForm2::Write(const char* key, const std::string& value) {
  try {
    WriteIniValue(settings_.OptionsFile, kSection, key, value);
    return true;
  } catch (const std::exception& e) {
    ShowError(e.what());
    return false;
  }
}

std::optional<std::string> TForm2::Selected(int combo_number) {
  QComboBox* combo = combo_boxes_[ControlSlot(combo_number)];
  // The index is -1 when the stored text matched no item during the fill.
  if (combo->currentIndex() < 0) {
    // the list in view, so that the message's list is found
    Scroll->ensureWidgetVisible(combo);
    combo->setFocus();
    ShowError(std::string("Choose an item in the list \"") + Combo(combo_number).list_name + "\".");
    return std::nullopt;
  }
  return combo->currentText().toStdString();
}

// Works in steps, each setting the record before writing the file. The first missing selection or
// failed write returns at once with the dialog still open; settings handled before that point stay
// changed.
void TForm2::Button1Click() {
  WorldOptionsRecord& o = settings_.WorldOptions;
  for (int n = 1; n <= 8; ++n) {
    const ScrollBarControl& s = kScrollBars[n - 1];
    o.*s.field = scroll_bars_[ControlSlot(n)]->value();
    if (!Write(s.key, std::to_string(o.*s.field))) return;
  }
  // the lists in the order of the settings they hold
  for (int n : {6, 7, 8, 4}) {
    auto item = Selected(n);
    if (!item) return;
    const ComboBoxControl& c = Combo(n);
    // A null field marks num_cross, whose item is text for an integer: "128" is stored as 128. If
    // the parse yields nothing, the number in the record stays.
    if (c.field) {
      o.*c.field = *item;
    } else {
      o.num_cross = ParseIniInt(*item).value_or(o.num_cross);
    }
    if (!Write(c.key, *item)) return;
  }
  o.LayerLateralConnections = CheckBox1->isChecked();
  if (!Write("LayerLateralConnections", o.LayerLateralConnections ? "1" : "0")) return;
  o.UseStandardGeneticAlgorithm = CheckBox2->isChecked();
  if (!Write("UseStandardGeneticAlgorithm", o.UseStandardGeneticAlgorithm ? "1" : "0")) return;
  auto world = Selected(5);
  if (!world) return;
  o.WorldType = *world;
  if (!Write("WorldType", *world)) return;
  // the three graphics types are all set before they are written
  std::array<std::string, 3> graphics;
  // Collects all three choices first, so a list without a selection returns before any of the
  // graphics fields changes.
  for (int n = 1; n <= 3; ++n) {
    auto item = Selected(n);
    if (!item) return;
    graphics[ControlSlot(n)] = *item;
  }
  for (int n = 1; n <= 3; ++n) o.*Combo(n).field = graphics[ControlSlot(n)];
  for (int n = 1; n <= 3; ++n) {
    if (!Write(Combo(n).key, graphics[ControlSlot(n)])) return;
  }
  // Reached only after every write succeeded. Hiding keeps the controls for the next Options
  // command.
  hide();
}

}  // namespace ravlox::gui
