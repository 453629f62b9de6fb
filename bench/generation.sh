#!/bin/bash
# A whole generation through ravlox-cli on fixed-seed populations of both alphabets, on one
# thread and on every core: wall times per phase, speedup and efficiency (speedup / cores).
# Then the evaluation of an evolved population (longer lives), and the benchmark programs
# with the brain step measured on an evolved Matrix population's networks.
# Usage: bench/generation.sh [BUILD_DIR] (a build with -DRAVLOX_BENCH=ON; default "build")
set -euo pipefail
build="${1:-build}"
cli="$build/cli/ravlox-cli"
evolve="${EVOLVE_GENERATIONS:-12}"
[ -x "$cli" ] || { echo "no $cli; build with -DRAVLOX_BENCH=ON first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cores="$(nproc)"
echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

new_population() {  # folder alphabet
  mkdir -p "$1"
  "$cli" new --name pop --file "$1/pop" --seed 7 --set GeneticAlphabetType="$2" \
    --set InitialPopulationNetworkConnectivity=AllRandom > /dev/null
}

# One generation of a copy of the population in $1 with $2 threads; phase times, then the
# whole process's wall time as "process", into $3.
time_generation() {
  local run="$work/run"
  rm -rf "$run" && cp -r "$1" "$run"
  local start end
  start="$(date +%s.%N)"
  "$cli" run "$run/pop.npf" --generations 1 --seed 7 --threads "$2" --timing \
    > /dev/null 2> "$3"
  end="$(date +%s.%N)"
  echo "process $(echo "$end - $start" | bc) s" >> "$3"
}

compare() {  # title population-folder
  echo
  echo "$1"
  time_generation "$2" 1 "$work/one"
  time_generation "$2" "$cores" "$work/all"
  paste -d' ' "$work/one" "$work/all" | awk -v cores="$cores" '
    BEGIN { printf "  %-11s %9s %9s %8s %10s\n", "phase", "1 thread", cores " cores", "speedup", "efficiency" }
    { s = ($5 > 0) ? $2 / $5 : 0
      printf "  %-11s %8.3fs %8.3fs %7.1fx %10.2f\n", $1, $2, $5, s, s / cores }'
  echo "  (process: the whole ravlox-cli run, with opening the population and start-up)"
}

new_population "$work/matrix" Matrix
new_population "$work/lsys" Lsys
compare "Matrix AllRandom, generation 0 (short lives):" "$work/matrix"
compare "Lsys, generation 0 (short lives):" "$work/lsys"

# evolved populations: lives grow longer once animats find food
cp -r "$work/lsys" "$work/lsys-evolved"
"$cli" run "$work/lsys-evolved/pop.npf" --generations "$evolve" --seed 7 > /dev/null
compare "Lsys after $evolve generations:" "$work/lsys-evolved"
cp -r "$work/matrix" "$work/matrix-evolved"
"$cli" run "$work/matrix-evolved/pop.npf" --generations 3 --seed 7 > /dev/null

# recorded lives of generation 0 and of an evolved Lsys population
echo
bench/evolved_lsys.sh "$build" "$work/lsys-60" "${LSYS_GENERATIONS:-60}"
for population in "$work/lsys/pop.npf" "$work/matrix/pop.npf" "$work/lsys-60/pop.npf"; do
  RAVLOX_BENCH_POPULATION="$population" "$build/bench/life_step_bench" \
    --benchmark_counters_tabular=true 2>/dev/null | grep -E 'Benchmark|BM_'
done
compare "Lsys after ${LSYS_GENERATIONS:-60} generations:" "$work/lsys-60"

echo
RAVLOX_BENCH_POPULATION="$work/matrix-evolved/pop.npf" "$build/bench/brain_step_bench" \
  --benchmark_counters_tabular=true 2>/dev/null | grep -E 'Benchmark|BM_'
"$build/bench/brain_bench" --benchmark_filter='Ratio' --benchmark_counters_tabular=true \
  2>/dev/null | grep -E 'Benchmark|BM_'
"$build/bench/genetics_bench" --benchmark_filter='Breed' --benchmark_counters_tabular=true \
  2>/dev/null | grep -E 'Benchmark|BM_'
