#!/bin/bash
# Values of the program's own inputs checked against their keys' domains: each case of the
# table, fixed and varied in an experiment file, is refused by `experiment create` (exit 1,
# naming the file, line, key, value and what is allowed, and leaving no folder), and as
# `--set` (exit 2, naming the option, key and value); the settings file keeps its fallback,
# with one line on stderr per value that fell back.
source "$(dirname "$0")/lib.sh"

# key | value | a part of what the refusal says is allowed
cases='GeneticAlphabetType|lsys|allowed: Lsys, Matrix
GeneticAlphabetType|Lsyss|did you mean "Lsys"?
WorldType|maze1|did you mean "Maze1"?
WorldType|Maze9|allowed: RoundedBarriers1, Pac-man1, Maze1, Maze2
LSystemCrossoverMode|quarter lines|did you mean "Quarter lines"?
InitialPopulationNetworkConnectivity|allrandom|did you mean "AllRandom"?
WorldCritterGraphicsType|Pac-man1|did you mean "Pac-Man1"?
WorldFoodGraphicsType|Grass|allowed: Grass1, Cherry1
WorldBarrierGraphicsType|Water|allowed: Boulder1, Water1, Pac-Man_Barrier1
num_cross|100|allowed: 32, 64, 128, 256, 512
LayerLateralConnections|2|allowed: 0 or 1, true or false
UseStandardGeneticAlgorithm|yes|allowed: 0 or 1, true or false
m_f_g1|abc|is not a whole number (allowed: 0..400)
m_f_g2|401|is out of range (allowed: 0..400)
rcp_bias|-10|is out of range (allowed: 1..100)
rhcp_bias|0|is out of range (allowed: 1..100)
init_cp|2.5|is not a whole number (allowed: 0..100)
init_acp|0x65|is out of range (allowed: 0..100)
num_cross_lsystem|3|it has no effect'

head_lines='[Experiment]
Name=values
Generations=1
Replicates=1
Seed=1'
n=0
while IFS='|' read -r key value allowed; do
  n=$((n + 1))
  for section in Settings Vary; do
    ini="$work/case$n-$section.ini"
    dir="$work/ex$n-$section"
    if [ "$section" = Settings ]; then line="$key=$value"; else line="$key=$value, $value"; fi
    printf '%s\n[%s]\n%s\n' "$head_lines" "$section" "$line" > "$ini"
    rc=0
    "$cli" experiment create "$ini" "$dir" > "$work/out" 2> "$work/err" || rc=$?
    [ "$rc" = 1 ] || fail "$section $key=$value: exit $rc, not 1"
    err="$(cat "$work/err")"
    for part in "File \"$ini\"" "line 7" "key $key" "\"$value\"" "$allowed"; do
      case "$err" in *"$part"*) ;; *) fail "$section $key=$value: no '$part' in: $err" ;; esac
    done
    [ ! -e "$dir" ] || fail "$section $key=$value: the refused create left $dir"
  done
  rc=0
  "$cli" options --set "$key=$value" > "$work/out" 2> "$work/err" || rc=$?
  [ "$rc" = 2 ] || fail "--set $key=$value: exit $rc, not 2"
  err="$(cat "$work/err")"
  for part in "--set $key=$value" "key $key" "\"$value\"" "$allowed"; do
    case "$err" in *"$part"*) ;; *) fail "--set $key=$value: no '$part' in: $err" ;; esac
  done
  [ ! -s "$work/out" ] || fail "--set $key=$value: the refused command printed the listing"
done <<< "$cases"

# a command that would write refuses a bad --set before it writes anything
rc=0
"$cli" new --name p --file "$work/pop/p" --set WorldType=maze1 > /dev/null 2> "$work/err" || rc=$?
[ "$rc" = 2 ] || fail "new with a bad --set: exit $rc, not 2"
[ ! -e "$work/pop" ] || fail "new with a bad --set left $(ls "$work/pop")"

# what is allowed, through --set: the words of the booleans, hex, blanks, keys in any case
"$cli" options --set "LayerLateralConnections=True" --set " worldtype = Maze1 " \
  --set m_f_g1=0x10 > "$work/out" 2> "$work/err" || fail "allowed values refused: $(cat "$work/err")"
grep -qx 'Layer Lateral Connections = True' "$work/out" || fail "true did not set the boolean"
grep -qx 'WorldType = Maze1' "$work/out" || fail "the key in other case did not set WorldType"
grep -qx 'm_f_g1 = 0.16%' "$work/out" || fail "0x10 did not set m_f_g1"
[ ! -s "$work/err" ] || fail "allowed values gave messages: $(cat "$work/err")"

# the settings file keeps its rules: unknown texts are taken, numbers that cannot be read
# fall back to the built-in value, each with one line on stderr
printf '[Main]\r\nrcp_bias=abc\r\nWorldType=maze1\r\nLayerLateralConnections=True\r\ninit_cp=250\r\n' \
  > "$work/WorldOptions.ini"
"$cli" options --options "$work/WorldOptions.ini" > "$work/out" 2> "$work/err" \
  || fail "a settings file with odd values refused"
grep -qx 'WorldType = maze1' "$work/out" || fail "the settings file's text was not taken as it stands"
grep -qx 'rcp_bias = 25%' "$work/out" || fail "rcp_bias=abc did not fall back to 25"
grep -qx 'init_cp = 250%' "$work/out" || fail "init_cp=250 was not taken unchanged"
grep -qx 'Layer Lateral Connections = False' "$work/out" || fail "True in the settings file is no number"
[ "$(wc -l < "$work/err")" = 2 ] || fail "not one stderr line per fallback: $(cat "$work/err")"
grep -q "File \"$work/WorldOptions.ini\": key rcp_bias, value \"abc\" is not a whole number; the built-in 25 is used." \
  "$work/err" || fail "fallback line of rcp_bias: $(cat "$work/err")"
grep -q 'key LayerLateralConnections, value "True"' "$work/err" || fail "fallback line of the boolean"
"$cli" world --type maze1 --seed 5 --options "$work/WorldOptions.ini" > "$work/out" 2> /dev/null \
  || fail "world --type maze1 refused"
grep -qx 'StartClearance=4' "$work/out" || fail "world --type maze1 did not build the fallback world"
# the list of the keys: one row of six fields per stored setting, and each key's default
# taken by --set as its value
"$cli" options --keys > "$work/keys" || fail "options --keys"
[ "$(head -1 "$work/keys")" = "$(printf 'key\ttype\tunit\tallowed\tdefault\tmeaning')" ] \
  || fail "options --keys header: $(head -1 "$work/keys")"
[ "$(tail -n +2 "$work/keys" | wc -l)" = 19 ] || fail "options --keys: not 19 keys"
awk -F'\t' 'NF != 6 { exit 1 }' "$work/keys" || fail "options --keys: a row without six fields"
grep -qx "$(printf 'm_f_g1\tinteger\tper 10000\t0..400\t50\tMutate probability gene type 1')" \
  "$work/keys" || fail "options --keys row of m_f_g1"
sets=()
while IFS=$'\t' read -r key default; do
  [ "$key" = num_cross_lsystem ] || sets+=(--set "$key=$default")
done < <(tail -n +2 "$work/keys" | cut -f1,5)
"$cli" options "${sets[@]}" > /dev/null 2> "$work/err" || fail "a default refused: $(cat "$work/err")"
echo "setting_values: $n cases refused"
