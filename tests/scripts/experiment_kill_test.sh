#!/bin/bash
# Kills `ravlox-cli experiment run` at random moments and resumes it each time with
# `experiment run`: SIGKILL of its process group (resumed at once, while the killed tasks
# may still hold their locks), SIGKILL of the parent alone, SIGINT to the group (which must
# end with the stop's message and 130), and SIGKILL of the group as soon as a rotation
# marker appears (every second time SIGINT instead). After every kill `experiment status`
# may call a run done only if it is; every experiment carried to its end must equal, by
# `diff -r`, one run without a kill.
#
# usage: experiment_kill_test.sh PATH_TO_ravlox-cli [--kills N] [--kill-seed S] [--keep]
# Without --kills it makes the short run for CTest: four kills, group, parent, SIGINT and
# rotation (of one generation under the sanitizers).
source "$(dirname "$0")/lib.sh"
shift
kills=4
kill_seed=$(( $(date +%s) % 32768 ))
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --kill-seed) kill_seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "experiment_kill_test: unknown argument $1" >&2; exit 2 ;;
  esac
done
RANDOM=$kill_seed
keep_work=$keep
echo "experiment_kill_test: kill seed $kill_seed, work folder $work"
# under the sanitizers a generation takes several times as long
generations=2
if sanitized; then generations=1; fi
failures=0
total=0
kind=setup
failure() {
  echo "FAILURE (kill $total, $kind): $*"
  failures=$((failures + 1))
}

cat > "$work/exp.ini" <<INI
[Experiment]
Name=kills
Generations=$generations
Replicates=1
Seed=11
[Settings]
GeneticAlphabetType=Lsys
[Vary]
UseStandardGeneticAlgorithm=1, 0
INI
runs="c1-r1 c2-r1"
"$cli" experiment create "$work/exp.ini" "$work/pristine" > /dev/null || fail "create failed"
cp -a "$work/pristine" "$work/whole"
start=$(date +%s.%N)
"$cli" experiment run "$work/whole" --jobs 2 --threads 1 > "$work/whole.log" 2>&1 \
  || fail "uninterrupted run failed: $(tail -3 "$work/whole.log")"
run_time="$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')"
echo "experiment_kill_test: the uninterrupted experiment took $run_time s"
ex="$work/killed"
cp -a "$work/pristine" "$ex"

generation_of() { sed -n 3p "$1" | tr -d '\r' | sed 's/^PopulationGeneration=//'; }

# The tasks of the experiment, by their command line.
tasks_of() { pgrep -f "experiment task $ex " || true; }

# Until the processes have exited, for at most a minute.
wait_ended() { wait_until 60 ended "$@" || true; }

# `experiment status` may call done only a run that is: at the last generation, with no
# rotation pending.
check_status() {
  local line name
  "$cli" experiment status "$ex" > "$work/status" 2>&1 || { failure "status: $(cat "$work/status")"; return; }
  while IFS=$'\t' read -r name line; do
    case "$line" in *done*) ;; *) continue ;; esac
    [ "$(generation_of "$ex/$name/$name.npf")" = "$generations" ] \
      || failure "status says $name done at generation $(generation_of "$ex/$name/$name.npf")"
    [ ! -e "$ex/$name/_temp/$name.npf.rotation" ] || failure "status says $name done with a rotation pending"
  done < <(grep -v ' runs done$' "$work/status")
}

complete() {
  grep -qx "2 of 2 runs done" "$work/status"
}

# Until a rotation marker of the experiment appears, or the run ends: without a pause, as
# the rotation is short.
wait_for_marker() {  # pid
  local name
  while kill -0 "$1" 2> /dev/null; do
    for name in $runs; do
      [ -e "$ex/$name/_temp/$name.npf.rotation" ] && return 0
    done
  done
  return 1
}

# every second kill at a rotation is a SIGINT
kinds=(group parent interrupt rotation group parent interrupt rotation_interrupt)
cycles=0
while [ "$total" -lt "$kills" ]; do
  kind=${kinds[$((total % 8))]}
  setsid "$cli" experiment run "$ex" --jobs 2 --threads 1 > "$work/run.log" 2>&1 &
  pid=$!
  if [ "${kind%_interrupt}" = rotation ]; then
    wait_for_marker "$pid" || true
  else
    # a random moment of the uninterrupted run's time, not a wait for anything
    sleep "$(awk -v t="$run_time" -v r=$RANDOM 'BEGIN { printf "%.3f", t * r / 32768 }')"
  fi
  case "$kind" in
    parent) kill -KILL "$pid" 2> /dev/null || true ;;
    *interrupt) kill -INT -- "-$pid" 2> /dev/null || true ;;
    *) kill -KILL -- "-$pid" 2> /dev/null || true ;;
  esac
  tasks="$(tasks_of)"
  rc=0
  wait "$pid" 2> /dev/null || rc=$?
  total=$((total + 1))
  case "$kind:$rc" in
    *:0) ;;  # it ended before the kill
    *interrupt:130)
      grep -q '; stopped (run it again to go on)$' "$work/run.log" \
        || failure "no stop message: $(tail -2 "$work/run.log")" ;;
    *interrupt:*) failure "SIGINT ended it with $rc: $(tail -3 "$work/run.log")" ;;
    *:137) ;;
    *) failure "ended with $rc: $(tail -3 "$work/run.log")" ;;
  esac
  # after a kill of the group the next run starts at once, while the tasks may still end
  # shellcheck disable=SC2086
  [ "$kind" = group ] || wait_ended $tasks
  check_status
  echo "kill $total: $kind, exit $rc, $(grep -c $'\tdone' "$work/status") done, ${SECONDS}s"
  if complete; then
    # shellcheck disable=SC2086
    wait_ended $tasks
    diff -r -x provenance.tsv "$work/whole" "$ex" > "$work/diff" || failure "differs from the run without kills: $(head -5 "$work/diff")"
    cycles=$((cycles + 1))
    rm -rf "$ex"
    cp -a "$work/pristine" "$ex"
  fi
done
kind=end
# shellcheck disable=SC2046
wait_ended $(tasks_of)
"$cli" experiment run "$ex" --jobs 2 --threads 1 > "$work/run.log" 2>&1 || failure "the last run: $(tail -3 "$work/run.log")"
check_status
complete || failure "not done after the last run: $(cat "$work/status")"
diff -r -x provenance.tsv "$work/whole" "$ex" > "$work/diff" || failure "differs from the run without kills: $(head -5 "$work/diff")"
cycles=$((cycles + 1))
echo "experiment_kill_test: $cycles experiments, $SECONDS s"
echo "kills: $total, failures: $failures"
[ "$failures" = 0 ]
