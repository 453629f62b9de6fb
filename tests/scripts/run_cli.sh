#!/bin/bash
# New Run and two generations of each alphabet through ravlox-cli (one under the
# sanitizers): file layouts, and the same seed giving the same files.
source "$(dirname "$0")/lib.sh"
generations=2
if sanitized; then generations=1; fi

run_population() {  # folder alphabet [run options]
  local dir="$1" alphabet="$2"
  shift 2
  mkdir -p "$dir"
  "$cli" new --name pop --file "$dir/pop" --seed 11 --set GeneticAlphabetType="$alphabet" \
    --set WorldType=Pac-man1 > "$dir/new.log"
  "$cli" run "$dir/pop.npf" --generations "$generations" --seed 11 --scores "$dir/scores.tsv" "$@" \
    > "$dir/run.log"
}

check_layout() {  # folder alphabet genotype-lines
  local dir="$1" alphabet="$2" lines="$3"
  local npf="$dir/pop.npf"
  [ "$(head -4 "$npf" | tr -d '\r')" = "$(printf '[Main]\nPopulationName=pop\nPopulationGeneration=%s\nGeneticAlphabetType=%s' "$generations" "$alphabet")" ] \
    || fail "$alphabet: [Main] lines"
  [ "$(sed -n 5p "$npf" | tr -d '\r')" = "[Herbivore 1]" ] || fail "$alphabet: empty line after [Main]"
  [ "$(grep -c '^\[Herbivore [0-9]*\]' "$npf")" = 240 ] || fail "$alphabet: 240 sections"
  grep -o '^\[Herbivore [0-9]*\]' "$npf" | awk '{ n = substr($2, 1, length($2) - 1); if (n != NR) exit 1 }' \
    || fail "$alphabet: sections in order"
  [ "$(grep -c $'\r$' "$npf")" = "$(wc -l < "$npf")" ] || fail "$alphabet: CR LF line ends"
  for n in 1 77 240; do
    local g="$dir/_temp/popcg4h$n.ncf"
    [ "$(wc -l < "$g")" = "$lines" ] || fail "$alphabet: genotype file $n has $(wc -l < "$g") lines"
  done
  [ ! -e "$dir/_temp/popcg4h1.tncf" ] || fail "$alphabet: next genotype files left behind"
  local dat="$dir/pop.dat"
  [ "$(wc -l < "$dat")" = $((generations + 1)) ] || fail "$alphabet: statistics rows"
  [ "$(head -1 "$dat" | tr -d '\r')" = "$(printf 'generation\tmax food ct\tavg food ct\tmax bump ct\tavg bump ct')" ] \
    || fail "$alphabet: long header"
  awk -F'\t' 'NR > 1 { if (NF != 5 || $1 != NR - 2) exit 1 }' "$dat" || fail "$alphabet: rows from 0 on"
  [ "$(wc -l < "$dir/scores.tsv")" = $((240 * generations + 1)) ] || fail "$alphabet: scores lines"
  [ "$(head -1 "$dir/scores.tsv" | tr -d '\r')" = "$(printf 'generation\tanimat\tfood\tbumps')" ] \
    || fail "$alphabet: scores header"
}

same_files() {  # folder1 folder2
  for f in pop.npf pop.dat scores.tsv _temp/popcg4h1.ncf _temp/popcg4h240.ncf \
    _temp/mknet1.tmp _temp/mknet2.tmp _temp/mknet3.tmp _temp/mknet4.tmp; do
    [ ! -e "$1/$f" ] && [ ! -e "$2/$f" ] && continue
    cmp -s "$1/$f" "$2/$f" || fail "$f differs between two runs with the same seed"
  done
}

run_population "$work/lsys1" Lsys
check_layout "$work/lsys1" Lsys 50
# the same seed on one thread and on several
run_population "$work/lsys2" Lsys --threads 1
same_files "$work/lsys1" "$work/lsys2"

run_population "$work/matrix1" Matrix
check_layout "$work/matrix1" Matrix 65572
run_population "$work/matrix2" Matrix --threads 3
same_files "$work/matrix1" "$work/matrix2"

# an empty name and a bad option
if "$cli" new --name "" --file "$work/x" 2>/dev/null; then fail "empty name accepted"; fi
set +e
"$cli" run --bogus 2> "$work/err"; rc=$?
set -e
[ "$rc" = 2 ] || fail "bad option exit code $rc"
[ "$(wc -l < "$work/err")" = 1 ] || fail "usage is not one line"
echo "run_cli: all passed"
