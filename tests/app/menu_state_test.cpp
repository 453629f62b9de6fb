/*
 * Checks which menu items a program state switches on, switches off or leaves alone. A table
 * drives one parameterised test, which enters a state on a new recording window and compares
 * everything that was set. A separate test asks for the exit and delay items across the states,
 * without a window.
 */
#include "app/menu_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using enum MenuItem;
using testing::PrintTo;

// In the map, true means enabled and false means disabled. An item that the state does not touch
// must be left out, not listed as false.
struct MenuStateCase {
  const char* name;
  MenuState state;
  // the items the state sets; every other item keeps its state
  std::map<MenuItem, bool> items;
};

class MenuStateTest : public ::testing::TestWithParam<MenuStateCase> {};

TEST_P(MenuStateTest, SetsTheItemsOfItsRowOnly) {
  testing::RecordingWindow window;
  EnterMenuState(window, GetParam().state);
  // Map equality compares keys as well as values, so an extra item set by the state fails just as
  // a missing one does. The new window keeps items of an earlier state out of the comparison.
  EXPECT_EQ(window.menu, GetParam().items);
}

// The run rows mirror each other: kRunning sets five items and kRunEnded sets the same five to the
// opposite values, so a run gives back what it took. kCommandRunning disables only three and
// leaves kOptions1 and kStop as they were.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuStateTest,
    ::testing::Values(MenuStateCase{"StartUp",
                                    MenuState::kStartUp,
                                    {{kOpen1, true},
                                     {kOptions1, true},
                                     {kExit1, true},
                                     {kNewRun1, true},
                                     {kLoadFromFile1, false},
                                     {kStop, false},
                                     {kAddDelay1, true},
                                     {kRemoveDelay1, true},
                                     {kReduceDelay1, true}}},
                      MenuStateCase{"NewRun", MenuState::kPopulationMade, {{kLoadFromFile1, true}}},
                      MenuStateCase{"Open", MenuState::kPopulationOpened, {{kLoadFromFile1, true}}},
                      MenuStateCase{"OpenRecreatingGenotypeFiles",
                                    MenuState::kGenotypeFilesRecreated,
                                    {{kLoadFromFile1, true}, {kStop, true}}},
                      MenuStateCase{"DuringARun",
                                    MenuState::kRunning,
                                    {{kOpen1, false},
                                     {kOptions1, false},
                                     {kNewRun1, false},
                                     {kLoadFromFile1, false},
                                     {kStop, true}}},
                      MenuStateCase{"AfterARun",
                                    MenuState::kRunEnded,
                                    {{kOpen1, true},
                                     {kOptions1, true},
                                     {kNewRun1, true},
                                     {kLoadFromFile1, true},
                                     {kStop, false}}},
                      MenuStateCase{"WhileACommandRuns",
                                    MenuState::kCommandRunning,
                                    {{kOpen1, false}, {kNewRun1, false}, {kLoadFromFile1, false}}},
                      MenuStateCase{"DuringAReplay", MenuState::kReplaying, {{kStop, true}}}),
    testing::RowName());

// so that a run can always be slowed down, watched and ended
TEST(MenuTableTest, ExitAndTheDelaysAreNeverDisabled) {
  // kReplaying is the last state
  for (int s = 0; s <= static_cast<int>(MenuState::kReplaying); ++s) {
    // The check is for not false instead of true, because states such as kRunning leave these
    // items unset. The loop relies on the states being numbered from 0 without gaps; one added
    // after kReplaying is covered only if the loop's bound moves too.
    for (MenuItem item : {kExit1, kAddDelay1, kRemoveDelay1, kReduceDelay1})
      EXPECT_NE(MenuItemEnabled(static_cast<MenuState>(s), item), false) << "state " << s;
  }
}

}  // namespace
}  // namespace ravlox
