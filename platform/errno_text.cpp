/*
 * Copies strerror's text into a string the caller owns.
 */
#include "platform/errno_text.h"

#include <cstring>

namespace ravlox {

std::string ErrnoText(int error_number) {
  return std::strerror(error_number);
}

}  // namespace ravlox
