#!/bin/bash
# ravlox-cli experiment plot: an experiment of 2 x 2 conditions (runs' statistics and
# scores files written by hand) as PNG, SVG and PDF, of each measure and band; the legend names the conditions by
# their values in full; bad options are refused before anything is written.
source "$(dirname "$0")/lib.sh"

if [ ! -x "$(dirname "$cli")/ravlox-render" ]; then
  echo "experiment plot: ravlox-render is not built without the desktop program"
  exit 0
fi

ex="$work/ex"
mkdir -p "$ex"
printf '[Experiment]\nName=<b>bands</b> & "x"\nGenerations=4\nReplicates=2\nSeed=1\n[Vary]\nGeneticAlphabetType=Matrix, Lsys\nWorldType=RoundedBarriers1, Pac-man1\n' \
  > "$ex/experiment.ini"
# runs at generations 0..2 complete; the row of 3 belongs to no complete generation
for c in 1 2 3 4; do
  for r in 1 2; do
    mkdir -p "$ex/c$c-r$r"
    printf '[Main]\r\nPopulationGeneration=3\r\n' > "$ex/c$c-r$r/c$c-r$r.npf"
    printf 'gen\tmfct\tafct\tmbct\tabct\r\n0\t%d\t3\t40\t9\r\n1\t%d\t5\t40\t9\r\n2\t%d\t6\t40\t9\r\n3\t99\t9\t9\t9\r\n' \
      $((c * 10 + r)) $((c * 20 + r)) $((c * 30 + r)) > "$ex/c$c-r$r/c$c-r$r.dat"
    # every animat's food: the first eats the generation's max, the others 1
    awk -v a=$((c * 10 + r)) -v b=$((c * 20 + r)) -v d=$((c * 30 + r)) 'BEGIN {
      printf "generation\tanimat\tfood\tbumps\r\n"; top[0] = a; top[1] = b; top[2] = d; top[3] = 99
      for (g = 0; g < 4; g++) for (n = 1; n <= 240; n++) printf "%d\t%d\t%d\t40\r\n", g, n, n == 1 ? top[g] : 1
    }' > "$ex/c$c-r$r/c$c-r$r.scores.tsv"
  done
done

"$cli" experiment plot "$ex" --out "$work/p.svg" --measure max_food --runs 2> "$work/err" \
  || fail "svg: $(cat "$work/err")"
[ ! -e "$work/p.svg.new" ] || fail "the picture's temporary file stays"
/usr/bin/python3 - "$work/p.svg" <<'PY' || fail "svg content"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
texts = ["".join(t.itertext()).strip() for t in root.iter("{http://www.w3.org/2000/svg}text")]
want = ["GeneticAlphabetType, WorldType", "Matrix, RoundedBarriers1 (n = 2)",
        "Matrix, Pac-man1 (n = 2)", "Lsys, RoundedBarriers1 (n = 2)", "Lsys, Pac-man1 (n = 2)",
        'Experiment <b>bands</b> & "x"']
missing = [w for w in want if w not in texts]
if missing: sys.exit("missing %s in %s" % (missing, texts))
# the x axis ends at generation 2, the last with data
labels = [t for t in texts if t.isdigit()]
if "3" in labels[-4:] or "2" not in labels: sys.exit("axis labels %s" % labels)
PY

"$cli" experiment plot "$ex" --out "$work/p.pdf" --band iqr 2> "$work/err" || fail "pdf: $(cat "$work/err")"
if command -v pdfinfo > /dev/null; then
  pdfinfo "$work/p.pdf" | grep -q '^Pages: *1$' || fail "not a one-page PDF"
  pdfinfo "$work/p.pdf" | grep -q '^Page size: *1000 x 600 pts' || fail "PDF page size"
fi

for band in ci95 iqr sd; do
  "$cli" experiment plot "$ex" --out "$work/$band.PNG" --band "$band" --measure mean_bumps \
    --width 640 --height 400 2> "$work/err" || fail "$band: $(cat "$work/err")"
  [ "$(od -An -tu1 -j16 -N8 "$work/$band.PNG" | tr -s ' ')" = " 0 0 2 128 0 0 1 144" ] \
    || fail "$band: not a 640 x 400 PNG"
done
"$cli" experiment plot "$ex" --png "$work/old.png" 2> "$work/err" || fail "--png: $(cat "$work/err")"
[ "$(head -c 4 "$work/old.png" | od -An -tx1 | tr -d ' ')" = 89504e47 ] || fail "--png: no PNG"

# name the mistake, exit 2, write nothing
while IFS='|' read -r options message; do
  status=0
  # shellcheck disable=SC2086
  "$cli" experiment plot "$ex" $options 2> "$work/err" || status=$?
  [ "$status" = 2 ] || fail "$options: exit $status"
  grep -q -- "$message" "$work/err" || fail "$options: $(cat "$work/err")"
done <<ROWS
--out $work/bad.svg --measure food|unknown measure "food"
--out $work/bad.svg --band box|--band is ci95, iqr or sd
--out $work/bad.gif|must end in .png, .svg or .pdf
--png $work/bad.svg|must end in .png
--png $work/bad.png --out $work/bad.svg|not both
|--out OUT.png|.svg|.pdf is required
ROWS
[ -z "$(find "$work" -mindepth 1 -maxdepth 1 -name "*bad*")" ] || fail "a refused plot wrote a file"
echo "experiment plot: ok"
