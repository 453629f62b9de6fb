#pragma once
// Work done on a thread of its own while the caller goes on; what the work raises is raised
// again where the caller waits for it.

#include <exception>
#include <functional>
#include <thread>

namespace ravlox {

class BackgroundTask {
 public:
  BackgroundTask() = default;
  ~BackgroundTask();  // waits for the work; what it raised and no one waited for is dropped
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Waits for the work before (raising what it raised), then starts `work`; where no thread
  // can be had, `work` is done at once and what it raises waits for Wait as well.
  void Start(std::function<void()> work);
  // Waits for the work under way, and raises what it raised.
  void Wait();

 private:
  std::thread thread_;
  std::exception_ptr failure_;
};

}  // namespace ravlox
