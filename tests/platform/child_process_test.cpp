// The launcher of every child process: captured outputs, the parent-death signal, a stop
// passed on, descriptor 3, and the signal dispositions a child starts with.

#include "platform/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/files.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

TEST(RunProgramTest, GivesBothOutputsAndTheExitCode) {
  const ProgramOutput output = RunProgram({"sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(output.out, "out\n");
  EXPECT_EQ(output.err, "err\n");
  EXPECT_EQ(output.exit_code, 3);
}

TEST(RunProgramTest, ReadsMoreThanAPipeHolds) {
  // both pipes fuller than a pipe's buffer: read as they fill, never blocked
  const ProgramOutput output =
      RunProgram({"sh", "-c", "head -c 200000 /dev/zero; head -c 200000 /dev/zero >&2"});
  EXPECT_EQ(output.out.size(), 200000u);
  EXPECT_EQ(output.err.size(), 200000u);
}

TEST(RunProgramTest, SignalEndIsReported) {
  EXPECT_EQ(RunProgram({"sh", "-c", "kill -TERM $$"}).exit_code, 128 + 15);
}

TEST(RunProgramTest, MissingProgramNamed) {
  try {
    RunProgram({"ravlox-no-such-program"});
    FAIL() << "no error";
  } catch (const ProgramMissing& e) {
    EXPECT_STREQ(e.what(), "ravlox-no-such-program not found on PATH");
  }
}

TEST(RunProgramTest, ProgramThatCannotStartNamed) {
  // a file that is no program: the child's exec fails, and the parent says why
  const testing::ScratchFolder folder("child");
  const std::string file = (folder / "not-a-program").string();
  WriteFileAtomically(file,
                      "\x7f"
                      "ELF garbage");
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  try {
    RunProgram({file});
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("File \"" + file + "\": cannot start: "),
              std::string::npos)
        << e.what();
  }
}

TEST(ChildProcessTest, EndsWithTheThreadThatStartedIt) {
  ChildSetup setup;
  setup.input = ChildStream::kEmpty;
  pid_t pid = -1;
  std::thread starter([&] { pid = StartChildProcess({"sleep", "600"}, setup).pid; });
  starter.join();
  EXPECT_EQ(WaitForChild(pid), 128 + SIGKILL);
}

TEST(ChildProcessTest, GetsTheDeathSignalAskedFor) {
  ChildSetup setup;
  setup.death_signal = SIGTERM;
  pid_t pid = -1;
  std::thread starter([&] { pid = StartChildProcess({"sleep", "600"}, setup).pid; });
  starter.join();
  EXPECT_EQ(WaitForChild(pid), 128 + SIGTERM);
}

TEST(ChildProcessTest, StopIsPassedOnAndTheWaitGoesOn) {
  // the child says when its trap is set, and ends on its own after the signal, with the
  // code it chooses
  ChildSetup setup;
  setup.output = ChildStream::kPipe;
  ChildProcess child = StartChildProcess(
      {"sh", "-c", "trap 'exit 7' INT; echo ready; while :; do sleep 0.01; done"}, setup);
  std::string said;
  while (said.find("ready") == std::string::npos) {
    pollfd fd{child.output_pipe, POLLIN, 0};
    ::poll(&fd, 1, -1);
    ASSERT_TRUE(DrainPipe(child.output_pipe, said, 100));
  }
  volatile std::sig_atomic_t stop = SIGINT;
  EXPECT_EQ(WaitForChild(child.pid, &stop), 7);
  ::close(child.output_pipe);
}

TEST(ChildProcessTest, DescriptorThreeIsTheOneGiven) {
  const testing::ScratchFolder folder("child-fd");
  const std::string path = (folder / "through").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ChildSetup setup;
  setup.descriptor3 = fd;
  const pid_t pid = StartChildProcess({"sh", "-c", "echo through >&3"}, setup).pid;
  ::close(fd);
  EXPECT_EQ(WaitForChild(pid), 0);
  EXPECT_EQ(ReadWholeFile(path), "through\n");
}

TEST(ChildProcessTest, StartsWithSigpipeAtItsDefault) {
  // a parent that ignores SIGPIPE (the programs writing to ffmpeg do) leaves it ignored
  // across exec unless the launcher sets it back
  const auto before = std::signal(SIGPIPE, SIG_IGN);
  const ProgramOutput output = RunProgram({"sh", "-c", "grep SigIgn /proc/$$/status"});
  std::signal(SIGPIPE, before);
  const unsigned long ignored =
      std::strtoul(output.out.substr(output.out.find(':') + 1).c_str(), nullptr, 16);
  EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0u) << output.out;
}

}  // namespace
}  // namespace ravlox
