#pragma once
// The next work copy made ahead, with room for a generation set aside, on a thread of its own
// while a generation is evaluated: the one writer of a large work copy would otherwise spend
// most of breeding finding room in the file a page at a time. It is only a help: where it
// fails, breeding makes the work copy itself.

#include <string>
#include <thread>

#include "genetics/population_values.h"

namespace ravlox {

class WorkCopyRoom {
 public:
  WorkCopyRoom() = default;
  ~WorkCopyRoom();  // waits for the thread, and removes room that breeding did not take
  WorkCopyRoom(const WorkCopyRoom&) = delete;
  WorkCopyRoom& operator=(const WorkCopyRoom&) = delete;

  // Starts making the room of the generation after the current one, when its population
  // file is large.
  void Start(const PopulationValuesRecord& population);
  // Waits until the room is made, for breeding to take it.
  void Wait();

 private:
  std::thread thread_;
  std::string file_;
};

// Makes the room made for `population` its empty work copy; false where there is none.
bool TakeWorkCopyRoom(const PopulationValuesRecord& population);

}  // namespace ravlox
