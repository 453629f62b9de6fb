#!/bin/bash
# ravlox-cli experiment report: a small experiment whose name, comment and folder hold
# markup, reported as one HTML page that tidy and html5lib accept, that holds every text
# as written and no element made from it, and that headless Chromium opens at a wide
# screen's and a phone's width with no console error, every image loaded, nothing fetched
# and the tables of the TSV outputs (status, summary, comparison); the screenshots stay in
# report_cli/ of the test's folder. An experiment of one condition, not yet run, is reported as not done.
source "$(dirname "$0")/lib.sh"
# what Graphviz's text layout keeps for the life of ravlox-render is no leak of ours
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/../gui/third_party_leaks.supp"

if [ ! -x "$(dirname "$cli")/ravlox-render" ]; then
  echo "report: ravlox-render is not built without the desktop program"
  exit 0
fi
shots="$PWD/report_cli"
rm -rf "$shots"
mkdir -p "$shots"

# one generation under the sanitizers
generations=2
if sanitized; then generations=1; fi
cat > "$work/exp.ini" <<INI
; <img src=x onerror=alert(2)> & co: a comment shown as written
[Experiment]
Name=<script>alert(1)</script> & "x"
Generations=$generations
Replicates=1
Seed=3

[Settings]
GeneticAlphabetType=Matrix
WorldType=Maze1

[Vary]
UseStandardGeneticAlgorithm=1, 0
INI
ex="$work/ex <&>\"'"
"$cli" experiment create "$work/exp.ini" "$ex" > /dev/null || fail "create"
"$cli" experiment run "$ex" --jobs 2 > /dev/null 2>&1 || fail "run"
"$cli" experiment summary "$ex" --out "$work/summary.tsv" || fail "summary"
"$cli" experiment compare "$ex" --out "$work/compare.tsv" || fail "compare"

"$cli" experiment report "$ex" --out "$work/r.html" 2> "$work/err" || fail "report: $(cat "$work/err")"
[ ! -e "$work/r.html.new" ] || fail "the page's temporary file stays"
if command -v tidy > /dev/null; then
  tidy -e -q "$work/r.html" > "$work/tidy" 2>&1 || fail "tidy: $(cat "$work/tidy")"
fi

# the page as a strict parser reads it: every text as written, no element made from one,
# every picture inline, nothing to fetch
/usr/bin/python3 - "$work/r.html" "$work/exp.ini" "$ex" <<'PY' || fail "page content"
import sys, html5lib
page, ini, folder = sys.argv[1:4]
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(open(page, "rb"))
assert doc.find(".//h1").text == 'Experiment <script>alert(1)</script> & "x"', doc.find(".//h1").text
assert doc.find(".//pre").text == open(ini).read(), "the experiment file is not shown as written"
assert folder + "/" in "".join(doc.find(".//code").itertext()), "the folder is not named as written"
tags = {e.tag for e in doc.iter()}
for tag in ("script", "link", "iframe", "object", "embed"):
    assert tag not in tags, "a %s element" % tag
for img in doc.iter("img"):
    assert img.get("src", "").startswith("data:image/"), "a picture that is not inline"
    assert img.get("onerror") is None
assert len(list(doc.iter("img"))) >= 3 + 2 * 2, "not the plots, brains and frames"
PY

# (not under the sanitizers: the browser runs none of the sanitized code, and the page is
# the one that the first pass showed it)
browser=0
if sanitized; then
  browser=none
  echo "report: the browser's part is left to the build without sanitizers"
else
  /usr/bin/python3 "$here/report_browser.py" /usr/bin/chromium "$work/r.html" "$shots" 1366x768 390x844 \
    > "$work/browser.json" || browser=$?
fi
if [ "$browser" = 77 ]; then
  cat "$work/browser.json"
elif [ "$browser" != none ]; then
  [ "$browser" = 0 ] || fail "the browser: exit $browser"
  /usr/bin/python3 - "$work/browser.json" "$work/summary.tsv" "$work/compare.tsv" "$ex/manifest.tsv" \
    <<'PY' || fail "in the browser"
import json, sys
looks = [json.loads(line) for line in open(sys.argv[1])]
summary, compare = ([line.rstrip("\r\n").split("\t") for line in open(path) if line.strip()]
                    for path in sys.argv[2:4])
runs = sum(1 for line in open(sys.argv[4]) if line.strip()) - 1
assert len(looks) == 2
for look in looks:
    size = "%dx%d" % (look["width"], look["height"])
    assert not look["errors"], (size, look["errors"])
    assert not look["outside"], (size, look["outside"])
    assert look["images"] and all(i["complete"] and i["width"] > 0 and i["height"] > 0
                                  for i in look["images"]), (size, look["images"])
    assert look["h1"] == 'Experiment <script>alert(1)</script> & "x"', look["h1"]
    assert look["scripts"] == 0
    assert look["tables"]["summary-table"] == summary, (size, "summary rows")
    assert look["tables"]["compare-table"] == compare, (size, "comparison rows")
    assert len(look["tables"]["status-table"]) == 1 + runs, (size, "status rows")
    assert all(row[-1] == "done" for row in look["tables"]["status-table"][1:])
    # tables scroll in their boxes: the page itself is no wider than the window
    assert look["scrollWidth"] <= look["width"], (size, look["scrollWidth"])
PY
  for size in 1366x768 390x844; do
    [ -s "$shots/report-$size.png" ] || fail "no screenshot at $size"
    if command -v pdfinfo > /dev/null; then
      pdfinfo "$shots/report-$size.pdf" | grep -q '^Pages: *[1-9]' || fail "not printed at $size"
    fi
  done
fi

# one condition, not run yet: said so, and still a valid page
printf '[Experiment]\nName=one\nGenerations=2\nReplicates=2\nSeed=1\n[Settings]\nGeneticAlphabetType=Matrix\n' \
  > "$work/one.ini"
"$cli" experiment create "$work/one.ini" "$work/one" > /dev/null || fail "create one"
"$cli" experiment report "$work/one" --out "$work/one.html" 2> "$work/err" || fail "one: $(cat "$work/err")"
grep -q "2 of 2 runs are not done" "$work/one.html" || fail "unfinished runs not named"
grep -q "No run of this condition has an evaluated generation yet" "$work/one.html" \
  || fail "no best animat not said"
/usr/bin/python3 -c "import sys, html5lib; html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb'))" \
  "$work/one.html" || fail "one: not strict HTML"

while IFS='|' read -r code options message; do
  status=0
  # shellcheck disable=SC2086
  "$cli" experiment report $options 2> "$work/err" || status=$?
  [ "$status" = "$code" ] || fail "$options: exit $status"
  grep -q -- "$message" "$work/err" || fail "$options: $(cat "$work/err")"
done <<ROWS
2|$work/one --out $work/bad.txt|must end in .html
2|$work/one|--out OUT.html is required
1|$work/none --out $work/bad.html|experiment.ini
ROWS
[ -z "$(find "$work" -mindepth 1 -maxdepth 1 -name "*bad*")" ] || fail "a refused report wrote a file"
[ "$browser" = 77 ] && exit 77
echo "report: ok"
