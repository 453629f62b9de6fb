#!/bin/bash
# The README's paired figures of this build against an older one, taken in turn (A B A B) so
# that a drift of the machine's speed falls on both: for each figure the median of each
# build with its range, and the median of the ratios old / new of the pairs with their range.
#   lsys50, lsys60  evolved Lsys populations (generations 50 and 60 of bench/evolved_lsys.sh,
#                   seeds 5 and 7), one generation on all cores: world plus evaluation
#   matrix          Matrix AllRandom generation 0 on tmpfs, all cores: the whole process
#                   (run --generations 1) and its breeding
#   disk20          20 Lsys generations on disk, all cores: the whole process, and the share
#                   of the rotation in the phases
#   peak            peak memory (kB) of the matrix and lsys60 processes
# Usage: bench/paired.sh OLD_BUILD [NEW_BUILD] (default build); PAIRS=5, DISK=/var/tmp and
# SHM=/dev/shm choose the pairs and the folders. The populations are made by NEW_BUILD and
# kept in $DISK/ravlox-paired-populations for the next call.
set -euo pipefail
old="$1"
new="${2:-build}"
pairs="${PAIRS:-5}"
disk="${DISK:-/var/tmp}"
shm="${SHM:-/dev/shm}"
here="$(cd "$(dirname "$0")" && pwd)"
for b in "$old" "$new"; do
  [ -x "$b/cli/ravlox-cli" ] || { echo "no $b/cli/ravlox-cli" >&2; exit 1; }
done
old="$(realpath "$old")"
new="$(realpath "$new")"
populations="$disk/ravlox-paired-populations"
work="$(mktemp -d "$disk/ravlox-paired.XXXXXX")"
fast="$(mktemp -d "$shm/ravlox-paired.XXXXXX")"
trap 'rm -rf "$work" "$fast"' EXIT
export XDG_CONFIG_HOME="$work/config"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); old $old, new $new, $pairs pairs"

# the populations, made once
mkdir -p "$populations"
[ -e "$populations/lsys50" ] || bash "$here/evolved_lsys.sh" "$new" "$populations/lsys50" 50 5
[ -e "$populations/lsys60" ] || bash "$here/evolved_lsys.sh" "$new" "$populations/lsys60" 60 7
for alphabet in Matrix Lsys; do
  [ -e "$populations/$alphabet" ] || {
    mkdir -p "$populations/$alphabet"
    "$new/cli/ravlox-cli" new --name pop --file "$populations/$alphabet/pop" --seed 7 \
      --set GeneticAlphabetType="$alphabet" --set InitialPopulationNetworkConnectivity=AllRandom \
      > /dev/null
  }
done

# One run of build $1 on a fresh copy of population $2 in folder $3, $4 generations; prints
# "process S peak K world S evaluation S report S breeding S rotation S" (phases summed).
measure() {  # build population folder generations
  local run="$3/run"
  rm -rf "$run" && cp -r "$2" "$run"
  local start end
  start="$(date +%s.%N)"
  /usr/bin/time -f "peak %M" -o "$3/time" "$1/cli/ravlox-cli" run "$run/pop.npf" \
    --generations "$4" --seed 7 --timing > /dev/null 2> "$3/timing"
  end="$(date +%s.%N)"
  awk -v s="$start" -v e="$end" '
    $1 == "peak" { peak = $2 }
    $3 == "s" { t[$1] += $2 }
    END { printf "process %.4f peak %d world %.4f evaluation %.4f report %.4f breeding %.4f rotation %.4f\n",
            e - s, peak, t["world"], t["evaluation"], t["report"], t["breeding"], t["rotation"] }' \
    "$3/time" "$3/timing"
}

# The figure named by an awk expression over the fields of measure's line.
figure() {  # line expression
  echo "$1" | awk '{ for (i = 1; i < NF; i += 2) v[$i] = $(i + 1)
    world = v["world"]; evaluation = v["evaluation"]; report = v["report"]
    breeding = v["breeding"]; rotation = v["rotation"]; process = v["process"]; peak = v["peak"]
    phases = world + evaluation + report + breeding + rotation
    print '"$2"' }'
}

# median and range of the numbers on stdin
summary() {
  sort -g | awk '{ x[NR] = $1 } END {
    m = (NR % 2) ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2
    f = (m >= 1000) ? "%.0f [%.0f-%.0f]" : "%.4g [%.4g-%.4g]"
    printf f, m, x[1], x[NR] }'
}

report() {  # title expression unit
  local a b
  a="$(for k in $(seq 1 "$pairs"); do figure "$(sed -n "${k}p" "$work/old")" "$2"; done)"
  b="$(for k in $(seq 1 "$pairs"); do figure "$(sed -n "${k}p" "$work/new")" "$2"; done)"
  printf "  %-34s old %s %s  new %s %s  ratio old/new %s\n" "$1" "$(echo "$a" | summary)" "$3" \
    "$(echo "$b" | summary)" "$3" \
    "$(paste <(echo "$a") <(echo "$b") | awk '{ print ($2 > 0) ? $1 / $2 : 0 }' | summary)"
}

paired() {  # population folder generations
  : > "$work/old"
  : > "$work/new"
  for k in $(seq 1 "$pairs"); do
    measure "$old" "$1" "$2" "$3" >> "$work/old"
    measure "$new" "$1" "$2" "$3" >> "$work/new"
  done
}

for evolved in lsys50 lsys60; do
  paired "$populations/$evolved" "$work" 1
  echo "$evolved, one generation, all cores:"
  report "world + evaluation" "world + evaluation" s
  [ "$evolved" = lsys60 ] && report "peak memory (Lsys)" "peak" kB
done
paired "$populations/Matrix" "$fast" 1
echo "matrix AllRandom, generation 0 on tmpfs, all cores:"
report "whole process" "process" s
report "breeding" "breeding" s
report "peak memory (Matrix)" "peak" kB
paired "$populations/Lsys" "$work" 20
echo "disk20: 20 Lsys generations on disk, all cores:"
report "whole process" "process" s
report "rotation's share of the phases" "rotation / phases" ""
