#pragma once
// The commit the program was built from, where the build knew it.

namespace ravlox {

// Empty when the sources were no git checkout; ends in "-modified" when they held changes
// not committed.
const char* BuildCommit();

}  // namespace ravlox
