#!/bin/bash
# An experiment of 8 runs (4 Matrix, 4 Lsys) x 5 generations run by `experiment run` with
# its default jobs, against the same 8 runs one after another, each with every core: wall
# times and their ratio (one after another / experiment), per round; the runs' files of
# both ways must be the same.
# Usage: bench/experiment.sh [BUILD_DIR] [ROUNDS] (default "build", 2)
set -euo pipefail
build="${1:-build}"
rounds="${2:-2}"
cli="$(realpath "$build/cli/ravlox-cli")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')," \
  "load $(cut -d' ' -f1 /proc/loadavg)"
cat > "$work/bench.ini" <<'INI'
[Experiment]
Name=bench
Generations=5
Replicates=4
Seed=11
[Settings]
InitialPopulationNetworkConnectivity=AllRandom
[Vary]
GeneticAlphabetType=Matrix, Lsys
INI
"$cli" experiment create "$work/bench.ini" "$work/pristine" > /dev/null
now() { date +%s.%N; }
for round in $(seq 1 "$rounds"); do
  rm -rf "$work/pool" "$work/serial"
  cp -a "$work/pristine" "$work/pool"
  cp -a "$work/pristine" "$work/serial"
  start="$(now)"
  "$cli" experiment run "$work/pool" > "$work/pool.log"
  pool="$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')"
  start="$(now)"
  for i in $(seq 1 8); do "$cli" experiment task "$work/serial" "$i" > /dev/null; done
  serial="$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')"
  diff -r -q "$work/pool" "$work/serial" > /dev/null || { echo "the runs differ"; exit 1; }
  echo "round $round: experiment $pool s ($(sed -n 's/.*; \([0-9]*\) at a time\./\1/p' "$work/pool.log") at a time)," \
    "one after another $serial s, ratio $(awk -v a="$serial" -v b="$pool" 'BEGIN { printf "%.2f", a / b }')"
done
