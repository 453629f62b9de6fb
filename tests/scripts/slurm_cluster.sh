#!/bin/bash
# A real one-node Slurm cluster in a temporary folder (munged, slurmctld and slurmd on
# ports of their own on loopback), and ravlox-cli experiments submitted to it.
# Exits 77 (skipped) where the daemons cannot start.
source "$(dirname "$0")/lib.sh"
skip() { echo "SKIP: $*"; exit 77; }

# the daemons live in sbin, which a non-login PATH may leave out
PATH="$PATH:/usr/sbin:/sbin"
[ "$(id -u)" = 0 ] || skip "not root: slurmd must run as root to start jobs"
for tool in munged mungekey slurmctld slurmd sbatch squeue scancel sinfo python3; do
  command -v "$tool" > /dev/null || skip "$tool not found (scripts/install-deps.sh installs slurm-wlm and munge)"
done
# the test cluster only: nothing from a job this test may itself run in
while read -r name; do unset "$name"; done < <(env | sed -n 's/^\(SLURM_[A-Z_]*\)=.*/\1/p')

chmod 755 "$work"  # munged refuses a socket folder that others may write
daemons=()
local_run=""
stop_cluster() {
  [ -z "$local_run" ] || kill -TERM "$local_run" 2> /dev/null || true
  # the jobs end first, so that no job step outlives its slurmd
  if [ -n "${SLURM_CONF:-}" ] && [ -f "$SLURM_CONF" ] && [ "${#daemons[@]}" = 3 ]; then
    scancel --quiet --user=root 2> /dev/null || true
    no_jobs() { [ -z "$(squeue -h 2> /dev/null)" ]; }
    wait_until 15 no_jobs || echo "jobs still running at the end: $(squeue -h)"
  fi
  # the last started first: slurmd, then slurmctld, then munged
  local i pid
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    pid="${daemons[i]}"
    kill -TERM "$pid" 2> /dev/null || continue
    alive() { kill -0 "$pid" 2> /dev/null; }
    wait_until 5 not alive || true
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
}
at_exit stop_cluster
trap 'exit 1' INT TERM
# where it can, each daemon (and the local run) also ends when this script dies without its
# trap (SIGKILL)
daemon=()
setpriv --help 2> /dev/null | grep -q pdeathsig && daemon=(setpriv --pdeathsig TERM)

# waits for the last daemon started to be ready: skips with its log where it has died
daemon_ready() {  # seconds log what command...
  local seconds="$1" log="$2" what="$3" pid="${daemons[-1]}"
  shift 3
  ready_or_dead() { "$@" || ! kill -0 "$pid" 2> /dev/null; }
  wait_until "$seconds" ready_or_dead "$@" || fail "$what not ready in $seconds s"
  kill -0 "$pid" 2> /dev/null && return 0
  tail -5 "$log"
  skip "$what did not start"
}

read -r ctld_port slurmd_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
node="$(hostname -s)"
cpus="$(nproc)"

mkdir -p "$work/munge" "$work/state" "$work/spool" "$work/log"
mungekey --create --keyfile="$work/munge/munge.key" > /dev/null 2>&1 \
  || skip "mungekey could not write a key"
"${daemon[@]}" munged --foreground --socket="$work/munge/socket" --key-file="$work/munge/munge.key" \
  --pid-file="$work/munge/munged.pid" --seed-file="$work/munge/munged.seed" \
  --log-file="$work/log/munged.log" > "$work/log/munged.out" 2>&1 &
daemons+=($!)
daemon_ready 10 "$work/log/munged.out" munged test -S "$work/munge/socket"

export SLURM_CONF="$work/slurm.conf"
cat > "$SLURM_CONF" << EOF
ClusterName=ravloxtest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
# test jobs start at once rather than at the next scheduling pass
SchedulerParameters=batch_sched_delay=0,sched_interval=2
SlurmdParameters=config_overrides
ReturnToService=2
KillWait=2
MinJobAge=300
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=500 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF

"${daemon[@]}" slurmctld -D -f "$SLURM_CONF" > "$work/log/slurmctld.out" 2>&1 &
daemons+=($!)
controller_up() { scontrol ping > /dev/null 2>&1; }
daemon_ready 15 "$work/log/slurmctld.out" slurmctld controller_up
"${daemon[@]}" slurmd -D -N "$node" -f "$SLURM_CONF" > "$work/log/slurmd.out" 2>&1 &
daemons+=($!)
node_idle() { [ "$(sinfo -h -n "$node" -o %T 2> /dev/null)" = idle ]; }
daemon_ready 20 "$work/log/slurmd.out" slurmd node_idle

array_done() { [ -z "$(squeue -h -j "$1" 2> /dev/null)" ]; }

# the cluster itself: a trivial array, two tasks at a time
mkdir -p "$work/trivial"
job=$(sbatch --parsable --array=0-3%2 --cpus-per-task=1 --output="$work/trivial/%a.out" \
  --wrap 'echo "task $SLURM_ARRAY_TASK_ID of $SLURM_ARRAY_JOB_ID on $SLURM_CPUS_PER_TASK CPU"')
wait_until 30 array_done "$job" || fail "trivial array $job did not finish in 30 s"
for i in 0 1 2 3; do
  [ "$(cat "$work/trivial/$i.out")" = "task $i of $job on 1 CPU" ] || fail "trivial task $i output"
done

# an experiment of 2 conditions x 2 replicates x 3 generations of Lsys populations, on the
# cluster and, beside it, on this machine
export XDG_CONFIG_HOME="$work/config"
cat > "$work/exp.ini" << 'EOF'
[Experiment]
Name=cluster test
Generations=3
Replicates=2
Seed=5

[Settings]
GeneticAlphabetType=Lsys
WorldType=Maze1

[Vary]
UseStandardGeneticAlgorithm=1,0
EOF
"$cli" experiment create "$work/exp.ini" "$work/cluster" > /dev/null
"$cli" experiment create "$work/exp.ini" "$work/local" > /dev/null
"${daemon[@]}" "$cli" experiment run "$work/local" --jobs 4 --threads 1 > "$work/local.out" 2>&1 &
local_run=$!

last_job() { tail -1 "$1/slurm/jobs.tsv" | cut -f1; }
task_state() { squeue -h -t all -j "$1" -o %T 2> /dev/null; }
task_is() { [ "$(task_state "$1")" = "$2" ]; }
rows() { wc -l < "$1"; }
first_generation_written() { [ "$(rows "$work/cluster/c1-r1/c1-r1.dat")" -ge 2 ]; }

"$cli" experiment submit "$work/cluster" --max-running 2 > "$work/submit.out"
job="$(last_job "$work/cluster")"
grep -q "^Submitted job $job: runs 1-4 of 4" "$work/submit.out" || fail "submit said: $(cat "$work/submit.out")"
# the scheduler kills run 1 in its second generation
wait_until 120 first_generation_written || fail "run 1 wrote no generation in 120 s"
scancel "${job}_1"
wait_until 30 task_is "${job}_1" CANCELLED || fail "task ${job}_1 is $(task_state "${job}_1"), not CANCELLED"
"$cli" experiment status "$work/cluster" | grep -q $'^c1-r1\t[12]/3\tslurm '"${job}_1 CANCELLED$" \
  || fail "status of the cancelled run"
[ "$(rows "$work/cluster/c1-r1/c1-r1.dat")" -lt 4 ] || fail "run 1 finished before it was cancelled"
# runs 2 to 4 done or still queued: run 1 alone goes again
"$cli" experiment submit "$work/cluster" --dry-run > "$work/again.out"
grep -qx '#SBATCH --array=1' "$work/again.out" || { cat "$work/again.out"; fail "resubmission of run 1 only"; }
"$cli" experiment submit "$work/cluster" > /dev/null
again="$(last_job "$work/cluster")"
[ "$again" != "$job" ] || fail "no second job recorded"
# never more tasks at once than --max-running
throttled_array_done() {
  [ "$(squeue -h -j "$job" -t RUNNING | wc -l)" -le 2 ] || fail "more than 2 tasks of job $job running"
  array_done "$job"
}
wait_until 180 throttled_array_done || fail "job $job did not finish in 180 s"
wait_until 120 array_done "$again" || fail "job $again did not finish in 120 s"
for i in 2 3 4; do task_is "${job}_$i" COMPLETED || fail "task ${job}_$i is $(task_state "${job}_$i")"; done
task_is "${again}_1" COMPLETED || fail "task ${again}_1 is $(task_state "${again}_1")"
"$cli" experiment submit "$work/cluster" | grep -q "nothing to submit" || fail "a finished experiment submitted again"

"$cli" experiment status "$work/cluster" > "$work/status.out" || fail "status exit code $?"
for i in 2 3 4; do
  grep -q $'\tdone\tslurm '"${job}_$i COMPLETED$" "$work/status.out" || fail "status of run $i: $(cat "$work/status.out")"
done
grep -q $'^c1-r1\t3/3\tdone\tslurm '"${again}_1 COMPLETED$" "$work/status.out" || fail "status of run 1: $(cat "$work/status.out")"

wait "$local_run" || { cat "$work/local.out"; fail "the local experiment run failed"; }
local_run=""
# the cluster's runs hold the same bytes as those made here, and so does the summary
diff -r --exclude=slurm --exclude=provenance.tsv "$work/cluster" "$work/local" || fail "cluster and local runs differ"
# the tasks on the nodes recorded their start and end beside the submits
for event in submit start end; do
  grep -q $'\t'"$event"$'\t' "$work/cluster/provenance.tsv" || fail "no $event row in the provenance record"
done
"$cli" experiment summary "$work/cluster" > "$work/cluster.tsv"
"$cli" experiment summary "$work/local" > "$work/local.tsv"
[ "$(wc -l < "$work/cluster.tsv")" = 7 ] || fail "summary of 2 conditions x 3 generations"
cmp "$work/cluster.tsv" "$work/local.tsv" || fail "cluster and local summaries differ"
echo "slurm_cluster: all passed"
