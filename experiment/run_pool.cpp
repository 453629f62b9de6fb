#include "experiment/run_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

#include "platform/child_process.h"

namespace ravlox {

namespace {

constexpr std::size_t kErrorTextLimit = 4000;
constexpr int kTickMilliseconds = 500;

struct Running {
  const ExperimentRun* run;
  ChildProcess child;
  int threads;
  std::string errors;
};

// a task's results are its run's files; its standard error says why it failed
ChildSetup TaskSetup() {
  ChildSetup setup;
  setup.output = ChildStream::kEmpty;
  setup.error = ChildStream::kPipe;
  return setup;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// Reaps the children that have ended, reporting each with its exit code and what it wrote on
// its standard error.
void ReapEnded(std::vector<Running>& running, const PoolReport& report,
               const volatile std::sig_atomic_t& stop, PoolOutcome& outcome) {
  for (auto it = running.begin(); it != running.end();) {
    int status = 0;
    const pid_t pid = ::waitpid(it->child.pid, &status, WNOHANG);
    if (pid == 0 || (pid < 0 && errno == EINTR)) {
      ++it;
      continue;
    }
    // what the child wrote last is in the pipe until its end is read
    while (DrainPipe(it->child.error_pipe, it->errors, kErrorTextLimit)) {
      pollfd fd{it->child.error_pipe, POLLIN, 0};
      ::poll(&fd, 1, 100);
    }
    const int code = pid < 0 ? 1 : ExitCode(status);
    // a child that the same SIGINT or SIGTERM ended may be reaped before the loop has
    // seen the stop; the flag is set by then, since the signal came to both at once
    if (stop) outcome.stopped = true;
    if (code == 0) {
      ++outcome.done;
    } else if (!outcome.stopped) {
      ++outcome.failed;
    }
    if (report.ended) report.ended(*it->run, code, it->errors);
    it = running.erase(it);
  }
}

}  // namespace

int ThreadsForNextChild(int free_cores, int slots) {
  if (free_cores <= 0 || slots <= 0) return 1;
  return std::max(1, (free_cores + slots - 1) / slots);
}

PoolOutcome RunPool(
    const std::vector<const ExperimentRun*>& todo,
    const std::function<std::vector<std::string>(const ExperimentRun&, int)>& command,
    const PoolSettings& settings, const PoolReport& report,
    const volatile std::sig_atomic_t& stop) {
  PoolOutcome outcome;
  const int jobs = std::max(1, settings.jobs > 0 ? settings.jobs : settings.cores);
  std::vector<Running> running;
  std::size_t next = 0;
  bool asked_to_stop = false;
  for (;;) {
    if (stop && !asked_to_stop) {
      asked_to_stop = true;
      outcome.stopped = true;
      for (const Running& r : running) ::kill(r.child.pid, SIGTERM);
    }
    while (!asked_to_stop && next < todo.size() && static_cast<int>(running.size()) < jobs) {
      const ExperimentRun& run = *todo[next++];
      int threads = settings.threads;
      if (threads <= 0) {
        int used = 0;
        for (const Running& r : running) used += r.threads;
        const int slots = std::min(jobs - static_cast<int>(running.size()),
                                   static_cast<int>(todo.size() - next + 1));
        threads = ThreadsForNextChild(settings.cores - used, slots);
      }
      try {
        running.push_back(
            {&run, StartChildProcess(command(run, threads), TaskSetup()), threads, {}});
        if (report.started) report.started(run, threads);
      } catch (const std::exception& e) {
        ++outcome.failed;
        if (report.ended) report.ended(run, 127, e.what());
      }
    }
    if (running.empty()) return outcome;

    std::vector<pollfd> fds;
    for (const Running& r : running) {
      if (r.child.error_pipe >= 0) fds.push_back({r.child.error_pipe, POLLIN, 0});
    }
    // a signal ends the wait early (EINTR), so that a stop is seen at once
    ::poll(fds.data(), fds.size(), kTickMilliseconds);
    for (Running& r : running) DrainPipe(r.child.error_pipe, r.errors, kErrorTextLimit);

    ReapEnded(running, report, stop, outcome);
    if (report.tick && !running.empty()) {
      std::vector<const ExperimentRun*> going;
      going.reserve(running.size());
      for (const Running& r : running) going.push_back(r.run);
      report.tick(going);
    }
  }
}

}  // namespace ravlox
