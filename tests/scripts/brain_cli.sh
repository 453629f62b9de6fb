#!/bin/bash
# ravlox-cli brain: an Lsys brain agrees with an independent expansion; dot output; errors.
source "$(dirname "$0")/lib.sh"
run() { "$cli" brain "$@"; }

mkdir "$work/pop"
python3 "$here/lsys_reference.py" make "$work/pop/check.npf" 11 || fail "cannot make the population"
mkdir "$work/pop/_temp"
files() { (cd "$work/pop" && find . -type f ! -name '*.lock' -print0 | sort -z | xargs -0 md5sum); }
before="$(files)"
for n in 1 3 5; do
  run "$work/pop/check.npf" --animat "$n" > "$work/cli.txt" || fail "animat $n: exit $?"
  python3 "$here/lsys_reference.py" brain "$work/pop/check.npf" "$n" > "$work/ref.txt"
  cmp -s "$work/cli.txt" "$work/ref.txt" || fail "animat $n differs from the reference expansion"
done
[ "$(grep -c '^neuron ' "$work/cli.txt")" -eq 257 ] || fail "not 257 neuron lines"
# no L-system work files: two brain commands at once would mix them under their shared lock
[ "$(files)" = "$before" ] || fail "the population's files changed: $(files | head -c 300)"

# dot takes long over thousands of edges: render a brain of four connections and the biases
grammar='AZZZ\r\nEZZZZZZZZZZZZZZZ\r\nIZZZZZZZZZZZZZZZ\r\nMZZZZZZZZZZZZZZZ\r\nQZZZZZZZZZZZZZZZ\r\nUZZZZZZZZZZZZZZZ\r\npZZZZZZZZZZZZZZZ\r\n'
{
  printf '[Main]\r\nGeneticAlphabetType=Lsys\r\n\r\n[Herbivore 1]\r\n'
  printf "$grammar${grammar/pZZZ/aZZZ}"
  printf -- '-5 100 0 7 '
  for _ in $(seq 60); do printf '1 '; done
  printf '\r\n'
} > "$work/pop/small.npf"
run "$work/pop/small.npf" --animat 1 --format dot > "$work/brain.dot" || fail "dot: exit $?"
head -n 1 "$work/brain.dot" | grep -q '^digraph brain {$' || fail "dot output is no digraph"
[ "$(grep -c -- '->' "$work/brain.dot")" -eq 234 ] || fail "dot output has not 234 edges"
grep -q 'n1 -> n1 .*color=red' "$work/brain.dot" || fail "negative hard weight not red"
grep -q 'n2 -> n1 .*dotted' "$work/brain.dot" || fail "adult connection not dotted"
if command -v dot > /dev/null; then
  dot -Tpng "$work/brain.dot" -o "$work/brain.png" || fail "dot cannot render the output"
fi

expect_error() {  # expected exit code, pattern on stderr, arguments...
  local code="$1" pattern="$2"
  shift 2
  local got=0
  run "$@" > /dev/null 2> "$work/err" || got=$?
  [ "$got" -eq "$code" ] || fail "$*: exit $got, expected $code"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "$*: not one line on stderr"
  grep -q -- "$pattern" "$work/err" || fail "$*: stderr lacks \"$pattern\": $(cat "$work/err")"
}

sed 's/GeneticAlphabetType=Lsys/GeneticAlphabetType=lsys/' "$work/pop/check.npf" > "$work/pop/bad.npf"
expect_error 1 "Error in npf file, bad or missing key value GeneticAlphabetType" "$work/pop/bad.npf" --animat 1
grep -v GeneticAlphabetType "$work/pop/check.npf" > "$work/pop/none.npf"
expect_error 1 "Error in npf file, bad or missing key value GeneticAlphabetType" "$work/pop/none.npf" --animat 1
expect_error 1 "missing.npf" "$work/pop/missing.npf" --animat 1
# a garbled number in animat 2's value table
awk 'BEGIN{n=0} /^\[Herbivore 2\]/{n=1} n==1 && /^-?[0-9]+ /{sub(/^-?[0-9]+ /, "1x ");n=2} {print}' \
  "$work/pop/check.npf" > "$work/pop/garbled.npf"
expect_error 1 "animat 2: \"1x\" is not a decimal integer" "$work/pop/garbled.npf" --animat 3
# a Matrix population whose first section is cut short
printf '[Main]\r\nGeneticAlphabetType=Matrix\r\n\r\n[Herbivore 1]\r\n256\r\n1  5\r\n' > "$work/pop/short.npf"
expect_error 1 "animat 1: input list names neuron 0" "$work/pop/short.npf" --animat 1
expect_error 2 "usage" "$work/pop/check.npf"
expect_error 2 "usage" "$work/pop/check.npf" --animat 241
expect_error 2 "usage" "$work/pop/check.npf" --animat 1 --format png
expect_error 2 "usage" --animat 1
exit 0
