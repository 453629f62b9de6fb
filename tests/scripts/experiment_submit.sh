#!/bin/bash
# experiment submit without a cluster: the job script that --dry-run prints, the runs it
# leaves out, and sbatch stand-ins that accept, refuse or are missing.
source "$(dirname "$0")/lib.sh"

cat > "$work/exp.ini" << 'EOF'
[Experiment]
Name=submit test
Generations=3
Replicates=2
Seed=9

[Settings]
GeneticAlphabetType=Lsys

[Vary]
WorldType=Pac-man1,Maze1
EOF
dir="$work/exp dir"
"$cli" experiment create "$work/exp.ini" "$dir" > /dev/null
# run 3 at its last generation, as a finished task leaves it
sed -i 's/^PopulationGeneration=0/PopulationGeneration=3/' "$dir/c2-r1/c2-r1.npf"

# stand-ins for Slurm's commands, first on PATH
bin="$work/bin"
mkdir -p "$bin"
fake() {  # name body
  printf '#!/bin/sh\n%s\n' "$2" > "$bin/$1"
  chmod +x "$bin/$1"
}
fake sbatch 'echo "$@" > "$(dirname "$0")/sbatch.args"; echo "4711;testcluster"'
fake squeue 'echo "$@" > "$(dirname "$0")/squeue.args"; printf "%s\n" "12_1|RUNNING" "12_2|FAILED"'

expected_script() {  # array cpus [extra #SBATCH lines]
  printf '#!/bin/bash\n# ravlox experiment "submit test": one array task per unfinished run\n'
  printf '#SBATCH --job-name=ravlox-submit_test\n#SBATCH --array=%s\n#SBATCH --cpus-per-task=%s\n' "$1" "$2"
  [ -z "${3:-}" ] || printf '%s\n' "$3"
  printf '#SBATCH --output=slurm/%%A_%%a.out\n'
  printf "exec %s experiment task '%s' \"\$SLURM_ARRAY_TASK_ID\" --threads \"\${SLURM_CPUS_PER_TASK:-1}\"\n" "$cli" "$dir"
}
expected_command="sbatch --parsable '--chdir=$dir' '$dir/slurm/experiment.sbatch'"

# dry run: one index per unfinished run, the throttle, the partition, the time, the CPUs
PATH="$bin:$PATH" "$cli" experiment submit "$dir" --dry-run --max-running 2 --partition short \
  --time 1-00:30 --cpus-per-task 4 > "$work/dry.out"
[ "$(cat "$work/dry.out")" = "$(expected_script 1-2,4%2 4 \
  $'#SBATCH --partition=short\n#SBATCH --time=1-00:30')"$'\n\n'"$expected_command" ] \
  || { cat "$work/dry.out"; fail "dry-run output"; }
cmp -s "$dir/slurm/experiment.sbatch" <(expected_script 1-2,4%2 4 \
  $'#SBATCH --partition=short\n#SBATCH --time=1-00:30') || fail "written job script"
[ ! -e "$bin/sbatch.args" ] || fail "dry run submitted"
[ ! -e "$dir/slurm/jobs.tsv" ] || fail "dry run recorded a job"
[ ! -e "$bin/squeue.args" ] || fail "squeue asked with no job submitted"

# a submission: the job id recorded with its runs
PATH="$bin:$PATH" "$cli" experiment submit "$dir" > "$work/submit.out"
[ "$(cat "$bin/sbatch.args")" = "--parsable --chdir=$dir $dir/slurm/experiment.sbatch" ] \
  || fail "sbatch arguments: $(cat "$bin/sbatch.args")"
grep -q "^Submitted job 4711: runs 1-2,4 of 4" "$work/submit.out" || fail "submit message: $(cat "$work/submit.out")"
[ "$(cat "$dir/slurm/jobs.tsv")" = $'job\truns\r\n4711\t1-2,4\r' ] || fail "job record"
cmp -s "$dir/slurm/experiment.sbatch" <(expected_script 1-2,4 1) || fail "job script without options"

# again, with job 12 the last to name runs 1 and 2: run 1 still running there is left out,
# failed run 2 goes again, and so does run 4, which squeue no longer knows
printf '12\t1-2\r\n' >> "$dir/slurm/jobs.tsv"
PATH="$bin:$PATH" "$cli" experiment submit "$dir" --dry-run > "$work/again.out"
grep -qx '#SBATCH --array=2,4' "$work/again.out" || { cat "$work/again.out"; fail "resubmission list"; }
grep -q -- "--jobs=4711,12" "$bin/squeue.args" || fail "squeue arguments: $(cat "$bin/squeue.args")"

# run 4 held by a task that squeue does not list (util-linux flock holds its population's
# lock): left out, and its files untouched
sums() { (cd "$dir/c2-r2" && find . -type f -print0 | xargs -0 md5sum | sort); }
before="$(sums)"
PATH="$bin:$PATH" timeout 60 flock --close -x "$dir/c2-r2/_temp/c2-r2.lock" \
  "$cli" experiment submit "$dir" --dry-run > "$work/locked.out"
grep -qx '#SBATCH --array=2' "$work/locked.out" || { cat "$work/locked.out"; fail "a run in use submitted"; }
[ "$before" = "$(sums)" ] || fail "submit changed the files of a run in use"
# a shared lock, as a reader holds it, leaves the run free
PATH="$bin:$PATH" timeout 60 flock --close -s "$dir/c2-r2/_temp/c2-r2.lock" \
  "$cli" experiment submit "$dir" --dry-run > "$work/shared.out"
grep -qx '#SBATCH --array=2,4' "$work/shared.out" || { cat "$work/shared.out"; fail "a run read by another left out"; }

# status: each submitted run's last task, from squeue, then sacct, else unknown
status_is() {  # expected lines
  "$cli" experiment status "$dir" > "$work/status.out" || fail "status exit code $?"
  [ "$(cat "$work/status.out")" = "$(printf '%s\n' "$@")" ] || { cat "$work/status.out"; fail "status"; }
}
PATH="$bin:$PATH" status_is $'c1-r1\t0/3\tslurm 12_1 RUNNING' $'c1-r2\t0/3\tslurm 12_2 FAILED' \
  $'c2-r1\t3/3\tdone' $'c2-r2\t0/3\tslurm 4711_4 unknown' "1 of 4 runs done"
fake sacct 'printf "%s\n" "4711|COMPLETED" "4711_4|TIMEOUT" "12_1|PENDING"'
PATH="$bin:$PATH" status_is $'c1-r1\t0/3\tslurm 12_1 RUNNING' $'c1-r2\t0/3\tslurm 12_2 FAILED' \
  $'c2-r1\t3/3\tdone' $'c2-r2\t0/3\tslurm 4711_4 TIMEOUT' "1 of 4 runs done"
# a cluster without accounting, whose squeue no longer knows the jobs
fake squeue 'echo "slurm_load_jobs error: Invalid job id specified" >&2; exit 1'
fake sacct 'echo "Slurm accounting storage is disabled" >&2; exit 1'
PATH="$bin:$PATH" status_is $'c1-r1\t0/3\tslurm 12_1 unknown' $'c1-r2\t0/3\tslurm 12_2 unknown' \
  $'c2-r1\t3/3\tdone' $'c2-r2\t0/3\tslurm 4711_4 unknown' "1 of 4 runs done"
rm "$bin/sacct"

# every run done or queued: nothing submitted
fake squeue 'printf "%s\n" "12_1|RUNNING" "12_2|PENDING" "4711_4|CONFIGURING"'
rm "$bin/sbatch.args"
PATH="$bin:$PATH" "$cli" experiment submit "$dir" > "$work/none.out"
grep -q "nothing to submit" "$work/none.out" || fail "nothing-to-submit message"
[ ! -e "$bin/sbatch.args" ] || fail "submitted with nothing to run"

# runs the command with its stderr in $work/err; fails unless it exits with the code given
expect_exit() {  # code command...
  local code="$1" rc=0
  shift
  "$@" 2> "$work/err" > /dev/null || rc=$?
  [ "$rc" = "$code" ] || fail "$*: exit code $rc, not $code"
}

# sbatch refuses: its message, exit 1, nothing recorded
fake squeue 'exit 1'
fake sbatch 'echo "sbatch: error: invalid partition specified: nope" >&2; exit 1'
cp "$dir/slurm/jobs.tsv" "$work/jobs.before"
expect_exit 1 env PATH="$bin:$PATH" "$cli" experiment submit "$dir"
grep -q "invalid partition specified: nope" "$work/err" || fail "sbatch's message: $(cat "$work/err")"
cmp -s "$dir/slurm/jobs.tsv" "$work/jobs.before" || fail "refused job recorded"

# no sbatch at all: a clear message, exit 1
rm "$bin/sbatch" "$bin/squeue"
expect_exit 1 env PATH="$bin" "$cli" experiment submit "$dir"
grep -q "^sbatch not found" "$work/err" || fail "missing sbatch message: $(cat "$work/err")"

# bad options: usage errors
for bad in "--partition=a b" "--time=1h" "--cpus-per-task=0" "--max-running=0"; do
  expect_exit 2 "$cli" experiment submit "$dir" --dry-run "$bad"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "$bad: message $(cat "$work/err")"
done
echo "experiment_submit: all passed"
