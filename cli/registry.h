#pragma once

#include <vector>

#include "cli/command_line.h"

namespace ravlox::cli {

struct Command {
  const char* name;
  const char* usage;  // the arguments after the name
  CommandFunction function;
};

std::vector<Command>& Commands();

}  // namespace ravlox::cli
