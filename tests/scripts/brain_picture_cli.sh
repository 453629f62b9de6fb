#!/bin/bash
# ravlox-cli brain --out: the Brain of Animat window's picture of an evolved population's
# animat, as PNG and SVG, at most K connections drawn and no flatter than 2:1; bad
# options refused before anything is written.
source "$(dirname "$0")/lib.sh"
# what Graphviz's text layout keeps for the life of ravlox-render is no leak of ours
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/../gui/third_party_leaks.supp"

if [ ! -x "$(dirname "$cli")/ravlox-render" ]; then
  echo "brain picture: ravlox-render is not built without the desktop program"
  exit 0
fi

"$cli" new --name e --file "$work/e" --seed 3 --set GeneticAlphabetType=Matrix > /dev/null
"$cli" run "$work/e.npf" --generations 1 --seed 3 --set WorldType=Maze1 > /dev/null 2>&1

"$cli" brain "$work/e.npf" --animat best --out "$work/b.png" 2> "$work/err" || fail "png: $(cat "$work/err")"
grep -q '^generation 0, animat [0-9]* (best, food [0-9]*)$' "$work/err" || fail "no line of the animat: $(cat "$work/err")"
read -r w h < <(od -An -tu1 -j16 -N8 "$work/b.png" |
  awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
[ "$w" -gt 100 ] && [ "$h" -gt 100 ] || fail "a picture of $w x $h"
[ $((w * 1)) -le $((2 * h)) ] && [ "$h" -le $((2 * w)) ] || fail "$w x $h is flatter than 2:1"
[ ! -e "$work/b.png.new" ] || fail "the picture's temporary file stays"

while read -r strongest edges; do
  "$cli" brain "$work/e.npf" --animat 7 --out "$work/b.svg" --strongest "$strongest" 2> "$work/err" \
    || fail "svg $strongest: $(cat "$work/err")"
  [ "$(grep -c 'class="edge"' "$work/b.svg")" = "$edges" ] || fail "--strongest $strongest: not $edges edges"
done <<ROWS
0 0
150 150
ROWS
total="$("$cli" brain "$work/e.npf" --animat 7 2> /dev/null | awk '/^  / { n++ } END { print n }')"
"$cli" brain "$work/e.npf" --animat 7 --out "$work/all.svg" --strongest 100000 2> /dev/null
[ "$(grep -c 'class="edge"' "$work/all.svg")" = "$total" ] || fail "more asked than there are: not all $total"

while IFS='|' read -r code options message; do
  status=0
  # shellcheck disable=SC2086
  "$cli" brain $options 2> "$work/err" || status=$?
  [ "$status" = "$code" ] || fail "$options: exit $status"
  grep -q -- "$message" "$work/err" || fail "$options: $(cat "$work/err")"
done <<ROWS
2|$work/e.npf --animat 7 --out $work/bad.pdf|must end in .png or .svg
2|$work/e.npf --animat 7 --out $work/bad.png --format dot|not both
2|$work/e.npf --animat 7 --strongest 5|--strongest goes with --out
1|$work/none.npf --animat 7 --out $work/bad.png|none.npf
ROWS
[ -z "$(find "$work" -mindepth 1 -maxdepth 1 -name "*bad*")" ] || fail "a refused picture wrote a file"
echo "brain picture: ok"
