#include "cluster/slurm_client.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "cluster/job_script.h"

extern char** environ;

namespace ravlox {

namespace {

class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_.data(), O_CLOEXEC) != 0)
      throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int Read() const { return fds_[0]; }
  int Write() const { return fds_[1]; }
  void CloseRead() { Close(0); }
  void CloseWrite() { Close(1); }

 private:
  void Close(int end) {
    if (fds_[end] >= 0) ::close(fds_[end]);
    fds_[end] = -1;
  }
  std::array<int, 2> fds_{-1, -1};
};

// Reads both pipes to their ends, so that neither can fill and block the child.
void ReadUntilClosed(Pipe& out_pipe, Pipe& err_pipe, ProgramOutput& output) {
  std::array<pollfd, 2> fds{pollfd{out_pipe.Read(), POLLIN, 0}, pollfd{err_pipe.Read(), POLLIN, 0}};
  std::array<std::string*, 2> texts{&output.out, &output.err};
  char buffer[4096];
  int open = 2;
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot read a program's output: ") +
                               std::strerror(errno));
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fds[i].fd = -1;
        --open;
      } else {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
}

}  // namespace

ProgramOutput RunProgram(const std::vector<std::string>& words) {
  Pipe out_pipe, err_pipe;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe.Write(), 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe.Write(), 2);
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT) throw ProgramMissing(words[0] + " not found on PATH");
  if (error != 0) throw std::runtime_error("cannot run " + words[0] + ": " + std::strerror(error));
  out_pipe.CloseWrite();
  err_pipe.CloseWrite();
  ProgramOutput output;
  ReadUntilClosed(out_pipe, err_pipe, output);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      throw std::runtime_error("cannot wait for " + words[0] + ": " + std::strerror(errno));
  }
  output.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return output;
}

long ParseSubmittedJob(std::string_view output) {
  const std::string_view first = output.substr(0, output.find_first_of(";\r\n"));
  long job = 0;
  auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), job);
  if (first.empty() || error != std::errc() || end != first.data() + first.size() || job <= 0)
    throw std::invalid_argument("sbatch printed no job id: \"" + std::string(output) + "\"");
  return job;
}

long SubmitJobScript(const std::string& folder) {
  const ProgramOutput output = RunProgram(SubmitCommand(folder));
  if (output.exit_code != 0) {
    std::string message = output.err.empty() ? output.out : output.err;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
      message.pop_back();
    throw std::runtime_error("sbatch refused the job (exit code " +
                             std::to_string(output.exit_code) + "): " + message);
  }
  return ParseSubmittedJob(output.out);
}

void ReadTaskStates(std::string_view output, TaskStates& states) {
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line = output.substr(start, end - start);
    start = end + 1;
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, bar);
    const std::size_t underscore = id.find('_');
    // an array's pending remainder ("123_[4-7]") names no single task
    if (underscore == std::string_view::npos || underscore + 1 == id.size() ||
        id.find_first_not_of("0123456789", underscore + 1) != std::string_view::npos)
      continue;
    std::string_view state = line.substr(bar + 1);
    state = state.substr(0, state.find_first_of(" \r|"));
    if (!state.empty()) states.emplace(std::string(id), std::string(state));
  }
}

TaskStates QueryTaskStates(const std::vector<long>& jobs) {
  TaskStates states;
  if (jobs.empty()) return states;
  std::string list;
  for (long job : jobs) {
    if (!list.empty()) list += ',';
    list += std::to_string(job);
  }
  const std::vector<std::vector<std::string>> queries = {
      {"squeue", "--noheader", "--array", "--states=all", "--jobs=" + list, "--format=%i|%T"},
      {"sacct", "--noheader", "--parsable2", "--allocations", "--jobs=" + list,
       "--format=JobID,State"}};
  for (const auto& query : queries) {
    try {
      const ProgramOutput output = RunProgram(query);
      // squeue refuses the whole list when it knows none of the jobs any more
      if (output.exit_code == 0) ReadTaskStates(output.out, states);
    } catch (const ProgramMissing&) {
    }
  }
  return states;
}

bool IsActiveState(std::string_view state) {
  for (std::string_view active :
       {"PENDING", "CONFIGURING", "RUNNING", "COMPLETING", "SUSPENDED", "STOPPED", "REQUEUED",
        "REQUEUE_HOLD", "REQUEUE_FED", "RESIZING", "SIGNALING", "STAGE_OUT", "RESV_DEL_HOLD"})
    if (state == active) return true;
  return false;
}

}  // namespace ravlox
