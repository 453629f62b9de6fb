#include "app/menu_state.h"

#include <cstddef>

#include "app/main_window.h"

namespace ravlox {

namespace {

using enum MenuState;

constexpr std::optional<bool> kOn = true, kOff = false, kSame = std::nullopt;

struct MenuStateRow {
  MenuState state;
  std::array<std::optional<bool>, kMenuItems.size()> items;  // in the order of kMenuItems
};

// Exit and the delay items stay usable in every state, so that a run can be slowed down,
// watched and ended.
// clang-format off
constexpr std::array<MenuStateRow, 8> kMenuTable = {{
  //                           Open   Options  Exit   NewRun  Start  Stop   Add    Remove  Reduce
  {kStartUp,                  {kOn,   kOn,     kOn,   kOn,    kOff,  kOff,  kOn,   kOn,    kOn}},
  {kPopulationMade,           {kSame, kSame,   kSame, kSame,  kOn,   kSame, kSame, kSame,  kSame}},
  {kPopulationOpened,         {kSame, kSame,   kSame, kSame,  kOn,   kSame, kSame, kSame,  kSame}},
  {kGenotypeFilesRecreated,   {kSame, kSame,   kSame, kSame,  kOn,   kOn,   kSame, kSame,  kSame}},
  {kRunning,                  {kOff,  kOff,    kSame, kOff,   kOff,  kOn,   kSame, kSame,  kSame}},
  {kRunEnded,                 {kOn,   kOn,     kSame, kOn,    kOn,   kOff,  kSame, kSame,  kSame}},
  {kCommandRunning,           {kOff,  kSame,   kSame, kOff,   kOff,  kSame, kSame, kSame,  kSame}},
  {kReplaying,                {kSame, kSame,   kSame, kSame,  kSame, kOn,   kSame, kSame,  kSame}},
}};
// clang-format on

constexpr bool RowsInStateOrder() {
  for (std::size_t i = 0; i < kMenuTable.size(); ++i) {
    if (kMenuTable[i].state != static_cast<MenuState>(i)) return false;
  }
  // kReplaying is the last state: every state has its row
  return kMenuTable.back().state == kReplaying;
}
static_assert(RowsInStateOrder(), "one row per MenuState, in its order");

constexpr bool ItemsInMenuOrder() {
  for (std::size_t i = 0; i < kMenuItems.size(); ++i) {
    if (kMenuItems[i] != static_cast<MenuItem>(i)) return false;
  }
  return true;
}
static_assert(ItemsInMenuOrder(), "kMenuItems in the order of MenuItem");

}  // namespace

std::optional<bool> MenuItemEnabled(MenuState state, MenuItem item) {
  return kMenuTable[static_cast<std::size_t>(state)].items[static_cast<std::size_t>(item)];
}

void EnterMenuState(MainWindow& window, MenuState state) {
  for (MenuItem item : kMenuItems) {
    if (const std::optional<bool> enabled = MenuItemEnabled(state, item))
      window.SetMenuEnabled(item, *enabled);
  }
}

}  // namespace ravlox
