/*
 * The handler only stores the signal's number; CheckStopSignal, called from ordinary code, turns
 * it into StopClick, so that nothing but a sig_atomic_t write happens inside the handler.
 */
#include "cli/support/stop_signal.h"

#include <signal.h>

#include "app/run_control.h"

namespace ravlox::cli {

volatile std::sig_atomic_t stop_signal = 0;

namespace {

void OnStopSignal(int signal) {
  stop_signal = signal;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void CheckStopSignal(RunControlRecord& control) {
  if (stop_signal) StopClick(control);
}

}  // namespace ravlox::cli
