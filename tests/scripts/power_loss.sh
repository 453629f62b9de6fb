#!/bin/bash
# Power losses during a generation of ravlox-cli run: at a chosen call that opens a file for
# writing, flushes, renames, links or unlinks, the run is killed and every file is put back to
# what it held at its last flush (see tests/support/power_cut_shim.cpp; names stay as made).
# The next run must then carry the population on to generation 2 with every file byte for byte
# as an uninterrupted run makes it. The cuts fall on the report, the breeding and every call of
# the rotation, and at random calls before.
# usage: power_loss.sh PATH_TO_ravlox-cli [CUTS]; the shim in POWER_CUT_SHIM
source "$(dirname "$0")/lib.sh"
shim="${POWER_CUT_SHIM:-}"
[ -n "$shim" ] && [ -e "$shim" ] || fail "no shim in POWER_CUT_SHIM"
if sanitized; then cuts="${2:-2}"; else cuts="${2:-6}"; fi
# the shim comes before the sanitizers' library, and a killed process leaks
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0"
seed=11
generations=2
run() {  # folder generations [environment...]
  local dir="$1" left="$2"
  shift 2
  env "$@" "$cli" run "$dir/pop.npf" --generations "$left" --seed "$seed" --threads 2 \
    > "$work/run.log" 2>&1
}
generation_of() { sed -n 3p "$1" | tr -d '\r' | sed 's/^PopulationGeneration=//'; }
sums() {  # folder: every file the run keeps, with its checksum
  (cd "$1" && md5sum pop.npf pop.dat pop.lineage.tsv _temp/popcg4h*.ncf) | sort -k2
}

mkdir "$work/pristine"
"$cli" new --name pop --file "$work/pristine/pop" --seed "$seed" \
  --set GeneticAlphabetType=Lsys > /dev/null || fail "new"
cp -a "$work/pristine" "$work/whole"
run "$work/whole" "$generations" || fail "uninterrupted run: $(tail -3 "$work/run.log")"
sums "$work/whole" > "$work/want"

# the calls of the first generation, and where its report begins
cp -a "$work/pristine" "$work/count"
mkdir "$work/kept"
run "$work/count" 1 LD_PRELOAD="$shim" POWER_CUT_DIR="$work/kept" \
  || fail "counted run: $(tail -3 "$work/run.log")"
total="$(cat "$work/kept/calls")"
[ "$total" -gt 300 ] || fail "the shim counted $total calls only"
rm -rf "$work/count" "$work/kept"
# the last 300 calls hold the report, the breeding and the rotation (about 500 in all)
points=()
for k in $(seq 1 "$cuts"); do
  if [ $((k % 4)) = 0 ]; then points+=($((RANDOM % total + 1)))
  else points+=($((total - RANDOM % 300))); fi
done

for at in "${points[@]}"; do
  dir="$work/cut"
  rm -rf "$dir" "$work/kept"
  cp -a "$work/pristine" "$dir"
  mkdir "$work/kept"
  # the shell's word of the kill is no news here
  rc=0
  run "$dir" "$generations" LD_PRELOAD="$shim" POWER_CUT_DIR="$work/kept" POWER_CUT_AT="$at" 2> /dev/null || rc=$?
  [ "$rc" = 137 ] || { bad "cut at call $at" "the run ended with $rc"; continue; }
  # what the disk held: the last kept content of each file's inode
  while read -r kept file; do
    if [ "$kept" = "-" ]; then : > "$file"; else cat "$work/kept/$kept" > "$file"; fi
  done < <(find "$dir" -type f -printf '%i %p\n' \
    | awk 'NR == FNR { k[$1] = $2; next } $1 in k { print k[$1], $2 }' "$work/kept/kept" -)
  from="$(generation_of "$dir/pop.npf")"
  [ -e "$dir/_temp/pop.npf.rotation" ] && from="$(generation_of "$dir/_temp/pop.npf")"
  run "$dir" $((generations - from)) \
    || { bad "cut at call $at" "the next run failed: $(tail -3 "$work/run.log")"; continue; }
  if sums "$dir" | diff - "$work/want" > "$work/diff"; then
    ok "cut at call $at"
  else
    bad "cut at call $at" "files differ from the uninterrupted run: $(head -4 "$work/diff")"
  fi
done
echo "power_loss: ${#points[@]} cuts of $total calls"
tally
