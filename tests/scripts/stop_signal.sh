#!/bin/bash
# SIGTERM and SIGINT stop `ravlox-cli run` in the middle of a generation: it ends with 130
# within a few seconds (a loaded machine may hold a process back for a second), and the
# generation under way is not bred.
# (A wait in a system call is broken off too: the wait for a child, in child_kill.sh; a run
# itself no longer waits in one, since a FIFO given as an output is refused at once.)
set -uo pipefail
cli="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" LC_ALL=C
"$cli" new --name pop --file "$work/pop" --seed 3 --set GeneticAlphabetType=Lsys > /dev/null
passed=0
failed=0
generation=0
for signal in TERM INT; do
  "$cli" run "$work/pop.npf" --generations 2 --threads 2 > /dev/null 2> "$work/err" &
  pid=$!
  generation=$((generation + 1))
  # the signal comes once the next generation's files are in place, while it is evaluated
  for ((i = 0; i < 2400; ++i)); do
    grep -q "^PopulationGeneration=$generation" "$work/pop.npf" 2> /dev/null && break
    sleep 0.05
  done
  kill -s "$signal" "$pid"
  for ((i = 0; i < 50; ++i)); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2> /dev/null; then
    failed=$((failed + 1))
    echo "  FAIL  SIG$signal: still running 5 seconds after the signal"
    kill -9 "$pid"
    wait "$pid" 2> /dev/null
  else
    wait "$pid"
    rc=$?
    if [ "$rc" = 130 ] && ! grep -q "^PopulationGeneration=$generation" "$work/pop.npf"; then
      failed=$((failed + 1))
      echo "  FAIL  SIG$signal: the generation under way was bred: $(grep Generation= "$work/pop.npf")"
    elif [ "$rc" = 130 ]; then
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
