#!/bin/bash
# The experiment file of the README, taken from it as it stands: `experiment create` lays
# out its runs; then the same file with one generation and one replicate is created and
# run to its end.
source "$(dirname "$0")/lib.sh"
readme="$here/../../README.md"

# the first ini block after the heading "## Experiments"
awk '/^## Experiments$/ { in_part = 1 } in_part && /^```ini$/ { on = 1; next }
     on && /^```$/ { exit } on { print }' "$readme" > "$work/worlds.ini"
grep -q '^\[Experiment\]' "$work/worlds.ini" || fail "no experiment file in the README"
grep -q ';' "$work/worlds.ini" || fail "the README's example has lost its comments"

"$cli" experiment create "$work/worlds.ini" "$work/runs" > "$work/create.log" 2>&1 \
  || fail "create: $(cat "$work/create.log")"
[ "$(tail -n +2 "$work/runs/manifest.tsv" | wc -l)" = 6 ] || fail "not 2 conditions x 3 replicates"
[ "$(tr -d '\r' < "$work/runs/manifest.tsv" | cut -f2,6 | tail -1)" = "$(printf 'c2-r3\tMaze1')" ] \
  || fail "the last run is not Maze1: $(tail -1 "$work/runs/manifest.tsv")"
grep -q $'^GeneticAlphabetType=Lsys\r$' "$work/runs/c1-r1/settings.ini" || fail "settings of c1-r1"
"$cli" experiment status "$work/runs" | grep -q '^c1-r1'$'\t''0/8$' || fail "status of the made runs"

# a short run of the same file
sed -e 's/^Generations=8 /Generations=1 /' -e 's/^Replicates=3/Replicates=1/' "$work/worlds.ini" \
  > "$work/short.ini"
grep -q '^Generations=1 .*;' "$work/short.ini" || fail "could not shorten the README's example"
"$cli" experiment create "$work/short.ini" "$work/short" > "$work/create.log" 2>&1 \
  || fail "create the short one: $(cat "$work/create.log")"
"$cli" experiment run "$work/short" --jobs 2 --threads 1 > "$work/run.log" 2>&1 \
  || fail "run: $(tail -3 "$work/run.log")"
grep -qx '2 of 2 runs at generation 1\.' "$work/run.log" || fail "run summary: $(tail -2 "$work/run.log")"
"$cli" experiment summary "$work/short" > "$work/summary.tsv" || fail "summary"
[ "$(wc -l < "$work/summary.tsv")" = 3 ] || fail "summary: $(cat "$work/summary.tsv")"
# the provenance record: create, then each task's start and end, nothing for a create
# that changes nothing
"$cli" experiment create "$work/short.ini" "$work/short" > /dev/null || fail "create again"
prov="$work/short/provenance.tsv"
[ "$(head -1 "$prov" | tr -d '\r')" = "$(printf 'time\thost\tversion\tcommit\tevent\trun\texit\tgenerations\tthreads\tcommand')" ] \
  || fail "provenance header: $(head -1 "$prov")"
[ "$(tail -n +2 "$prov" | cut -f5 | sort | tr '\n' ' ')" = "create end end start start " ] \
  || fail "provenance events: $(cut -f5 "$prov" | tr '\n' ' ')"
version="$("$cli" --version | cut -d' ' -f2)"
awk -F'\t' -v host="$(hostname)" -v version="$version" 'NR > 1 {
    sub(/\r$/, "")
    if (length($1) != 20 || $1 !~ /^[0-9][0-9-]*T[0-9:]*Z$/ || $2 != host || $3 != version) exit 1
    if ($5 == "end" && ($7 != 0 || $8 != 1 || $9 != 1)) exit 1
    if ($5 == "start" && ($8 != 0 || $10 !~ /experiment task .*short [12] --threads 1$/)) exit 1
    if ($5 == "create" && $10 !~ /experiment create .*short\.ini .*short$/) exit 1
  }' "$prov" || fail "provenance rows: $(cat "$prov")"
echo "readme_experiment: created and ran"
