#!/bin/bash
# Kills ravlox-cli run with SIGKILL at random moments and checks after every kill that the
# population survives: the population file is one complete generation, the genotype files
# agree with it (or a pending rotation will make them agree), the statistics file holds
# exactly the rows of the generations completed so far, the lineage file at least the rows
# of the generations bred so far and nothing but rows of the uninterrupted run. Each cycle carries the run on to
# generation G and compares its files byte for byte with an uninterrupted run.
#
# usage: kill_test.sh PATH_TO_ravlox-cli [--kills N] [--matrix-kills N] [--generations G]
#                     [--threads T] [--kill-seed S] [--keep]
# Without --kills it makes the short run for CTest: a few kills within the first generation
# (fewer when the program is built with AddressSanitizer). A quarter of the kills come after
# a random delay; the others, in turn, on a random file call of the report, the breeding and
# the rotation (strace kills on the n-th call of a kind, counted in an uninterrupted run),
# so that these short phases are hit as often as the long evaluation.
source "$(dirname "$0")/lib.sh"
shift
kills=""
matrix_kills=""
generations=""
threads=2
kill_seed=$(( $(date +%s) % 32768 ))
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --matrix-kills) matrix_kills="$2"; shift 2 ;;
    --generations) generations="$2"; shift 2 ;;
    --threads) threads="$2"; shift 2 ;;
    --kill-seed) kill_seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "kill_test: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$kills" ]; then
  if sanitized; then kills=4; else kills=10; fi
  matrix_default=0
  matrix_kills="${matrix_kills:-$matrix_default}"
  generations="${generations:-1}"
fi
matrix_kills="${matrix_kills:-$((kills / 10))}"
generations="${generations:-3}"
RANDOM=$kill_seed
seed=4242
keep_work=$keep
have_strace=0
command -v strace > /dev/null && strace -o /dev/null true 2> /dev/null && have_strace=1
echo "kill_test: kill seed $kill_seed, work folder $work, strace $have_strace"

total_kills=0
aims=(time report breeding rotation)
failures=0
declare -A phase_count

failure() {
  echo "FAILURE ($alphabet, kill $total_kills, phase $phase): $*"
  failures=$((failures + 1))
}

now() { date +%s.%N; }

generation_of() { sed -n 3p "$1" | tr -d '\r' | sed 's/^PopulationGeneration=//'; }

# md5 of genotype files 1..240 with the given extension in a folder ("missing" for one not there)
genotype_sums() {  # folder extension
  local n
  for n in $(seq 1 240); do
    if [ -e "$1/popcg4h$n.$2" ]; then md5sum < "$1/popcg4h$n.$2" | cut -c1-32
    else echo missing; fi
  done
}

# Records generation g of a run in folder $1: checksums, and that the files are sound.
snapshot() {  # folder g
  local dir="$1" g="$2" snap="$work/snap/$alphabet/$2"
  mkdir -p "$snap"
  awk -f "$here/kill_test_population.awk" "$dir/pop.npf" > "$snap/problem" \
    || { echo "reference generation $g: $(cat "$snap/problem")"; exit 1; }
  md5sum < "$dir/pop.npf" | cut -c1-32 > "$snap/pop"
  genotype_sums "$dir/_temp" ncf > "$snap/genotypes"
  # each genotype file is its section of the population file
  mkdir -p "$work/sections"
  awk -v out="$work/sections" '
    { sub(/\r$/, "") }
    /^\[Herbivore [0-9]+\]$/ { if (file) close(file); file = out "/" substr($0, 12, length($0) - 12); next }
    file { print > file }' "$dir/pop.npf"
  local n
  for n in $(seq 1 240); do
    diff -q <(sed -e 's/\r$//' -e '/^$/d' "$dir/_temp/popcg4h$n.ncf") \
      <(sed '/^$/d' "$work/sections/$n") > /dev/null \
      || { echo "reference generation $g: genotype file $n differs from its section"; exit 1; }
  done
  rm -rf "$work/sections"
}

# The checks after a kill, on the files exactly as the kill left them.
check_after_kill() {  # folder
  local dir="$1" snaps="$work/snap/$alphabet"
  local problem
  problem="$(awk -f "$here/kill_test_population.awk" "$dir/pop.npf")" || { failure "$problem"; return; }
  local p target rows
  p="$(generation_of "$dir/pop.npf")"
  local pop_sum
  pop_sum="$(md5sum < "$dir/pop.npf" | cut -c1-32)"
  genotype_sums "$dir/_temp" ncf > "$work/now_ncf"
  if [ -e "$dir/_temp/pop.npf.rotation" ]; then
    # a rotation to the work copy's generation is under way; Open or Start finishes it
    target="$(generation_of "$dir/_temp/pop.npf")"
    [ "$(md5sum < "$dir/_temp/pop.npf" | cut -c1-32)" = "$(cat "$snaps/$target/pop" 2> /dev/null)" ] \
      || { failure "rotation marker, but the work copy is not generation $target"; return; }
    [ "$pop_sum" = "$(cat "$snaps/$target/pop")" ] || [ "$pop_sum" = "$(cat "$snaps/$((target - 1))/pop")" ] \
      || { failure "population file is neither generation $((target - 1)) nor $target"; return; }
    genotype_sums "$dir/_temp" tncf > "$work/now_tncf"
    # a genotype file being replaced is first moved aside into the discard folder
    genotype_sums "$dir/_temp/pop.npf.discarded" ncf > "$work/now_discarded"
    paste -d' ' "$work/now_ncf" "$work/now_tncf" "$snaps/$((target - 1))/genotypes" "$snaps/$target/genotypes" \
      "$work/now_discarded" \
      | awk '$1 != $4 && !($1 == $3 && $2 == $4) && !($1 == "missing" && $5 == $3 && $2 == $4) {
               print NR; exit 1 }' > "$work/bad" \
      || { failure "genotype file $(cat "$work/bad") is neither old nor new with its next file"; return; }
    rows=$((target + 1))
    check_lineage "$dir" "$target"
  else
    [ "$pop_sum" = "$(cat "$snaps/$p/pop" 2> /dev/null)" ] \
      || { failure "population file differs from generation $p of the uninterrupted run"; return; }
    cmp -s "$work/now_ncf" "$snaps/$p/genotypes" \
      || { failure "genotype files $(paste -d' ' "$work/now_ncf" "$snaps/$p/genotypes" | awk '$1 != $2 { printf "%d ", NR }')differ from the population file"; return; }
    rows=$((p + 1))
    check_lineage "$dir" "$p"
    # the row of the generation under way, written before the kill, is cut by the next Start
    if [ "$(wc -l < "$dir/pop.dat")" = $((rows + 1)) ]; then rows=$((rows + 1)); fi
  fi
  cmp -s <(head -n "$rows" "$work/final_$alphabet.dat") "$dir/pop.dat" \
    || failure "statistics file is not the first $((rows - 1)) rows: $(tail -c 80 "$dir/pop.dat" | od -c | head -3 | tr -s ' ')"
}

# The lineage file after a kill: the beginning of the uninterrupted run's, with every row of
# generations 1..k (rows of generation k + 1 from a breeding whose rotation never came are
# dropped by the next Start).
check_lineage() {  # folder k
  local file="$1/pop.lineage.tsv" final="$work/final_$alphabet.lineage"
  local want=$(( $2 > 0 ? 1 + 240 * $2 : 0 ))
  if [ ! -e "$file" ]; then
    [ "$want" = 0 ] || failure "lineage file missing at generation $2"
    return
  fi
  cmp -s <(head -c "$(stat -c %s "$file")" "$final") "$file" \
    || { failure "lineage file is not the beginning of the uninterrupted run's"; return; }
  [ "$(wc -l < "$file")" -ge "$want" ] || failure "lineage file lacks rows of generations 1..$2"
}

# Which phase of the generation a kill hit, from the run's output and the files.
phase_of() {  # folder log
  local dir="$1" log="$2" p r
  p="$(generation_of "$dir/pop.npf")"
  r="$(sed -n 's/^Report for generation: //p' "$log" | tail -1)"
  if [ -e "$dir/_temp/pop.npf.rotation" ]; then echo rotation
  elif [ -z "$r" ] || [ "$r" -lt "$p" ]; then echo evaluation
  elif ! grep -q "^Generating animats for generation : $((r + 1))" "$log"; then echo report
  else echo breeding
  fi
}

traced=write,openat,rename,fsync,unlink,link
# LeakSanitizer cannot work under ptrace
traced_env=(env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")

# From the trace of one generation's run: for the report, breeding and rotation phases, the
# calls of the main thread as "kind ordinal" (the n-th call of that kind, which strace can
# kill on), in files folder/report, folder/breeding, folder/rotation; and in folder/per_gen
# how many calls of each kind one generation makes.
kill_points() {  # trace folder
  mkdir -p "$2"
  awk -v out="$2" '
    NR == 1 { main = $1 }
    $1 != main { next }
    # "<... write resumed>": the call was counted where it began
    index($2, "(") == 0 { next }
    {
      kind = substr($2, 1, index($2, "(") - 1)
      ordinal = ++count[kind]
    }
    /write\(1, "Appended data file|write\(1, "Created data file/ { for (k in count) start[k] = count[k] }
    /write\(1, "Report for generation/ { phase = "report" }
    /write\(1, "Generating animats/ { phase = "breeding" }
    phase == "breeding" && /\.previous"|\.replay|\.rotation/ { phase = "rotation" }
    phase != "" { print kind, ordinal > (out "/" phase) }
    phase == "rotation" && /^[0-9]+ unlink\(".*\.rotation"\)/ { phase = "" }
    END { for (k in count) print k, count[k] - start[k] > (out "/per_gen") }' "$1"
}

# The generations a run must still make: a pending rotation is finished by Open, and the
# run counts its generations from there.
generations_left() {  # folder
  local from
  from="$(generation_of "$1/pop.npf")"
  if [ -e "$1/_temp/pop.npf.rotation" ]; then from="$(generation_of "$1/_temp/pop.npf")"; fi
  echo $((generations - from))
}

# One run that may be killed; returns 0 when it was killed.
killed_run() {  # folder
  local dir="$1" log="$work/run.log" left rc
  left="$(generations_left "$dir")"
  local window=$((left < 2 ? left : 2))
  if [ "$left" = 0 ]; then  # only the rotation of the last generation to finish
    "$cli" run "$dir/pop.npf" --generations 0 > "$log" 2>&1 || failure "open failed: $(tail -3 "$log")"
    return 1
  fi
  local command=("$cli" run "$dir/pop.npf" --generations "$left" --seed "$seed" --threads "$threads")
  local aim=${aims[$((total_kills % 4))]}
  if [ "$have_strace" = 1 ] && [ "$aim" != time ]; then
    # a random call of the phase, in this generation or the next
    local points="$work/points_$alphabet" kind n
    read -r kind n < <(sed -n "$((RANDOM % $(wc -l < "$points/$aim") + 1))p" "$points/$aim")
    local per_gen
    per_gen="$(awk -v k="$kind" '$1 == k { print $2 }' "$points/per_gen")"
    n=$((n + (RANDOM % window) * ${per_gen:-0}))
    "${traced_env[@]}" strace -f -qq -o /dev/null -e trace="$kind" \
      -e inject="$kind:signal=KILL:when=$n" \
      "${command[@]}" > "$log" 2>&1 &
    rc=0
    wait $! 2> /dev/null || rc=$?
  else
    local delay
    delay="$(awk -v t="$gen_time" -v w="$window" -v r=$RANDOM 'BEGIN { printf "%.3f", w * t * r / 32768 }')"
    "${command[@]}" > "$log" 2>&1 &
    local pid=$!
    # a random moment of the generation's time, not a wait for anything
    sleep "$delay"
    kill -KILL "$pid" 2> /dev/null || true
    rc=0
    wait "$pid" 2> /dev/null || rc=$?
  fi
  if [ "$rc" = 137 ]; then return 0; fi
  if [ "$rc" != 0 ]; then failure "run ended with $rc: $(tail -3 "$log")"; fi
  return 1
}

final_check() {  # folder
  local dir="$1" snaps="$work/snap/$alphabet"
  [ ! -e "$dir/_temp/pop.npf.rotation" ] || failure "rotation marker left at the end"
  [ "$(md5sum < "$dir/pop.npf" | cut -c1-32)" = "$(cat "$snaps/$generations/pop")" ] \
    || failure "population file differs from the uninterrupted run"
  genotype_sums "$dir/_temp" ncf | cmp -s - "$snaps/$generations/genotypes" \
    || failure "genotype files differ from the uninterrupted run"
  cmp -s "$dir/pop.dat" "$work/final_$alphabet.dat" || failure "statistics file differs from the uninterrupted run"
  cmp -s "$dir/pop.lineage.tsv" "$work/final_$alphabet.lineage" \
    || failure "lineage file differs from the uninterrupted run"
}

test_alphabet() {  # alphabet kills
  alphabet="$1"
  local want="$2" phase=setup
  [ "$want" -gt 0 ] || return 0
  local pristine="$work/$alphabet/pristine"
  mkdir -p "$pristine"
  "$cli" new --name pop --file "$pristine/pop" --seed "$seed" --set GeneticAlphabetType="$alphabet" \
    > /dev/null || { failure "new run failed"; return; }
  local step="$work/$alphabet/step" whole="$work/$alphabet/whole" g start
  cp -a "$pristine" "$step"
  snapshot "$step" 0
  # the generations one by one, recording each; the first also counts the calls to kill on
  for g in $(seq 1 "$generations"); do
    local command=("$cli" run "$step/pop.npf" --generations 1 --seed "$seed" --threads "$threads")
    start="$(now)"
    if [ "$g" = 1 ] && [ "$have_strace" = 1 ]; then
      "${traced_env[@]}" strace -f -o "$work/trace.txt" -e trace="$traced" "${command[@]}" > /dev/null \
        || { failure "run failed"; return; }
      kill_points "$work/trace.txt" "$work/points_$alphabet"
    else
      "${command[@]}" > /dev/null || { failure "run failed"; return; }
    fi
    [ "$g" = 1 ] && gen_time="$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')"
    snapshot "$step" "$g"
  done
  cp "$step/pop.dat" "$work/final_$alphabet.dat"
  cp "$step/pop.lineage.tsv" "$work/final_$alphabet.lineage"
  # and all of them in one uninterrupted run
  if [ "$generations" -gt 1 ]; then
    cp -a "$pristine" "$whole"
    "$cli" run "$whole/pop.npf" --generations "$generations" --seed "$seed" --threads "$threads" \
      > /dev/null || { failure "uninterrupted run failed"; return; }
    phase=end
    final_check "$whole"
    rm -rf "$whole"
  fi
  rm -rf "$step"

  local dir="$work/$alphabet/killed" done_kills=0 cycles=0
  cp -a "$pristine" "$dir"
  while [ "$done_kills" -lt "$want" ]; do
    phase=run
    if killed_run "$dir"; then
      done_kills=$((done_kills + 1))
      total_kills=$((total_kills + 1))
      phase="$(phase_of "$dir" "$work/run.log")"
      phase_count[$phase]=$(( ${phase_count[$phase]:-0} + 1 ))
      check_after_kill "$dir"
    fi
    if [ "$(generation_of "$dir/pop.npf")" = "$generations" ] && [ ! -e "$dir/_temp/pop.npf.rotation" ]; then
      phase=end
      final_check "$dir"
      cycles=$((cycles + 1))
      rm -rf "$dir"
      cp -a "$pristine" "$dir"
    fi
  done
  # carry the last cycle on to the end
  phase=end
  while [ "$(generation_of "$dir/pop.npf")" != "$generations" ] || [ -e "$dir/_temp/pop.npf.rotation" ]; do
    "$cli" run "$dir/pop.npf" --generations "$(generations_left "$dir")" \
      --seed "$seed" --threads "$threads" > "$work/run.log" 2>&1 \
      || { failure "last run failed: $(tail -3 "$work/run.log")"; break; }
  done
  final_check "$dir"
  cycles=$((cycles + 1))
  echo "kill_test: $alphabet: $done_kills kills in $cycles cycles of $generations generations," \
    "$SECONDS s so far"
  rm -rf "${work:?}/$alphabet"
}

test_alphabet Lsys "$kills"
test_alphabet Matrix "$matrix_kills"
summary=""
for p in evaluation report breeding rotation; do summary="$summary $p ${phase_count[$p]:-0}"; done
echo "kill_test: phases:$summary"
echo "kills: $total_kills, failures: $failures"
[ "$failures" = 0 ]
