#!/bin/bash
# Bad input through ravlox-cli, one row per case: each ends with exit 1 and a message that
# names the file and the problem, without a crash or a hang, without writing outside the
# population's folder and without changing a file that was already there. The rows marked
# "valid" must succeed instead.
source "$(dirname "$0")/lib.sh"
big=/tmp/ravlox-bad-input-$$-line-less.npf
at_exit 'rm -f "$big"'
chmod 755 "$work"
export LC_ALL=C

# a small valid population of each alphabet, and its sections to build bad files from
mkdir -p "$work/lsys" "$work/matrix"
"$cli" new --name pop --file "$work/lsys/pop" --seed 3 --set GeneticAlphabetType=Lsys > /dev/null
"$cli" new --name pop --file "$work/matrix/pop" --seed 3 --set GeneticAlphabetType=Matrix \
  > /dev/null
lsys="$work/lsys/pop.npf"
# the first three Matrix sections are enough: every Matrix case fails in animat 1 or 2
awk '/^\[Herbivore 4\]/ { exit } { print }' "$work/matrix/pop.npf" > "$work/matrix3.npf"
rm -rf "$work/matrix"
matrix="$work/matrix3.npf"

# Makes case folder $work/case/NAME holding pop.npf from stdin; echoes its path.
case_file() {  # name [file name]
  local dir="$work/case/$1"
  mkdir -p "$dir"
  cat > "$dir/${2:-pop.npf}"
  echo "$dir/${2:-pop.npf}"
}

# md5 of every file in the folder but the work files of its temp folder, sorted
sums() { (cd "$1" && find . -type f ! -path './_temp/*' -print0 | xargs -0 -r md5sum | sort); }

# Runs one row: the command, then every check. `want` is "bad" or "valid"; a bad row's
# message names the file, or the text in $names when that is set.
row() {  # name want file command...
  local name="$1" want="$2" file="$3"
  shift 3
  local dir
  dir="$(dirname "$file")"
  local parent
  parent="$(dirname "$dir")"
  local before_sums before_list
  before_sums="$(sums "$dir")"
  before_list="$(cd "$parent" && find . -path "./$(basename "$dir")" -prune -o -print | sort)"
  local rc=0
  timeout 60 "$@" > "$work/out" 2> "$work/err" || rc=$?
  local problem=""
  if [ "$rc" = 124 ]; then problem="hung"
  elif [ "$rc" -ge 128 ]; then problem="crashed with $rc"
  elif [ "$want" = valid ] && [ "$rc" != 0 ]; then problem="exit $rc: $(head -c 300 "$work/err")"
  elif [ "$want" = bad ] && [ "$rc" != 1 ]; then problem="exit $rc"
  elif [ "$want" = bad ] && ! grep -qF "${names:-$(basename "$file")}" "$work/err"; then
    problem="no message naming ${names:-$(basename "$file")}: $(head -c 300 "$work/err")"
  elif [ "$want" = bad ] && [ "$(wc -c < "$work/err")" -lt 20 ]; then
    problem="no message: $(cat "$work/err")"
  fi
  # files that were there before are unchanged (new files inside the folder are allowed)
  local lost
  if [ "$want" = bad ]; then
    lost="$(comm -23 <(echo "$before_sums") <(sums "$dir"))"
    [ -z "$lost" ] || problem="$problem; changed or lost: $(echo "$lost" | cut -c35- | tr '\n' ' ')"
  fi
  [ "$before_list" = "$(cd "$parent" && find . -path "./$(basename "$dir")" -prune -o -print | sort)" ] \
    || problem="$problem; wrote outside its folder"
  if [ -z "$problem" ]; then
    ok "$(printf '%-34s %s' "$name" "$(head -1 "$work/err" | cut -c1-110)")"
  else
    bad "$name" "$problem"
  fi
}

brain() { row "$1" "$2" "$3" "$cli" brain "$3" --animat "${4:-1}"; }
run() { row "$1" "$2" "$3" "$cli" run "$3" --generations 1 --threads 2; }

# with line ends of the other kind
to_lf() { tr -d '\r'; }

echo "population files"
# the system's own message for these names no file: the user has just chosen it
bad_alphabet="Error in npf file, bad or missing key value GeneticAlphabetType"
f="$(case_file empty < /dev/null)"
names="$bad_alphabet" brain "empty (brain)" bad "$f"
names="$bad_alphabet" run "empty (run)" bad "$f"
f="$(grep -v '^GeneticAlphabetType=' "$lsys" | case_file no_alphabet)"
names="$bad_alphabet" run "no GeneticAlphabetType" bad "$f"
f="$(sed 's/^GeneticAlphabetType=Matrix/GeneticAlphabetType=matrix/' "$matrix" | case_file lower_case)"
names="$bad_alphabet" run "\"matrix\" in lower case" bad "$f"
names="$bad_alphabet" brain "\"matrix\" in lower case (brain)" bad "$f"
f="$(awk '/^\[Herbivore 2\]/ { skip = 1 } /^\[Herbivore 3\]/ { skip = 0 } !skip' "$matrix" | case_file section_missing)"
brain "a section missing" bad "$f" 2
f="$(awk '/^\[Herbivore 5\]/ { skip = 1 } /^\[Herbivore 6\]/ { skip = 0 } !skip' "$lsys" | case_file lsys_section_missing)"
run "a section missing (run)" bad "$f"
brain "a section missing (Lsys brain)" bad "$f" 240
f="$(awk '{ print } /^\[Herbivore 3\]/ { print }' "$lsys" | case_file repeated_header)"
brain "a repeated header line (brain)" bad "$f" 3
run "a repeated header line (run)" bad "$f"
f="$(awk '/^\[Herbivore 2\]/ { a = 1 } /^\[Herbivore 3\]/ { a = 0; b = 1 } a { two = two $0 "\n"; next }
  { print } END { printf "%s", two }' "$matrix" | case_file out_of_order)"
brain "sections out of order" bad "$f" 3
f="$(awk '/^\[Herbivore 3\]/ { a = 1 } /^\[Herbivore 4\]/ { a = 0 } a { three = three $0 "\n"; next }
  /^\[Herbivore 5\]/ { printf "%s", three } { print }' "$lsys" | case_file lsys_out_of_order)"
run "sections out of order (run)" bad "$f"
f="$(head -n 30000 "$matrix" | case_file cut_in_matrix)"
brain "genotype cut in the matrix" bad "$f"
run "genotype cut in the matrix (run)" bad "$f"
f="$(awk 'NR == 100 { print "1  x7"; next } { print }' "$matrix" | case_file non_numeric)"
brain "a non-numeric token" bad "$f"
run "a non-numeric token (run)" bad "$f"
f="$(awk 'done == 0 && /^-1  *-1/ { print; getline; print "0"; done = 1; next } { print }' "$matrix" \
  | case_file neuron_0)"
brain "neuron 0 in the input list" bad "$f"
f="$(awk 'done == 0 && /^-1  *-1/ { print; getline; print "300"; done = 1; next } { print }' "$matrix" \
  | case_file neuron_300)"
brain "neuron 300 in the input list" bad "$f"
run "neuron 300 in the input list (run)" bad "$f"
f="$(awk 'NR == 7 && $0 ~ /^256/ { print "255\r"; next } { print }' "$matrix" | case_file count_255)"
brain "a neuron count of 255" bad "$f"
run "a neuron count of 255 (run)" bad "$f"
f="$(awk 'NR == 7 { print substr($0, 1, 3) "\r"; next } { print }' "$lsys" | case_file grammar_3)"
# not checked: a short grammar line only moves the symbols after it
brain "an Lsys grammar line of 3 characters" valid "$f"
run "an Lsys grammar line of 3 characters (run)" valid "$f"
f="$(awk 'n == 0 && NF >= 64 { for (i = 1; i <= 10; ++i) printf "%s ", $i; print "\r"; n = 1; next }
  { print }' "$lsys" | case_file table_10)"
brain "a value table of 10 numbers" bad "$f"
run "a value table of 10 numbers (run)" bad "$f"
f="$(case_file crlf < "$lsys")"
brain "CR LF file (brain)" valid "$f" 240
run "CR LF file (run)" valid "$f"
f="$(to_lf < "$lsys" | case_file lf)"
brain "LF file (brain)" valid "$f" 240
run "LF file (run)" valid "$f"
f="$(to_lf < "$matrix" | case_file matrix_lf)"
brain "Matrix LF file (brain)" valid "$f" 3
cmp -s <("$cli" brain "$f" --animat 2) <("$cli" brain "$matrix" --animat 2) \
  && ok "LF and CR LF give one brain" || bad "LF and CR LF brains" "they differ"
mkdir -p "$work/case/line_less"
truncate -s 2G "$big"
ln -s "$big" "$work/case/line_less/pop.npf"
brain "a 2 GB line-less file (brain)" bad "$work/case/line_less/pop.npf"
run "a 2 GB line-less file (run)" bad "$work/case/line_less/pop.npf"
rm -f "$big"

echo "population names"
for name in "a/b" ".." $'pop\x01name'; do
  mkdir -p "$work/case/name"
  names="cannot be used" row "name $(printf '%q' "$name")" bad \
    "$work/case/name/x.npf" "$cli" new --name "$name" --file "$work/case/name/x"
  [ ! -e "$work/case/name/x.npf" ] || bad "name $(printf '%q' "$name")" "a file was made"
done
f="$(sed 's/^PopulationName=pop/PopulationName=..\/..\/escape/' "$lsys" | case_file name_in_file)"
run "PopulationName=../../escape" bad "$f"
f="$(sed 's/^PopulationGeneration=0/PopulationGeneration=2147483647/' "$lsys" | case_file last_generation)"
run "PopulationGeneration=2147483647" bad "$f"

echo "settings files"
options() {  # name file expected-listing-lines...
  local name="$1" file="$2"
  shift 2
  row "$name" valid "$file" "$cli" options --options "$file"
  local line
  for line in "$@"; do
    grep -qxF "$line" "$work/out" || { passed=$((passed - 1)); bad "$name" "no line \"$line\""; }
  done
}
f="$(printf 'garbage\r\n[Main\r\n=5\r\n[Main]\r\nrcp_bias\r\n===\r\nWorldType=Maze1\r\n\x01\x02\xff\r\n' | case_file garbage WorldOptions.ini)"
options "garbage lines" "$f" "WorldType = Maze1" "rcp_bias = 25%"
f="$( { printf '[Main]\r\nWorldType='; head -c 5000 /dev/zero | tr '\0' 'x'; printf '\r\n'; } | case_file long_value WorldOptions.ini)"
options "a 5000-character value" "$f" "WorldType = $(head -c 2047 /dev/zero | tr '\0' 'x')"
f="$(printf '[Main]\r\nrcp_bias=0x7FFFFFFFFF\r\nm_f_g1=0x10\r\n' | case_file big_hex WorldOptions.ini)"
options "rcp_bias=0x7FFFFFFFFF" "$f" "rcp_bias = 25%" "m_f_g1 = 0.16%"
f="$(printf '\xef\xbb\xbf[Main]\r\nWorldType=Maze1\r\n' | case_file byte_order_mark WorldOptions.ini)"
options "a UTF-8 byte-order mark" "$f" "WorldType = Maze1"
f="$(printf '[Main]\rrcp_bias=40\rWorldType=Maze1\r' | case_file cr_only WorldOptions.ini)"
options "CR line ends" "$f" "WorldType = Maze1" "rcp_bias = 40%"
f="$(printf '[Main]\r\nWorldType=Maze1\r\n\0\0' | case_file nul WorldOptions.ini)"
options "NUL characters" "$f" "WorldType = RoundedBarriers1" \
  "File \"$f\": it holds NUL characters, so it is not text; the defaults are used."

echo "folders"
f="$(case_file read_only < "$lsys")"
chmod -R a+rX "$work"
mkdir -m 777 "$work/nobody"
chmod a-w "$(dirname "$f")"
# root writes anywhere: run as nobody instead, with a copy of the program where nobody can
# reach it (the checkout may sit in a folder only its owner can enter)
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$work/bin"
  cp "$cli" "$work/bin/ravlox-cli"
  chmod 755 "$work/bin" "$work/bin/ravlox-cli"
fi
if [ "$(id -u)" = 0 ] && ! "${nobody[@]}" test -x "$work/bin/ravlox-cli" 2> /dev/null; then
  echo "  skip  read-only folders: user nobody cannot reach $work (setpriv missing or a closed parent folder)"
elif [ "$(id -u)" = 0 ]; then
  names=read_only row "read-only population folder" bad "$f" "${nobody[@]}" \
    env HOME="$work" XDG_CONFIG_HOME="$work/nobody" "$work/bin/ravlox-cli" run "$f" --generations 1
  mkdir -p "$work/case/read_only_new"
  chmod a-w "$work/case/read_only_new"
  names=read_only_new row "new run in a read-only folder" bad "$work/case/read_only_new/pop.npf" "${nobody[@]}" \
    env XDG_CONFIG_HOME="$work/nobody" "$work/bin/ravlox-cli" new --name pop \
    --file "$work/case/read_only_new/pop"
else
  row "read-only population folder" bad "$f" "$cli" run "$f" --generations 1
fi
chmod u+w "$(dirname "$f")"
f="$(case_file statistics_folder < "$lsys")"
mkdir "$(dirname "$f")/pop.dat"
names=pop.dat run "a statistics file that is a folder" bad "$f"
f="$(case_file statistics_fifo < "$lsys")"
mkfifo "$(dirname "$f")/pop.dat"
names=pop.dat run "a statistics file that is a FIFO" bad "$f"
mkdir -p "$work/case/fifo"
mkfifo "$work/case/fifo/pop.npf"
run "a population file that is a FIFO" bad "$work/case/fifo/pop.npf"
brain "a population file that is a FIFO (brain)" bad "$work/case/fifo/pop.npf"

tally
