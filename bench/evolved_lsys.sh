#!/bin/bash
# An evolved Lsys population from a fixed seed, for benchmarks that need long lives.
# Usage: bench/evolved_lsys.sh BUILD_DIR OUT_FOLDER [GENERATIONS] [SEED] (default 60 and 7);
# the population is OUT_FOLDER/pop.npf. The same seed and build give the same population, bit
# for bit.
set -euo pipefail
build="$1"
out="$2"
generations="${3:-60}"
seed="${4:-7}"
cli="$build/cli/ravlox-cli"
[ -x "$cli" ] || { echo "no $cli" >&2; exit 1; }
[ -e "$out" ] && { echo "$out exists; give a new folder" >&2; exit 1; }
mkdir -p "$out/config"
export XDG_CONFIG_HOME="$out/config"
"$cli" new --name pop --file "$out/pop" --seed "$seed" --set GeneticAlphabetType=Lsys \
  --set InitialPopulationNetworkConnectivity=AllRandom > /dev/null
"$cli" run "$out/pop.npf" --generations "$generations" --seed "$seed" > /dev/null
