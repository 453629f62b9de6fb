#!/bin/bash
# An experiment of 2 x 2 conditions x 3 replicates of Lsys brains (the quicker to grow and run),
# 3 generations (2 replicates of 1 generation under the sanitizers): its table against the
# runs' scores and statistics files, its comparison against SciPy, a run's statistics file
# against one made without the scores, the best animat by name, and the refusals.
source "$(dirname "$0")/lib.sh"
ex="$work/ex"
generations=3 replicates=3
if sanitized; then generations=1 replicates=2; fi

cat > "$work/exp.ini" <<INI
[Experiment]
Name=alphabets
Generations=$generations
Replicates=$replicates
Seed=11
[Settings]
GeneticAlphabetType=Lsys
[Vary]
WorldType=Maze1, RoundedBarriers1
UseStandardGeneticAlgorithm=1, 0
INI
"$cli" experiment create "$work/exp.ini" "$ex" > /dev/null || fail "create"
"$cli" experiment run "$ex" > "$work/run.log" 2>&1 || fail "run: $(tail -3 "$work/run.log")"

"$cli" experiment table "$ex" --out "$work/table.tsv" || fail "table"
"$cli" experiment summary "$ex" --out "$work/summary.tsv" || fail "summary"
/usr/bin/python3 "$here/experiment_summary.py" "$ex" "$work/table.tsv" "$work/summary.tsv" \
  || fail "table or summary differs from the computation"
[ "$(wc -l < "$work/table.tsv")" = $((4 * replicates * generations + 1)) ] || fail "table rows: $(wc -l < "$work/table.tsv")"

"$cli" experiment compare "$ex" --out "$work/compare.tsv" || fail "compare"
/usr/bin/python3 "$here/experiment_compare_check.py" "$work/table.tsv" "$work/compare.tsv" max_food $((generations - 1)) \
  || fail "compare differs from SciPy"
[ "$(cut -f1 "$work/compare.tsv" | tail -n +2 | sort | uniq -c | awk '{ printf "%s %s,", $1, $2 }')" = \
  "1 interaction,6 pair,4 simple," ] || fail "compare rows: $(cut -f1 "$work/compare.tsv")"
"$cli" experiment compare "$ex" --measure mean_food --generation 0 > "$work/compare0.tsv" || fail "compare generation 0"
/usr/bin/python3 "$here/experiment_compare_check.py" "$work/table.tsv" "$work/compare0.tsv" mean_food 0 \
  || fail "compare of mean food at generation 0 differs from SciPy"
! grep -qi nan "$work/compare.tsv" "$work/compare0.tsv" || fail "a NaN in compare"

# the scores change nothing of the statistics file
ref="$work/ref"
mkdir -p "$ref"
seed="$(tr -d '\r' < "$ex/manifest.tsv" | awk -F'\t' '$2 == "c1-r1" { print $5 }')"
"$cli" new --name c1-r1 --file "$ref/c1-r1" --seed "$seed" --options "$ex/c1-r1/settings.ini" > /dev/null \
  || fail "new"
"$cli" run "$ref/c1-r1.npf" --generations "$generations" --seed "$seed" --options "$ex/c1-r1/settings.ini" > /dev/null \
  || fail "run alone"
cmp "$ex/c1-r1/c1-r1.dat" "$ref/c1-r1.dat" || fail "the statistics file differs from a run without scores"

# the best animat by name: replay, brain and lineage name the same one, of the last
# evaluated generation, whose food is the highest of that generation's scores
pop="$ex/c2-r1/c2-r1.npf"
last=$((generations - 1))
want="$(awk -F'\t' -v g="$last" 'NR > 1 && $1 == g && (best == "" || $3 > food) { food = $3; best = $2 }
  END { printf "generation %d, animat %d (best, food %d)", g, best, food }' "$ex/c2-r1/c2-r1.scores.tsv")"
"$cli" replay "$pop" --animat best > "$work/replay.txt" 2> "$work/replay.err" || fail "replay --animat best"
"$cli" brain "$pop" --animat best > "$work/brain.txt" 2> "$work/brain.err" || fail "brain --animat best"
"$cli" lineage "$pop" --animat best > "$work/lineage.txt" 2> "$work/lineage.err" || fail "lineage --animat best"
for command in replay brain lineage; do
  [ "$(cat "$work/$command.err")" = "$want" ] || fail "$command names $(cat "$work/$command.err"), not $want"
done
best="$(echo "$want" | sed 's/.*animat \([0-9]*\).*/\1/')"
"$cli" replay "$pop" --animat "$best" 2> /dev/null | cmp -s - "$work/replay.txt" || fail "replay of the best by number"
"$cli" brain "$pop" --animat "$best" 2> "$work/err" | cmp -s - "$work/brain.txt" || fail "brain of the best by number"
[ "$(cat "$work/err")" = "generation $last, animat $best (food $(echo "$want" | sed 's/.*food //; s/)//'))" ] \
  || fail "brain by number says $(cat "$work/err")"
[ "$(tail -1 "$work/replay.txt" | cut -d' ' -f5)" = "$(echo "$want" | sed 's/.*food //; s/)//')" ] \
  || fail "the replayed best does not eat its food"
[ "$(sed -n 2p "$work/lineage.txt" | cut -f1,2)" = "$(printf '%s\t%s' "$last" "$best")" ] || fail "lineage of the best"
"$cli" lineage "$pop" --animat best --generation 0 > /dev/null 2> "$work/err" || fail "lineage of generation 0's best"
[ "$(cat "$work/err")" = "$(awk -F'\t' 'NR > 1 && $1 == 0 && (best == "" || $3 > food) { food = $3; best = $2 }
  END { printf "generation 0, animat %d (best, food %d)", best, food }' "$ex/c2-r1/c2-r1.scores.tsv")" ] \
  || fail "lineage names $(cat "$work/err") as generation 0's best"
# before any evaluation: no best; brain grows the current generation and says so
"$cli" new --name fresh --file "$work/fresh" --seed 3 > /dev/null || fail "new"
check_best_refused() {
  local rc=0
  "$cli" "$1" "$work/fresh.npf" --animat best > /dev/null 2> "$work/err" || rc=$?
  [ "$rc" = 1 ] && grep -q "$2" "$work/err" || fail "$1 --animat best before any evaluation: exit $rc, $(cat "$work/err")"
}
check_best_refused replay "Nothing to replay"
check_best_refused brain "Nothing to replay"
check_best_refused lineage "has not bred yet"
"$cli" brain "$work/fresh.npf" --animat 3 > /dev/null 2> "$work/err" || fail "brain before any evaluation"
[ "$(cat "$work/err")" = "generation 0, animat 3 (not yet evaluated)" ] || fail "brain says $(cat "$work/err")"

# refusals: the message names what was wrong
check() {  # expected-exit pattern command...
  local want="$1" pattern="$2" rc=0
  shift 2
  "$cli" "$@" > /dev/null 2> "$work/err" || rc=$?
  [ "$rc" = "$want" ] && grep -q -- "$pattern" "$work/err" || fail "$*: exit $rc, $(cat "$work/err")"
}
check 2 "--measure max food is no measure" experiment compare "$ex" --measure "max food"
check 1 "has completed generation $generations" experiment compare "$ex" --generation "$generations"
check 1 "holds no experiment" experiment compare "$work/none"
check 2 "--animat" replay "$pop" --animat worst
check 2 "--animat" brain "$pop" --animat 0
check 2 "--animat" lineage "$pop" --animat 241
echo "experiment_compare: passed in $SECONDS s"
