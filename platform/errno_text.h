#pragma once
// The operating system's text for an errno value, for the messages of a FileError.

#include <string>

namespace ravlox {

std::string ErrnoText(int error_number);

}  // namespace ravlox
