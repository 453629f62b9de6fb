#!/bin/bash
# SIGTERM and SIGINT stop `ravlox-cli run` in the middle of a generation: it ends with 130
# within a few seconds (a loaded machine may hold a process back for a second), and the
# generation under way is not bred.
# (A wait in a system call is broken off too: the wait for a child, in child_kill.sh; a run
# itself no longer waits in one, since a FIFO given as an output is refused at once.)
source "$(dirname "$0")/lib.sh"
export LC_ALL=C
"$cli" new --name pop --file "$work/pop" --seed 3 --set GeneticAlphabetType=Lsys > /dev/null
generation=0
for signal in TERM INT; do
  "$cli" run "$work/pop.npf" --generations 2 --threads 2 > /dev/null 2> "$work/err" &
  pid=$!
  generation=$((generation + 1))
  # the signal comes once the next generation's files are in place, while it is evaluated
  wait_until 300 grep -q "^PopulationGeneration=$generation" "$work/pop.npf" || true
  kill -s "$signal" "$pid"
  running() { kill -0 "$pid" 2> /dev/null; }
  if wait_until 5 not running; then
    rc=0
    wait "$pid" || rc=$?
    if [ "$rc" = 130 ] && ! grep -q "^PopulationGeneration=$generation" "$work/pop.npf"; then
      bad "SIG$signal" "the generation under way was bred: $(grep Generation= "$work/pop.npf")"
    elif [ "$rc" = 130 ]; then
      ok "SIG$signal: exit 130, $(head -1 "$work/err")"
    else
      bad "SIG$signal" "exit $rc: $(head -c 300 "$work/err")"
    fi
  else
    bad "SIG$signal" "still running 5 seconds after the signal"
    kill -9 "$pid"
    wait "$pid" 2> /dev/null || true
  fi
done
# the population is whole after both stops
if "$cli" run "$work/pop.npf" --generations 0 > /dev/null 2> "$work/err"; then
  ok "the population opens after the stops"
else
  bad "the population does not open" "$(head -c 300 "$work/err")"
fi
tally
