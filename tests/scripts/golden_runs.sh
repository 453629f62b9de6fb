#!/bin/bash
# A fixed two-generation run of each alphabet gives the files whose hashes are stored in
# tests/golden: a change that alters any byte a run writes, or any random draw, fails here.
# RAVLOX_GOLDEN_WRITE=1 writes the hashes anew instead of comparing.
source "$(dirname "$0")/lib.sh"
stored="$here/../golden/two_generations.sha256"

for alphabet in Matrix Lsys; do
  dir="$work/$alphabet"
  mkdir -p "$dir"
  "$cli" new --name gold --file "$dir/gold" --seed 2718 --set GeneticAlphabetType="$alphabet" \
    --set WorldType=Pac-man1 > /dev/null
  "$cli" run "$dir/gold.npf" --generations 2 --seed 2718 --threads 3 \
    --scores "$dir/scores.tsv" > /dev/null
done
# lock files are empty and only say who may work on a population
actual="$(cd "$work" && find Matrix Lsys -type f ! -name '*.lock' -print0 | LC_ALL=C sort -z \
  | xargs -0 sha256sum)"
if [ "${RAVLOX_GOLDEN_WRITE:-0}" = 1 ]; then
  printf '%s\n' "$actual" > "$stored"
  echo "wrote $(wc -l < "$stored") hashes to $stored"
  exit 0
fi
if ! diff <(cat "$stored") <(printf '%s\n' "$actual"); then
  echo "FAIL: the files of the fixed two-generation runs differ from the stored hashes (< stored, > now)"
  exit 1
fi
echo "golden runs: $(wc -l < "$stored") files as stored"
