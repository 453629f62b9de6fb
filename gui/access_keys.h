#pragma once
// Access keys shared by items of one menu ("&Start", "&Stop"): where only one of them is
// enabled, its key chooses it, as a key of one item does; Qt would merely move between
// them all, disabled ones included.

class QMenu;

namespace ravlox::gui {

void ChooseEnabledItemOfSharedKey(QMenu& menu);

}  // namespace ravlox::gui
