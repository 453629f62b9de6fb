#pragma once
// Population names become parts of file names: refuse those that could leave the temp
// folder or that the file system cannot hold.

#include <optional>
#include <string>

namespace ravlox {

// What is wrong with the name, or nothing when it is safe.
std::optional<std::string> PopulationNameProblem(const std::string& name);

}  // namespace ravlox
