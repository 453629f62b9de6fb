#!/bin/bash
# Files that a kill, an earlier population or someone else left in a population's folder,
# through ravlox-cli, one row per case: a leftover is cleared, refused with a message that
# names it, or found different and made again; a symbolic link is never written through
# (refused, or replaced where a file is made new and renamed into place).
# Every row also checks that nothing outside the population's folder changed.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C

# gen0: a new Lsys population; gen1: the same after one generation
mkdir -p "$work/gen0" "$work/other"
"$cli" new --name pop --file "$work/gen0/pop" --seed 3 --set GeneticAlphabetType=Lsys > /dev/null
"$cli" new --name pop --file "$work/other/pop" --seed 4 --set GeneticAlphabetType=Lsys > /dev/null
cp -a "$work/gen0" "$work/gen1"
"$cli" run "$work/gen1/pop.npf" --generations 1 --threads 2 > /dev/null 2>&1

sums() { (cd "$1" && find . -type f -print0 | xargs -0 -r md5sum | sort); }
# Section n of a population file as extraction writes it.
section() {  # file n
  awk -v n="$1" 'BEGIN { h = "[Herbivore " n "]"; k = "[Herbivore " n + 1 "]" }
    index($0, k) { exit } on { sub(/\r$/, ""); printf "%s\r\n", $0 } index($0, h) { on = 1 }' "$2"
}

# Each setup below gets the case folder $dir, a copy of $from, and the folder $outside with
# the file victim.txt; it may set $names (the text the message must hold) and $check (a
# function that tells what is wrong after the command, on stdout).
d() { echo "$dir/_temp/$1"; }
marker() { printf '[Main]\r\nPopulationName=%s\r\n' "$1" > "$dir/_temp/pop.npf.rotation"; }
# the state a kill leaves after the marker of generation 1 is written: gen0's files with
# gen1's bred files beside them
pending_rotation() {
  cp "$work/gen1/_temp/pop.npf" "$(d pop.npf)"
  for n in $(seq 1 240); do cp "$work/gen1/_temp/popcg4h$n.ncf" "$(d "popcg4h$n.tncf")"; done
  marker pop
}
genotypes_are() {  # folder: genotype files equal to that folder's
  local n
  for n in $(seq 1 240); do
    cmp -s "$(d "popcg4h$n.ncf")" "$1/_temp/popcg4h$n.ncf" || { echo "genotype file $n differs"; return; }
  done
}
unchanged_genotypes() { genotypes_are "$work/$from"; }
made_again() {  # n...: those genotype files hold their sections again
  grep -qxF "No temp gnn animat files found." "$work/out" || echo "not made again"
  local n
  for n in "$@"; do
    cmp -s "$(d "popcg4h$n.ncf")" <(section "$n" "$dir/pop.npf") || echo "genotype file $n is not its section"
  done
}

setup_new_run_over_marker() {
  # the issue's road: a kill after the marker, then New Run with the same name and file
  pending_rotation
  : > "$(d pop.npf.room)"  # the next work copy's room, made during an evaluation
  "$cli" new --name pop --file "$dir/pop" --seed 5 --set GeneticAlphabetType=Lsys > /dev/null
  cp "$dir/pop.npf" "$work/new.npf"
  check=check_new_run_over_marker
}
check_new_run_over_marker() {
  cmp -s "$dir/pop.npf" "$work/new.npf" || echo "the new population file changed"
  local left
  for left in "$dir"/_temp/*.tncf "$dir"/_temp/*.rotation "$dir"/_temp/*.previous "$dir"/_temp/*.replay "$dir"/_temp/*.room; do
    [ ! -e "$left" ] || echo "left: ${left##*/}"
  done
  grep -qxF "Temp gnn animat files found." "$work/out" || echo "the new genotype files were made again"
}
setup_new_run_leaves_no_replay() {
  "$cli" new --name pop --file "$dir/pop" --seed 5 --set GeneticAlphabetType=Lsys > /dev/null
  check=check_no_replay
}
check_no_replay() { [ ! -e "$(d pop.npf.replay)" ] && [ ! -e "$(d pop.npf.previous)" ] || echo "replay of the old population kept"; }
setup_marker_outside_name() {
  marker ../../outside/v
  cp "$(d popcg4h1.ncf)" "$outside/vcg4h1.ncf"
  cp "$(d popcg4h2.ncf)" "$outside/vcg4h1.tncf"
  names=pop.npf.rotation check=unchanged_genotypes
}
setup_marker_without_work_copy() {
  pending_rotation
  rm "$(d pop.npf)"
  names=pop.npf.rotation check=unchanged_genotypes
}
setup_marker_other_population() {
  pending_rotation
  sed 's/^PopulationName=pop/PopulationName=popx/' "$work/gen1/_temp/pop.npf" > "$(d pop.npf)"
  names=pop.npf.rotation check=unchanged_genotypes
}
setup_marker_other_population_file() {
  pending_rotation
  sed -i 's/^PopulationName=pop/PopulationName=popx/' "$dir/pop.npf"
  cp "$dir/pop.npf" "$work/popx.npf"
  names=pop.npf.rotation check=check_population_file_kept
}
check_population_file_kept() {
  cmp -s "$dir/pop.npf" "$work/popx.npf" || echo "the population file changed"
  unchanged_genotypes
}
setup_marker_cut_work_copy() {
  pending_rotation
  head -c -200 "$work/gen1/_temp/pop.npf" > "$(d pop.npf)"
  names=pop.npf.rotation check=unchanged_genotypes
}
setup_marker_empty_work_copy() {
  pending_rotation
  : > "$(d pop.npf)"
  names=pop.npf.rotation check=unchanged_genotypes
}
setup_pending_rotation() {
  pending_rotation
  check=check_rotated
}
check_rotated() {
  cmp -s "$dir/pop.npf" "$work/gen1/pop.npf" || echo "the population file is not generation 1"
  genotypes_are "$work/gen1"
  grep -qxF "Temp gnn animat files found." "$work/out" || echo "the moved genotype files were made again"
}
# what a power loss may leave of bred files that had not reached the disk: the population
# file, flushed before the marker, holds them all
setup_rotation_after_power_loss() {
  pending_rotation
  : > "$(d popcg4h3.tncf)"
  head -c 100 "$work/gen1/_temp/popcg4h240.ncf" > "$(d popcg4h240.tncf)"
  check=check_rotated_and_made_again
}
check_rotated_and_made_again() {
  cmp -s "$dir/pop.npf" "$work/gen1/pop.npf" || echo "the population file is not generation 1"
  made_again 3 240
}
setup_found_after_run() { check=check_found; }
check_found() { grep -qxF "Temp gnn animat files found." "$work/out" || echo "genotype files made again"; }
setup_empty_genotype() { : > "$(d popcg4h240.ncf)"; check="made_again 240"; }
setup_mixed_genotype() { cp "$work/other/_temp/popcg4h7.ncf" "$(d popcg4h7.ncf)"; check="made_again 7"; }
setup_genotype_link() { ln -sf "$outside/victim.txt" "$(d popcg4h9.ncf)"; check="made_again 9"; }
link() {  # name: the file becomes a link to the victim
  rm -f "$1"
  ln -s "$outside/victim.txt" "$1"
  names="$(basename "$1")"
}
setup_link_child_work_file() { link "$(d tempc.tmp)"; }
setup_link_development_file() { link "$(d mknet1.tmp)"; }
# a file that is made new and given its place by a rename or a second name replaces the link
replaced_link() {  # path
  [ ! -L "$1" ] || echo "$(basename "$1") is still a link"
}
setup_link_work_copy() { link "$(d pop.npf)"; names="" check="replaced_link $(d pop.npf)"; }
setup_link_population_temp() {
  link "$dir/pop.npf.new"
  names="" check="replaced_link $dir/pop.npf.new"
}
setup_link_next_genotype() { link "$(d popcg4h5.tncf)"; }
setup_link_statistics() { link "$dir/pop.dat"; }
setup_link_temp_folder() {
  mv "$dir/_temp" "$outside/_temp"
  ln -s "$outside/_temp" "$dir/_temp"
  names=_temp
}

# name | from | expected exit | generations | setup
rows="
New Run over a rotation marker|gen1|0|0|setup_new_run_over_marker
New Run drops the old replay record|gen1|0|0|setup_new_run_leaves_no_replay
marker naming ../../outside/v|gen1|1|0|setup_marker_outside_name
marker without a work copy|gen0|1|0|setup_marker_without_work_copy
marker of another population|gen0|1|0|setup_marker_other_population
marker over another population file|gen0|1|0|setup_marker_other_population_file
marker with a cut work copy|gen0|1|0|setup_marker_cut_work_copy
marker with an empty work copy|gen0|1|0|setup_marker_empty_work_copy
interrupted rotation (valid)|gen0|0|0|setup_pending_rotation
interrupted rotation, bred files cut|gen0|0|0|setup_rotation_after_power_loss
genotype files after a run (valid)|gen1|0|0|setup_found_after_run
genotype file 240 empty|gen1|0|0|setup_empty_genotype
genotype file of another population|gen0|0|0|setup_mixed_genotype
genotype file a link|gen1|0|0|setup_genotype_link
link: tempc.tmp|gen0|1|1|setup_link_child_work_file
link: mknet1.tmp|gen0|1|1|setup_link_development_file
link: work copy|gen0|0|0|setup_link_work_copy
link: pop.npf.new|gen0|0|1|setup_link_population_temp
link: a .tncf file|gen0|1|1|setup_link_next_genotype
link: statistics file|gen0|1|1|setup_link_statistics
link: the temp folder|gen0|1|0|setup_link_temp_folder
"

i=0
while IFS='|' read -r name from want generations setup; do
  [ -n "$name" ] || continue
  i=$((i + 1))
  dir="$work/case$i/pop" outside="$work/case$i/outside" names="" check=""
  mkdir -p "$outside"
  cp -a "$work/$from" "$dir"
  echo keep > "$outside/victim.txt"
  "$setup"
  before="$(sums "$outside")"
  rc=0
  timeout 120 "$cli" run "$dir/pop.npf" --generations "$generations" --threads 2 \
    > "$work/out" 2> "$work/err" || rc=$?
  problem=""
  [ "$rc" = "$want" ] || problem="exit $rc: $(head -c 300 "$work/err")"
  if [ -n "$names" ] && ! grep -qF "$names" "$work/err"; then
    problem="$problem; no message naming $names: $(head -c 300 "$work/err")"
  fi
  [ "$before" = "$(sums "$outside")" ] || problem="$problem; changed outside the folder"
  # (the check's own status is what it prints)
  [ -z "$check" ] || problem="$problem$({ $check || true; } | head -3 | sed 's/^/; /' | tr -d '\n')"
  if [ -z "$problem" ]; then
    ok "$(printf '%-38s %s' "$name" "$(head -1 "$work/err" | cut -c1-100)")"
  else
    bad "$name" "${problem#; }"
  fi
done <<< "$rows"

tally
