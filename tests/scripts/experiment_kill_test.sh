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
set -uo pipefail
cli="$(realpath "$1")"
shift
kills=4
kill_seed=$(( $(date +%s) % 32768 ))
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --kill-seed) kill_seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "experiment_kill_test: unknown argument $1"; exit 2 ;;
  esac
done
RANDOM=$kill_seed
work="$(mktemp -d)"
[ "$keep" = 1 ] || trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
echo "experiment_kill_test: kill seed $kill_seed, work folder $work"
# under the sanitizers a generation takes several times as long
generations=2
if grep -q -e __asan_init -e __tsan_init "$cli"; then generations=1; fi
failures=0
total=0
kind=setup
fail() {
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
"$cli" experiment create "$work/exp.ini" "$work/pristine" > /dev/null || { echo "create failed"; exit 1; }
cp -a "$work/pristine" "$work/whole"
start=$(date +%s.%N)
"$cli" experiment run "$work/whole" --jobs 2 --threads 1 > "$work/whole.log" 2>&1 \
  || { echo "uninterrupted run failed: $(tail -3 "$work/whole.log")"; exit 1; }
run_time="$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')"
echo "experiment_kill_test: the uninterrupted experiment took $run_time s"
ex="$work/killed"
cp -a "$work/pristine" "$ex"

generation_of() { sed -n 3p "$1" | tr -d '\r' | sed 's/^PopulationGeneration=//'; }

# The tasks of the experiment, by their command line.
tasks_of() { pgrep -f "experiment task $ex " || true; }

# Until the processes have exited (a zombie holds no lock).
wait_ended() {  # pids
  local pid state
  for pid in "$@"; do
    for _ in $(seq 1 600); do
      state="$(sed -n 's/^State:\t\(.\).*/\1/p' "/proc/$pid/status" 2> /dev/null || true)"
      [ -z "$state" ] || [ "$state" = Z ] && break
      sleep 0.1
    done
  done
}

# `experiment status` may call done only a run that is: at the last generation, with no
# rotation pending.
check_status() {
  local line name
  "$cli" experiment status "$ex" > "$work/status" 2>&1 || { fail "status: $(cat "$work/status")"; return; }
  while IFS=$'\t' read -r name line; do
    case "$line" in *done*) ;; *) continue ;; esac
    [ "$(generation_of "$ex/$name/$name.npf")" = "$generations" ] \
      || fail "status says $name done at generation $(generation_of "$ex/$name/$name.npf")"
    [ ! -e "$ex/$name/_temp/$name.npf.rotation" ] || fail "status says $name done with a rotation pending"
  done < <(grep -v ' runs done$' "$work/status")
}

complete() {
  grep -qx "2 of 2 runs done" "$work/status"
}

# Until a rotation marker of the experiment appears, or the run ends.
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
    wait_for_marker "$pid"
  else
    sleep "$(awk -v t="$run_time" -v r=$RANDOM 'BEGIN { printf "%.3f", t * r / 32768 }')"
  fi
  case "$kind" in
    parent) kill -KILL "$pid" 2> /dev/null ;;
    *interrupt) kill -INT -- "-$pid" 2> /dev/null ;;
    *) kill -KILL -- "-$pid" 2> /dev/null ;;
  esac
  tasks="$(tasks_of)"
  wait "$pid" 2> /dev/null
  rc=$?
  total=$((total + 1))
  case "$kind:$rc" in
    *:0) ;;  # it ended before the kill
    *interrupt:130)
      grep -q '; stopped (run it again to go on)$' "$work/run.log" \
        || fail "no stop message: $(tail -2 "$work/run.log")" ;;
    *interrupt:*) fail "SIGINT ended it with $rc: $(tail -3 "$work/run.log")" ;;
    *:137) ;;
    *) fail "ended with $rc: $(tail -3 "$work/run.log")" ;;
  esac
  # after a kill of the group the next run starts at once, while the tasks may still end
  # shellcheck disable=SC2086
  [ "$kind" = group ] || wait_ended $tasks
  check_status
  echo "kill $total: $kind, exit $rc, $(grep -c $'\tdone' "$work/status") done, ${SECONDS}s"
  if complete; then
    # shellcheck disable=SC2086
    wait_ended $tasks
    diff -r -x provenance.tsv "$work/whole" "$ex" > "$work/diff" || fail "differs from the run without kills: $(head -5 "$work/diff")"
    cycles=$((cycles + 1))
    rm -rf "$ex"
    cp -a "$work/pristine" "$ex"
  fi
done
kind=end
# shellcheck disable=SC2046
wait_ended $(tasks_of)
"$cli" experiment run "$ex" --jobs 2 --threads 1 > "$work/run.log" 2>&1 || fail "the last run: $(tail -3 "$work/run.log")"
check_status
complete || fail "not done after the last run: $(cat "$work/status")"
diff -r -x provenance.tsv "$work/whole" "$ex" > "$work/diff" || fail "differs from the run without kills: $(head -5 "$work/diff")"
cycles=$((cycles + 1))
echo "experiment_kill_test: $cycles experiments, $SECONDS s"
echo "kills: $total, failures: $failures"
[ "$failures" = 0 ]
