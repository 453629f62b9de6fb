#!/bin/bash
# What every test script begins with, sourced with the script's own arguments in place:
#   source "$(dirname "$0")/lib.sh"
# The script stops at the first command that fails (set -euo pipefail). It gets
#   cli        the program under test, $1 as a full path (the script shifts it off itself)
#   here       the scripts' folder, for their helpers
#   work       a folder of its own, removed on exit after the commands given to at_exit
#              (kept where the script sets keep_work=1)
#   XDG_CONFIG_HOME  inside it, so that no test reads or writes the user's settings
# and the helpers fail, ok / bad / tally (a script of rows), wait_until and sanitized.
set -euo pipefail
test_name="$(basename "$0" .sh)"
# shellcheck disable=SC2034 # for the scripts that source this one
here="$(cd "$(dirname "$0")" && pwd)"
cli=""
if [ $# -gt 0 ]; then cli="$(realpath -m "$1")"; fi
work="$(mktemp -d)"
export XDG_CONFIG_HOME="$work/config"

exit_commands=()
# at_exit COMMAND: run (by eval) on exit, before the work folder goes, last given first
at_exit() { exit_commands=("$1" "${exit_commands[@]}"); }
remove_work() {
  local rc=$? command
  for command in "${exit_commands[@]}"; do eval "$command" || true; done
  # a case may have taken the write permission of a folder away
  if [ "${keep_work:-0}" = 1 ]; then
    echo "$test_name: the work folder $work is kept"
  else
    chmod -R u+w "$work" 2> /dev/null || true
    rm -rf "$work"
  fi
  exit "$rc"
}
trap remove_work EXIT

# fail TEXT: the script fails at once, saying why
fail() {
  echo "$test_name: FAIL: $*" >&2
  exit 1
}

# A script of rows goes through all of them: ok NAME [WHAT] or bad NAME WHY for each, and
# tally last, whose status is the script's.
passed=0
failed=0
ok() {
  passed=$((passed + 1))
  echo "  ok    $*"
}
bad() {
  failed=$((failed + 1))
  echo "  FAIL  $1: ${2:-}"
}
tally() {
  echo "$test_name: $passed passed, $failed failed"
  [ "$failed" = 0 ]
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds, every 20 ms, for at most
# SECONDS (a whole number); returns 1 when the time is up. The wait for a line, a file or the
# end of a process, instead of a pause that a loaded machine may outlast.
wait_until() {
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# ended PID...: true when each of the processes has exited (a zombie holds no lock and no
# file; pgrep -f stops matching a process before its files are closed)
ended() {
  local pid state
  for pid in "$@"; do
    state="$(sed -n 's/^State:\t\(.\).*/\1/p' "/proc/$pid/status" 2> /dev/null || true)"
    [ -z "$state" ] || [ "$state" = Z ] || return 1
  done
}

# not COMMAND...: true when the command fails, for wait_until
not() { ! "$@"; }

# sanitized: true when the program under test is built with a sanitizer, where the
# end-to-end cases are made smaller: they find the same faults, at a tenth of the speed
sanitized() {
  if [ -z "${sanitized_cli:-}" ]; then
    sanitized_cli=no
    if grep -q -e __asan_init -e __tsan_init "$cli"; then sanitized_cli=yes; fi
  fi
  [ "$sanitized_cli" = yes ]
}
