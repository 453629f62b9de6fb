#pragma once
// SIGINT and SIGTERM as Stop, for the commands that run generations or wait on children.

#include <csignal>

namespace ravlox {
struct RunControlRecord;
}

namespace ravlox::cli {

// The number of the last SIGINT or SIGTERM after InstallStopSignals; 0 before; stays set.
extern volatile std::sig_atomic_t stop_signal;

// Without SA_RESTART, so that a signal also ends a system call that would wait on (the
// open of a FIFO nobody reads, the wait for a child) and the stop is seen at once.
void InstallStopSignals();

// Turns a signal into the Stop command at the next point where the run looks at events;
// the flag stays set, so a signal that came while the population was opened still stops.
void CheckStopSignal(RunControlRecord& control);

}  // namespace ravlox::cli
