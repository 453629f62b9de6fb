#!/bin/bash
# An experiment through ravlox-cli: 2 conditions (standard and elitist breeding) x 2
# replicates x 3 generations of Lsys populations, created, run 2 at a time, its parent
# killed alone (its children must end with it), then its process group killed, then run
# to the end. The runs' files must equal those of the same runs made one by one with
# new/run and the manifest's seeds (not under the sanitizers); the summary must equal one
# computed from the statistics files; the lineage files must name the parents the ranks
# give.
source "$(dirname "$0")/lib.sh"
ex="$work/ex"

cat > "$work/exp.ini" <<'INI'
; two breeding schemes on L-system brains
[Experiment]
Name=schemes
Generations=3
Replicates=2
Seed=5

[Settings]
GeneticAlphabetType=Lsys
WorldType=Pac-man1

[Vary]
UseStandardGeneticAlgorithm=1, 0
INI

"$cli" experiment create "$work/exp.ini" "$ex" > "$work/create.log" || fail "create"
[ "$(tr -d '\r' < "$ex/manifest.tsv" | head -1)" = "$(printf 'run\tfolder\tcondition\treplicate\tseed\tUseStandardGeneticAlgorithm')" ] \
  || fail "manifest header"
[ "$(tr -d '\r' < "$ex/manifest.tsv" | cut -f2,3,4,6 | tail -4 | tr '\n' ' ')" = \
  "$(printf 'c1-r1\t1\t1\t1 c1-r2\t1\t2\t1 c2-r1\t2\t1\t0 c2-r2\t2\t2\t0 ')" ] || fail "manifest runs"
[ "$(tr -d '\r' < "$ex/manifest.tsv" | cut -f5 | tail -4 | sort -u | wc -l)" = 4 ] || fail "seeds differ"
grep -q $'^UseStandardGeneticAlgorithm=0\r$' "$ex/c2-r1/settings.ini" || fail "settings of condition 2"
[ "$(grep -c = "$ex/c2-r1/settings.ini")" = 19 ] || fail "every stored setting in settings.ini"
cmp -s "$work/exp.ini" "$ex/experiment.ini" || fail "copy of the experiment file"

sums() { (cd "$ex" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
sums > "$work/before"
"$cli" experiment create "$work/exp.ini" "$ex" > "$work/again.log" || fail "create again"
grep -q "already holds this experiment; nothing changed" "$work/again.log" || fail "create again says so"
sums | cmp -s - "$work/before" || fail "create again changed files"
sed 's/^Seed=5/Seed=6/' "$work/exp.ini" > "$work/other.ini"
if "$cli" experiment create "$work/other.ini" "$ex" 2> "$work/other.err"; then fail "another experiment into the folder"; fi
grep -q "holds another experiment" "$work/other.err" || fail "message for another experiment: $(cat "$work/other.err")"
sums | cmp -s - "$work/before" || fail "the refused create changed files"

# some run has completed n generations
reached() {  # n
  local f
  for f in "$ex"/c*/c*.npf; do
    [ "$(sed -n 3p "$f" | tr -d '\r')" = "PopulationGeneration=$1" ] && return 0
  done
  return 1
}
wait_for_generations() { wait_until 300 reached "$1" || fail "no run reached generation $1"; }
tasks_left() { pgrep -f "experiment task $ex" | wc -l; }

setsid "$cli" experiment run "$ex" --jobs 2 > "$work/run1.log" 2>&1 &
parent=$!
wait_for_generations 1
[ "$(tasks_left)" = 2 ] || fail "$(tasks_left) tasks run beside each other, not 2"
tasks=$(pgrep -f "experiment task $ex")
kill -KILL "$parent"
wait "$parent" 2> /dev/null || true
# shellcheck disable=SC2086
wait_until 5 ended $tasks || fail "the tasks outlived their parent"

setsid "$cli" experiment run "$ex" --jobs 2 > "$work/run2.log" 2>&1 &
group=$!
wait_for_generations 2
tasks=$(pgrep -f "experiment task $ex")
kill -KILL -- "-$group"
wait "$group" 2> /dev/null || true
# a task in a disk write may take a while to see its SIGKILL
# shellcheck disable=SC2086
wait_until 30 ended $tasks || fail "the killed tasks did not end"
"$cli" experiment status "$ex" > "$work/status1.log"
grep -q "of 4 runs done" "$work/status1.log" || fail "status: $(cat "$work/status1.log")"
grep -q "^c1-r1"$'\t'"[0-3]/3" "$work/status1.log" || fail "status line of a run"

"$cli" experiment run "$ex" --jobs 2 > "$work/run3.log" 2>&1 || fail "the last run: $(tail -5 "$work/run3.log")"
grep -q "^4 of 4 runs at generation 3\.$" "$work/run3.log" || fail "run summary: $(tail -3 "$work/run3.log")"
"$cli" experiment status "$ex" | grep -q "^4 of 4 runs done$" || fail "status at the end"

# the same runs one by one; not under the sanitizers, where new and run are checked by
# tests of their own, and the equality of the files is this pass's
if ! sanitized; then
  tail -n +2 "$ex/manifest.tsv" | tr -d '\r' | while IFS=$'\t' read -r _ name _ _ seed _; do
    ref="$work/ref/$name"
    mkdir -p "$ref"
    "$cli" new --name "$name" --file "$ref/$name" --seed "$seed" --options "$ex/$name/settings.ini" \
      > /dev/null || fail "new $name"
    "$cli" run "$ref/$name.npf" --generations 3 --seed "$seed" --options "$ex/$name/settings.ini" \
      --scores "$ref/$name.scores.tsv" > /dev/null || fail "run $name"
    diff -r -x settings.ini "$ex/$name" "$ref" > "$work/diff" \
      || fail "$name differs from the run made alone: $(head -5 "$work/diff")"
  done
fi

# the lineage against the scores, and the line of descent of the best animat
for name in c1-r1 c1-r2 c2-r1 c2-r2; do
  scheme=standard
  [ "${name:0:2}" = c2 ] && scheme=elitist
  python3 "$here/lineage_check.py" "$ex/$name/$name.lineage.tsv" "$ex/$name/$name.scores.tsv" "$scheme" \
    || fail "lineage of $name"
done
best="$(awk 'NR > 1 && $1 == 2 && ($3 > food || best == "") { food = $3; best = $2 } END { print best }' "$ex/c1-r1/c1-r1.scores.tsv")"
"$cli" lineage "$ex/c1-r1/c1-r1.npf" --animat 1 > "$work/descent"
[ "$(head -1 "$work/descent")" = "$(printf 'generation\tanimat\tfood\tbumps')" ] || fail "descent header"
[ "$(wc -l < "$work/descent")" = 5 ] || fail "descent of animat 1 of generation 3: $(cat "$work/descent")"
[ "$(sed -n 3p "$work/descent" | cut -f1,2)" = "$(printf '2\t%s' "$best")" ] \
  || fail "the first parent of child 1 is not the best animat of generation 2"
[ "$(sed -n 3p "$work/descent" | cut -f3)" = "$(awk -v b="$best" '$1 == 2 && $2 == b { print $3 }' "$ex/c1-r1/c1-r1.scores.tsv")" ] \
  || fail "the best animat's food"
"$cli" lineage "$ex/c1-r1/c1-r1.npf" --animat "$best" --generation 2 > "$work/descent2"
[ "$(tail -1 "$work/descent2" | cut -f1)" = 0 ] || fail "the line of descent does not end at generation 0"
"$cli" lineage "$ex/c1-r1/c1-r1.npf" --animat "$best" --generation 2 --format dot --depth 2 > "$work/tree.dot"
head -1 "$work/tree.dot" | grep -q '^digraph' || fail "dot output"
# the first parent's link is solid, in the colour of the child's scheme
[ "$(grep -c -- '-> g2a'"$best"' \[color=' "$work/tree.dot")" = 1 ] || fail "first parent edge in the tree"

# the summary: computed here, the same wherever the experiment lies
"$cli" experiment summary "$ex" --out "$work/summary.tsv" || fail "summary"
"$cli" experiment table "$ex" --out "$work/table.tsv" || fail "table"
/usr/bin/python3 "$here/experiment_summary.py" "$ex" "$work/table.tsv" "$work/summary.tsv" \
  || fail "table or summary differs from the computation"
[ "$(wc -l < "$work/summary.tsv")" = 7 ] || fail "summary rows"
cp -a "$ex" "$work/moved"
"$cli" experiment summary "$work/moved" | cmp -s - "$work/summary.tsv" || fail "summary depends on the folder"
"$cli" experiment table "$work/moved" | cmp -s - "$work/table.tsv" || fail "table depends on the folder"
# a row that cannot be read ends the summary and the table with its file and line
sed -i '5s/\t[0-9]*\r$/\tx\r/' "$work/moved/c1-r2/c1-r2.scores.tsv"
for command in summary table; do
  rc=0
  "$cli" experiment "$command" "$work/moved" > /dev/null 2> "$work/err" || rc=$?
  [ "$rc" = 1 ] && grep -qF 'c1-r2.scores.tsv": line 5 ' "$work/err" \
    || fail "$command of a bad scores row: exit $rc, $(cat "$work/err")"
done

# the band plot, drawn by ravlox-render where the desktop program is built
if [ -x "$(dirname "$cli")/ravlox-render" ]; then
  QT_QPA_PLATFORM=offscreen "$cli" experiment plot "$ex" --png "$work/band.png" --width 400 --height 300 \
    2> /dev/null || fail "band plot"
  [ "$(head -c 8 "$work/band.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "band plot is no PNG"
  # the IHDR's width and height
  [ "$(od -An -tx1 -j16 -N8 "$work/band.png" | tr -d ' \n')" = 000001900000012c ] || fail "band plot is not 400 x 300"
  rc=0
  "$cli" experiment plot "$work/none" --png "$work/none.png" 2> "$work/err" || rc=$?
  [ "$rc" = 1 ] && grep -q "$work/none" "$work/err" || fail "band plot of no experiment: exit $rc, $(cat "$work/err")"
fi

# a run that fails is named with its message; the others go on
cat > "$work/small.ini" <<'INI'
[Experiment]
Name=small
Generations=1
Replicates=2
Seed=1
[Settings]
GeneticAlphabetType=Lsys
INI
"$cli" experiment create "$work/small.ini" "$work/small" > /dev/null || fail "create small"
sed -i "s/^GeneticAlphabetType=Lsys/GeneticAlphabetType=Bad/" "$work/small/c1-r2/c1-r2.npf"
if "$cli" experiment run "$work/small" > "$work/small.log" 2> "$work/small.err"; then
  fail "a failed run gives exit code 0"
fi
grep -q "^c1-r2 failed (exit code 1): .*GeneticAlphabetType" "$work/small.err" \
  || fail "failed run message: $(cat "$work/small.err")"
"$cli" experiment status "$work/small" | grep -q "^c1-r1"$'\t'"1/1" || fail "the other run did not go on"

# a bad experiment file: exit 1, the file and line named, nothing created
printf '[Experiment]\nName=x\nGenerations=0\nReplicates=1\nSeed=1\n' > "$work/bad.ini"
if "$cli" experiment create "$work/bad.ini" "$work/bad" 2> "$work/bad.err"; then fail "bad file accepted"; fi
grep -q "bad.ini.*line 3, key Generations" "$work/bad.err" || fail "bad file message: $(cat "$work/bad.err")"
[ ! -e "$work/bad" ] || fail "a refused experiment left a folder"
echo "experiment_cli: passed in $SECONDS s"
