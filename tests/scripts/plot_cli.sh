#!/bin/bash
# ravlox-cli plot: a statistics file of 10,000 rows, with bad rows among them, as a PNG
# of the asked size, drawn by ravlox-render; nothing to test in a build without it.
source "$(dirname "$0")/lib.sh"

if [ ! -x "$(dirname "$cli")/ravlox-render" ]; then
  echo "plot: ravlox-render is not built without the desktop program"
  exit 0
fi

awk 'BEGIN {
  printf "gen\tmfct\tafct\tmbct\tabct\r\n"
  for (g = 0; g < 10000; g++) {
    printf "%d\t%d\t%d\t%d\t%d\r\n", g, 10 + g / 100, 3 + g / 300, 2000 - g / 10, 700 - g / 20
    if (g == 5000) printf "garbled\trow\r\n5000\t1\t2\r\n"
  }
}' > "$work/big.dat"
"$cli" plot "$work/big.dat" --png "$work/big.png" --width 640 --height 400 2> "$work/err" \
  || fail "plot: $(cat "$work/err")"
# the PNG signature, then the IHDR width and height
[ "$(head -c 8 "$work/big.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
  || fail "not a PNG picture"
[ "$(od -An -tu1 -j16 -N8 "$work/big.png" | tr -s ' ')" = " 0 0 2 128 0 0 1 144" ] \
  || fail "not 640 x 400"

printf 'generation\tmax food ct\tavg food ct\tmax bump ct\tavg bump ct\n0\t3\t1\t250\t90\n' \
  > "$work/one.dat"
"$cli" plot "$work/one.dat" --png "$work/one.png" 2> "$work/err" || fail "one row: $(cat "$work/err")"
[ -s "$work/one.png" ] || fail "no picture of one row"

"$cli" plot "$work/missing.dat" --png "$work/x.png" 2> "$work/err" && fail "a missing file plotted"
grep -q "missing.dat" "$work/err" || fail "message: $(cat "$work/err")"
[ ! -e "$work/x.png" ] || fail "a picture of a missing file"
echo "plot: ok"
