#!/bin/bash
# ravlox-cli world: output shape, determinism with --seed, usage errors.
source "$(dirname "$0")/lib.sh"
settings="$work/WorldOptions.ini"
: > "$settings"

check_shape() {  # file, world type
  local file="$1" lines
  lines=$(wc -l < "$file")
  [ "$lines" -eq 82 ] || fail "$2: $lines lines, expected 82"
  # (grep reads to the end: a grep -q that stops early would break the pipe under pipefail)
  if head -n 80 "$file" | grep -vE '^[#.]{100}$' > /dev/null; then
    fail "$2: a playfield line is not 100 of # and ."
  fi
  sed -n 81p "$file" | grep -qE '^StartClearance=[0-9]+$' || fail "$2: bad StartClearance line"
  sed -n 82p "$file" | grep -qE '^FreeStartCells=[0-9]+$' || fail "$2: bad FreeStartCells line"
}

for type in RoundedBarriers1 Pac-man1 Maze1 Maze2 Other ""; do
  "$cli" world --type "$type" --seed 7 --options "$settings" > "$work/a" || fail "\"$type\": exit $?"
  check_shape "$work/a" "\"$type\""
  "$cli" world --type "$type" --seed 7 --options "$settings" > "$work/b" || fail "\"$type\": exit $?"
  cmp -s "$work/a" "$work/b" || fail "\"$type\": same seed gave different worlds"
done

# the setting chooses the world when no --type is given
"$cli" world --seed 3 --options "$settings" --set WorldType=Pac-man1 > "$work/a" || fail "setting: exit $?"
"$cli" world --seed 3 --options "$settings" --type Pac-man1 > "$work/b" || fail "type: exit $?"
cmp -s "$work/a" "$work/b" || fail "the WorldType setting did not choose the world"

# the default world: clearance 4, blocks never on the outer five lines
"$cli" world --type maze1 --seed 5 --options "$settings" > "$work/a" || fail "maze1: exit $?"
grep -qx 'StartClearance=4' "$work/a" || fail "maze1 did not build the fallback world"
if head -n 5 "$work/a" | grep '#' > /dev/null; then fail "fallback world has a barrier in rows 1..5"; fi

# a Maze1 that gives up prints its all-barrier grid and no start cell
found=0
for seed in $(seq 1 150); do
  "$cli" world --type Maze1 --seed "$seed" --options "$settings" > "$work/a" || fail "Maze1: exit $?"
  grep -qx 'StartClearance=1' "$work/a" && continue
  found=1
  check_shape "$work/a" "failed Maze1"
  [ "$(head -n 80 "$work/a" | tr -d '#\n' | wc -c)" -eq 0 ] || fail "failed Maze1 has open ground"
  grep -qx 'FreeStartCells=0' "$work/a" || fail "failed Maze1 has start cells"
  break
done
[ "$found" -eq 1 ] || fail "no Maze1 build gave up in 150 seeds"

"$cli" world --seed 11 --options "$settings" --type Maze2 > "$work/a"
"$cli" world --seed 12 --options "$settings" --type Maze2 > "$work/b"
if cmp -s "$work/a" "$work/b"; then fail "two seeds gave the same maze"; fi

code=0
"$cli" world --bogus --options "$settings" > "$work/out" 2> "$work/err" || code=$?
[ "$code" -eq 2 ] || fail "bad option: exit $code, expected 2"
grep -q '^ravlox-cli: .*usage: ravlox-cli world' "$work/err" || fail "bad option: no usage line"
[ "$(wc -l < "$work/err")" -eq 1 ] || fail "bad option: usage is not one line"
[ ! -s "$work/out" ] || fail "bad option: something was printed on stdout"

code=0
"$cli" world --type > /dev/null 2> "$work/err" || code=$?
[ "$code" -eq 2 ] || fail "--type without a value: exit $code, expected 2"
