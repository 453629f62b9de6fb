/*
 * Passes on RAVLOX_BUILD_COMMIT, so callers need not include its header.
 */
#include "app/build_commit.h"

#include "app/build_commit_id.h"

namespace ravlox {

const char* BuildCommit() {
  return RAVLOX_BUILD_COMMIT;
}

}  // namespace ravlox
