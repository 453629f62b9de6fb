#!/bin/bash
# ravlox-cli world: output shape, determinism with --seed, usage errors.
set -u
cli="$1"
fail() { echo "world_cli: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
settings="$tmp/WorldOptions.ini"
: > "$settings"

check_shape() {  # file, world type
  local file="$1" lines
  lines=$(wc -l < "$file")
  [ "$lines" -eq 82 ] || fail "$2: $lines lines, expected 82"
  head -n 80 "$file" | grep -qvE '^[#.]{100}$' && fail "$2: a playfield line is not 100 of # and ."
  sed -n 81p "$file" | grep -qE '^StartClearance=[0-9]+$' || fail "$2: bad StartClearance line"
  sed -n 82p "$file" | grep -qE '^FreeStartCells=[0-9]+$' || fail "$2: bad FreeStartCells line"
}

for type in RoundedBarriers1 Pac-man1 Maze1 Maze2 Other ""; do
  "$cli" world --type "$type" --seed 7 --options "$settings" > "$tmp/a" || fail "\"$type\": exit $?"
  check_shape "$tmp/a" "\"$type\""
  "$cli" world --type "$type" --seed 7 --options "$settings" > "$tmp/b" || fail "\"$type\": exit $?"
  cmp -s "$tmp/a" "$tmp/b" || fail "\"$type\": same seed gave different worlds"
done

# the setting chooses the world when no --type is given
"$cli" world --seed 3 --options "$settings" --set WorldType=Pac-man1 > "$tmp/a" || fail "setting: exit $?"
"$cli" world --seed 3 --options "$settings" --type Pac-man1 > "$tmp/b" || fail "type: exit $?"
cmp -s "$tmp/a" "$tmp/b" || fail "the WorldType setting did not choose the world"

# the default world: clearance 4, blocks never on the outer five lines
"$cli" world --type maze1 --seed 5 --options "$settings" > "$tmp/a" || fail "maze1: exit $?"
grep -qx 'StartClearance=4' "$tmp/a" || fail "maze1 did not build the fallback world"
head -n 5 "$tmp/a" | grep -q '#' && fail "fallback world has a barrier in rows 1..5"

# a Maze1 that gives up prints its all-barrier grid and no start cell
found=0
for seed in $(seq 1 150); do
  "$cli" world --type Maze1 --seed "$seed" --options "$settings" > "$tmp/a" || fail "Maze1: exit $?"
  grep -qx 'StartClearance=1' "$tmp/a" && continue
  found=1
  check_shape "$tmp/a" "failed Maze1"
  [ "$(head -n 80 "$tmp/a" | tr -d '#\n' | wc -c)" -eq 0 ] || fail "failed Maze1 has open ground"
  grep -qx 'FreeStartCells=0' "$tmp/a" || fail "failed Maze1 has start cells"
  break
done
[ "$found" -eq 1 ] || fail "no Maze1 build gave up in 150 seeds"

"$cli" world --seed 11 --options "$settings" --type Maze2 > "$tmp/a"
"$cli" world --seed 12 --options "$settings" --type Maze2 > "$tmp/b"
cmp -s "$tmp/a" "$tmp/b" && fail "two seeds gave the same maze"

"$cli" world --bogus --options "$settings" > "$tmp/out" 2> "$tmp/err"
code=$?
[ "$code" -eq 2 ] || fail "bad option: exit $code, expected 2"
grep -q '^ravlox-cli: .*usage: ravlox-cli world' "$tmp/err" || fail "bad option: no usage line"
[ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "bad option: usage is not one line"
[ -s "$tmp/out" ] && fail "bad option: something was printed on stdout"

"$cli" world --type > /dev/null 2> "$tmp/err"
[ $? -eq 2 ] || fail "--type without a value: expected exit 2"
exit 0
