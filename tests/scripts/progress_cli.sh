#!/bin/bash
# ravlox-cli run: one progress line on a terminal for the evaluation and the breeding,
# nothing of it on a pipe; the last line on stdout says why the run ended and where the
# population stands.
source "$(dirname "$0")/lib.sh"
cd "$work" || exit
"$cli" new --name pop --file pop --seed 5 --set GeneticAlphabetType=Lsys > /dev/null

# on a terminal (script gives the run one): the line of each phase, to its end, with the
# lives on one thread and on two
for threads in 1 2; do
  g="$(sed -n 's/^PopulationGeneration=\([0-9]*\).*/\1/p' pop.npf)"
  script -q -e -c "$cli run pop.npf --generations 1 --seed 5 --threads $threads > out" /dev/null \
    > terminal || fail "run on a terminal exit $?"
  tr '\r' '\n' < terminal > lines
  grep -q "^.\[Kgeneration $g: evaluation 240/240 animats, best food [0-9]*, [0-9.]* s elapsed\$" lines \
    || fail "$threads threads: no evaluation line: $(head -c 300 lines)"
  grep -q "^.\[Kgeneration $g: evaluation [0-9]*/240 animats, .*, about .* left\$" lines \
    || fail "$threads threads: no estimate of what is left"
  grep -q "^.\[Kgeneration $g: breeding 240/240 animats, [0-9.]* s elapsed\$" lines \
    || fail "$threads threads: no breeding line: $(head -c 300 lines)"
  [ "$(tail -1 out)" = "Run ended: the generations asked for (1) are done; the population stands at generation $((g + 1))." ] \
    || fail "end line on a terminal: $(tail -1 out)"
done

# a stop, on a pipe: no progress line there
# once Open has read the population, the stop signals are caught; out is emptied first, as
# the background run may empty it only after the wait below has read the last run's lines
: > out
"$cli" run pop.npf --seed 5 > out 2> err &
pid=$!
wait_until 120 grep -q "^Read file " out || fail "the run never read its population: $(head -c 300 err)"
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" = 130 ] || fail "stop exit $rc, not 130"
[ "$(cat err)" = "User termination of run" ] || fail "stderr on a pipe: $(head -c 200 err | od -c | head -3)"
stands="$(sed -n 's/^PopulationGeneration=\([0-9]*\).*/\1/p' pop.npf)"
[ "$stands" -ge 2 ] || fail "the stopped run went back to generation $stands"
[ "$(tail -1 out)" = "Run ended: stopped; the population stands at generation $stands." ] \
  || fail "end line of a stop: $(tail -1 out)"
mkdir broken
cp -r pop.npf _temp broken/
mkdir broken/pop.dat
"$cli" run broken/pop.npf --generations 1 > out 2> err && fail "a run without its statistics file ran"
[ "$(tail -1 out)" = "Run ended: an error; the population stands at generation $stands." ] \
  || fail "end line of an error: $(tail -1 out)"
"$cli" run missing.npf > out 2> err && fail "a missing population ran"
[ "$(tail -1 out)" = "Run ended: an error; the population was not opened." ] \
  || fail "end line of a missing file: $(tail -1 out)"
echo "progress_cli: ok"
