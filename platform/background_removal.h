#pragma once
// Removing a folder of files on a thread of its own. Freeing a file's blocks can wait on the
// disk for a while each; a folder of files no longer needed is removed while the work that
// follows goes on.

#include <string>

#include "platform/background_task.h"

namespace ravlox {

// The removal under way is waited for at the end.
class BackgroundRemoval {
 public:
  // Waits for the removal before, then removes `folder` and what it holds. A file that
  // cannot be removed stays, with its folder, for RemoveFolderNow to report.
  void Start(const std::string& folder);
  void Wait();

 private:
  BackgroundTask task_;
};

// Removes `folder` and what it holds, if it is there; a folder that cannot be removed
// raises FileError naming it. A symbolic link of that name is removed, not followed.
void RemoveFolderNow(const std::string& folder);

}  // namespace ravlox
