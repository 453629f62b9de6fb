#pragma once
// Numbers in tables for other programs: the shortest text that reads back as the same
// double ("8.2875", "57", "1e-05").

#include <string>

namespace ravlox {

std::string ShortestText(double value);

}  // namespace ravlox
