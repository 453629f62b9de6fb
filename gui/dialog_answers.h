#pragma once
// Answers given in place of the modal dialogs, so that tests can drive the windows
// without a user.

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ravlox::gui {

struct DialogAnswers {
  // input boxes: nothing cancels; none left gives the default
  std::deque<std::optional<std::string>> inputs;
  std::deque<std::optional<std::string>> files;  // file dialogs; none left cancels
  std::vector<std::string> messages;             // message boxes, recorded instead of shown
  std::vector<std::string> errors;               // those of them that tell of an error
};

}  // namespace ravlox::gui
