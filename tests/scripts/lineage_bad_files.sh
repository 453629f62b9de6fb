#!/bin/bash
# `ravlox-cli lineage` on lineage files with rows it must refuse (generations below 1, above
# the population file's PopulationGeneration, at the ends of the integers, animat numbers
# out of range): exit 1 with a message naming the file and the line, never a crash or a
# huge allocation. Generations far apart that the population allows are read in memory
# bounded by the rows.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C
mkdir "$work/pop"
"$cli" new --name pop --file "$work/pop/pop" --seed 4 > /dev/null
"$cli" run "$work/pop/pop.npf" --generations 1 --seed 4 --threads 2 > /dev/null
lineage="$work/pop/pop.lineage.tsv"
cp "$lineage" "$work/good.tsv"
header="$(head -1 "$work/good.tsv" | tr -d '\r')"
good="$(sed -n 2p "$work/good.tsv" | tr -d '\r')"

row() {  # name, expected exit, what stdout or stderr holds, PopulationGeneration, line 3
  local name="$1" want="$2" holds="$3" newest="$4" bad="$5"
  printf '%s\r\n%s\r\n%s\r\n' "$header" "$good" "$bad" > "$lineage"
  sed -i "s/^PopulationGeneration=.*/PopulationGeneration=$newest\r/" "$work/pop/pop.npf"
  local rc=0
  timeout 120 "$cli" lineage "$work/pop/pop.npf" --animat 1 > "$work/out" 2> "$work/err" || rc=$?
  local problem=""
  [ "$rc" = "$want" ] || problem="exit $rc, not $want"
  grep -qF "$holds" "$work/out" "$work/err" || problem="$problem; no \"$holds\""
  if [ "$want" = 1 ]; then
    grep -qF "pop.lineage.tsv\": line 3 " "$work/err" || problem="$problem; no file and line"
  fi
  ! grep -qE "runtime error|AddressSanitizer|Sanitizer" "$work/err" || problem="$problem; a sanitizer report"
  if [ -z "$problem" ]; then ok "$name"; else bad "$name" "$problem: $(head -c 300 "$work/err")"; fi
}

tab=$'\t'
cross() { echo "$1${tab}$2${tab}cross${tab}$3${tab}$4${tab}5${tab}6${tab}7${tab}8"; }
row "the smallest generation" 1 "has generation -2147483648" 1 "$(cross -2147483648 1 1 2)"
row "the largest generation" 1 "has generation 2147483647" 1 "$(cross 2147483647 1 1 2)"
row "a generation past the integers" 1 "is not a lineage row" 1 "$(cross 2147483648 1 1 2)"
row "generation 0" 1 "has generation 0" 1 "$(cross 0 1 1 2)"
row "a negative generation" 1 "has generation -2" 1 "$(cross -2 1 1 2)"
row "a generation not bred yet" 1 "has generation 2, not one of 1..1" 1 "$(cross 2 1 1 2)"
row "a sparse generation not bred yet" 1 "has generation 100000000" 1 "$(cross 100000000 1 1 2)"
row "a child past 240" 1 "is not a lineage row" 1 "$(cross 1 241 1 2)"
row "a huge child number" 1 "is not a lineage row" 1 "$(cross 1 99999999999 1 2)"
row "a negative parent" 1 "is not a lineage row" 1 "$(cross 1 1 -5 2)"
row "a second parent past the integers" 1 "is not a lineage row" 1 "$(cross 1 1 1 2147483648)"
# generations 1 and 10^8 of a population that has bred so far: two rows, not 10^8 generations
row "generations 1 and 100000000, allowed" 0 "100000000${tab}1" 100000000 "$(cross 100000000 1 1 2)"

tally
