#!/bin/bash
# SIGTERM and SIGINT reach `ravlox-cli run` within a second, also while it waits in a system
# call: here the open of a --scores FIFO that nobody reads, after generation 0 is complete.
set -uo pipefail
cli="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" LC_ALL=C
"$cli" new --name pop --file "$work/pop" --seed 3 --set GeneticAlphabetType=Lsys > /dev/null
mkfifo "$work/scores" "$work/probe"
# the number of the system call that waits in the open of a FIFO, as a probe shows it
sh -c 'exec 3> "$1"' sh "$work/probe" &
probe=$!
open_call=""
for ((i = 0; i < 100; ++i)); do
  sleep 0.02
  call="$(cut -d' ' -f1 "/proc/$probe/syscall" 2> /dev/null)"
  [ -n "$call" ] && [ "$call" != running ] && open_call="$call" && break
done
kill "$probe"
wait "$probe" 2> /dev/null
passed=0
failed=0
generation=0
for signal in TERM INT; do
  "$cli" run "$work/pop.npf" --generations 1 --threads 2 --scores "$work/scores" \
    > /dev/null 2> "$work/err" &
  pid=$!
  generation=$((generation + 1))
  # the scores are opened once the next generation's files are in place; the signal is
  # sent while the open waits (or half a second later where /proc cannot tell)
  for ((i = 0; i < 2400; ++i)); do
    if [ -n "$open_call" ]; then
      [ "$(cut -d' ' -f1 "/proc/$pid/syscall" 2> /dev/null)" = "$open_call" ] && break
    elif grep -q "^PopulationGeneration=$generation" "$work/pop.npf" 2> /dev/null; then
      sleep 0.5
      break
    fi
    sleep 0.05
  done
  kill -s "$signal" "$pid"
  for ((i = 0; i < 10; ++i)); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2> /dev/null; then
    failed=$((failed + 1))
    echo "  FAIL  SIG$signal: still running a second after the signal"
    kill -9 "$pid"
    wait "$pid" 2> /dev/null
  else
    wait "$pid"
    rc=$?
    if [ "$rc" = 130 ]; then
      passed=$((passed + 1))
      echo "  ok    SIG$signal: exit 130, $(head -1 "$work/err")"
    else
      failed=$((failed + 1))
      echo "  FAIL  SIG$signal: exit $rc: $(head -c 300 "$work/err")"
    fi
  fi
done
# the population is whole after both stops
if "$cli" run "$work/pop.npf" --generations 0 > /dev/null 2> "$work/err"; then
  passed=$((passed + 1))
  echo "  ok    the population opens after the stops"
else
  failed=$((failed + 1))
  echo "  FAIL  the population does not open: $(head -c 300 "$work/err")"
fi
echo "stop_signal: $passed passed, $failed failed"
[ "$failed" = 0 ]
