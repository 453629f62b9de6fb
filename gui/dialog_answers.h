#pragma once
// Answers given in place of the modal dialogs, so that tests can drive the windows
// without a user.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ravlox::gui {

struct DialogAnswers {
  std::deque<std::string> inputs;                // input boxes; none left gives the default
  std::deque<std::optional<std::string>> files;  // file dialogs; none left cancels
  std::vector<std::string> messages;             // message boxes, recorded instead of shown
};

}  // namespace ravlox::gui
