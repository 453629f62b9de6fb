#!/bin/bash
# Races of two to four ravlox-cli processes on one population (run, Open, New Run, replay,
# brain, in random order and at random moments), each followed by a check of the population
# file, every genotype file and every statistics row. Every command must either do its
# work or be refused because the population is in use. RAVLOX_STRESS_SECONDS sets how long
# it goes on (a few seconds by default; a few minutes for a real test).
source "$(dirname "$0")/lib.sh"
seconds="${RAVLOX_STRESS_SECONDS:-5}"
at_exit 'jobs -p | xargs -r kill 2> /dev/null'
export LC_ALL=C
dir="$work/runs"
mkdir -p "$dir" "$work/log"
races=0
failures=0

failure() {
  failures=$((failures + 1))
  echo "race $races: $*"
}

"$cli" new --name pop --file "$dir/pop" --seed 1 --set GeneticAlphabetType=Lsys > /dev/null
"$cli" run "$dir/pop.npf" --generations 1 --seed 1 --threads 2 > /dev/null

# One command chosen by its number, with the population's files as its arguments.
command_line() {  # n
  case "$1" in
    0) echo run "$dir/pop.npf" --generations 1 --threads 2 ;;
    1) echo run "$dir/pop.npf" --generations 0 ;;
    2) echo new --name pop --file "$dir/pop" --set GeneticAlphabetType=Lsys ;;
    3) echo replay "$dir/pop.npf" --animat $((RANDOM % 240 + 1)) ;;
    4) echo brain "$dir/pop.npf" --animat $((RANDOM % 240 + 1)) ;;
  esac
}

# The population file names population pop, its sections are all there in order, each
# genotype file holds its section, and the statistics file has one row for each generation
# before the current one, in order.
check_files() {
  local generation
  generation="$(tr -d '\r' < "$dir/pop.npf" | sed -n 's/^PopulationGeneration=//p' | head -1)"
  grep -q "^PopulationName=pop"$'\r'"\$" "$dir/pop.npf" || failure "population file: no PopulationName=pop"
  [[ "$generation" =~ ^[0-9]+$ ]] || { failure "population file: generation \"$generation\""; return; }
  local genotypes=()
  for n in $(seq 240); do genotypes+=("$dir/_temp/popcg4h$n.ncf"); done
  # sections and genotype files are compared without the empty lines that end them
  awk 'function trim(t) { sub(/(\r\n)+$/, "\r\n", t); return t }
       FNR == 1 { if (file) check(); file = FILENAME; text = ""; n = 0 }
       NR == FNR {
         if ($0 ~ /^\[Herbivore [0-9]+\]\r$/) {
           if (++count != substr($0, 12) + 0) { print "sections out of order at " $0; bad = 1 }
           section = count; next
         }
         if ($0 ~ /^\[/) section = 0
         if (section) sections[section] = sections[section] $0 "\n"
         next
       }
       { text = text $0 "\n" }
       function check() {
         if (file == ARGV[1]) return
         ++n_files
         if (trim(text) != trim(sections[n_files])) { print "genotype file " file " differs from its section"; bad = 1 }
       }
       END {
         check()
         if (count != 240) { print count " sections"; bad = 1 }
         exit bad
       }' "$dir/pop.npf" "${genotypes[@]}" > "$work/log/sections" 2>&1 \
    || failure "$(head -3 "$work/log/sections" | tr '\n' ' ')"
  tr -d '\r' < "$dir/pop.dat" | awk -F'\t' -v generation="$generation" '
    NR == 1 { if ($1 != "generation" && $1 != "gen") { print "header " $0; bad = 1 }; next }
    NF != 5 || $1 != NR - 2 { print "row " NR - 1 ": " $0; bad = 1 }
    END { if (NR - 1 != generation) { print NR - 1 " rows for generation " generation; bad = 1 }; exit bad }' \
    > "$work/log/statistics" || failure "statistics: $(head -3 "$work/log/statistics" | tr '\n' ' ')"
}

end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
  races=$((races + 1))
  count=$((RANDOM % 3 + 2))
  pids=()
  lines=()
  for i in $(seq "$count"); do
    line="$(command_line $((RANDOM % 5)))"
    lines+=("$line")
    # each starts at a random moment of the first 0.3 s, not after anything
    # shellcheck disable=SC2086 # the command line is split into its words on purpose
    (sleep "0.$((RANDOM % 4))"; exec "$cli" $line) > /dev/null 2> "$work/log/err$i" &
    pids+=($!)
  done
  for i in $(seq "$count"); do
    rc=0
    wait "${pids[$((i - 1))]}" || rc=$?
    err="$(head -c 400 "$work/log/err$i")"
    [ "$rc" = 0 ] && continue
    [ "$rc" = 1 ] && grep -q "is in use" "$work/log/err$i" && continue
    # a New Run leaves nothing to replay until a generation has been evaluated
    [ "$rc" = 1 ] && [[ "${lines[$((i - 1))]}" == replay* ]] \
      && grep -q "^Nothing to replay\|^Cannot replay" "$work/log/err$i" && continue
    failure "${lines[$((i - 1))]}: exit $rc: $err"
  done
  check_files
done

echo "races: $races, failures: $failures"
[ "$failures" = 0 ]
