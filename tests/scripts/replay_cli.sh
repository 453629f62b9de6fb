#!/bin/bash
# Replays every animat of the last generation of a two-generation run of each alphabet (one
# under the sanitizers) and compares the last line of each life with the scores the
# evaluation gave.
source "$(dirname "$0")/lib.sh"
generations=2
if sanitized; then generations=1; fi
last=$((generations - 1))

population_sums() {  # folder
  (cd "$1" && stat -c '%n %s %i %y' pop.npf pop.dat _temp/*)
}

check_alphabet() {  # alphabet world
  local alphabet="$1" world="$2" dir="$work/$1"
  mkdir -p "$dir"
  "$cli" new --name pop --file "$dir/pop" --seed 5 --set GeneticAlphabetType="$alphabet" \
    --set WorldType="$world" > /dev/null
  "$cli" replay "$dir/pop.npf" --animat 1 > /dev/null 2> "$dir/err" \
    && fail "$alphabet: a replay before any generation was evaluated"
  grep -q "Nothing to replay" "$dir/err" || fail "$alphabet: message $(cat "$dir/err")"
  "$cli" run "$dir/pop.npf" --generations "$generations" --seed 5 --scores "$dir/scores.tsv" > /dev/null
  local before
  before="$(population_sums "$dir")"

  "$cli" replay "$dir/pop.npf" --animat all > "$dir/all.txt"
  # "N FOOD BUMPS" of the last generation from the scores, and from the replays' last lines
  tr -d '\r' < "$dir/scores.tsv" | awk -F'\t' -v g="$last" '$1 == g { print $2, $3, $4 }' > "$dir/expected"
  awk '/^animat / { if (n) print n, food, bumps; n = $2; next }
       { if ($1 != step + 1 && $1 != 0) bad = 1; step = $1; food = $5; bumps = $6 }
       END { print n, food, bumps; exit bad }' "$dir/all.txt" > "$dir/replayed" \
    || fail "$alphabet: steps out of order"
  [ "$(wc -l < "$dir/expected")" = 240 ] || fail "$alphabet: scores of generation $last"
  cmp -s "$dir/expected" "$dir/replayed" || {
    diff "$dir/expected" "$dir/replayed" | head -5
    fail "$alphabet: replayed scores differ from the evaluation"
  }

  # one animat alone gives the same life as in the pass over all of them
  "$cli" replay "$dir/pop.npf" --animat 37 > "$dir/one.txt"
  awk '/^animat / { on = $2 == 37; next } on' "$dir/all.txt" | cmp -s - "$dir/one.txt" \
    || fail "$alphabet: animat 37 alone differs"
  [ "$(head -1 "$dir/one.txt" | cut -d' ' -f1)" = 0 ] || fail "$alphabet: first line is not step 0"
  awk 'NF != 6 || $4 !~ /^[nesw]$/ { exit 1 }' "$dir/one.txt" || fail "$alphabet: line format"

  # a replay writes nothing of the population
  [ "$before" = "$(population_sums "$dir")" ] \
    || fail "$alphabet: a replay changed the population's files"

  # a record that does not belong to the evaluated population is refused
  sed -i "s/^generation $last/generation 7/" "$dir/_temp/pop.npf.replay"
  "$cli" replay "$dir/pop.npf" --animat 1 > /dev/null 2> "$dir/err" \
    && fail "$alphabet: a record of another generation was replayed"
  grep -q "generation 7" "$dir/err" || fail "$alphabet: message $(cat "$dir/err")"
  rm "$dir/_temp/pop.npf.previous"
  "$cli" replay "$dir/pop.npf" --animat 1 > /dev/null 2> "$dir/err" \
    && fail "$alphabet: replayed without the evaluated population"
  grep -q "pop.npf.previous" "$dir/err" || fail "$alphabet: message $(cat "$dir/err")"
}

check_alphabet Lsys Pac-man1
check_alphabet Matrix RoundedBarriers1
"$cli" replay "$work/Lsys/pop.npf" --animat 241 > /dev/null 2>&1 && fail "animat 241 accepted"
echo "replay: ok"
