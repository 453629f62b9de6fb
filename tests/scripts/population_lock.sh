#!/bin/bash
# Two processes on one population: while another holds the population's lock (util-linux
# flock, so that the timing is certain), every command that would write it, and every
# reader while a writer holds it, ends with exit 1 and a message that it is in use, and
# writes nothing. Then two ravlox-cli processes for real.
source "$(dirname "$0")/lib.sh"
running=""
at_exit '[ -z "$running" ] || kill "$running" 2> /dev/null'
export LC_ALL=C

dir="$work/a"
mkdir -p "$dir"
"$cli" new --name pop --file "$dir/pop" --seed 4 --set GeneticAlphabetType=Lsys > /dev/null
"$cli" run "$dir/pop.npf" --generations 1 --seed 4 --threads 2 > /dev/null
# a second population file naming the same population
cp "$dir/pop.npf" "$dir/twin.npf"
lock="$dir/_temp/pop.lock"
[ -f "$lock" ] || fail "no lock file $lock"

# every file of the population's folder with its content
sums() { (cd "$dir" && find . -type f -print0 | xargs -0 md5sum | sort); }

# Runs the command while flock holds the lock in `mode` (-x, -s, or - for no flock);
# `want` is "in_use" (exit 1, a message naming `names` and saying it is in use, nothing
# written), "busy" (the same while another process writes, so without the file check) or
# "ok" (exit 0).
row() {  # name mode want names command...
  local name="$1" mode="$2" want="$3" names="$4"
  shift 4
  local before
  before="$(sums)"
  local rc=0 problem=""
  if [ "$mode" = - ]; then
    timeout 60 "$@" > "$work/out" 2> "$work/err" || rc=$?
  else
    timeout 60 flock --close "$mode" "$lock" "$@" > "$work/out" 2> "$work/err" || rc=$?
  fi
  if [ "$want" = ok ]; then
    [ "$rc" = 0 ] || problem="exit $rc: $(head -c 300 "$work/err")"
  else
    if [ "$rc" != 1 ]; then problem="exit $rc"
    elif ! grep -q "$names.* is in use" "$work/err"; then
      problem="no message naming $names in use: $(head -c 300 "$work/err")"
    fi
    [ "$want" = busy ] || [ "$before" = "$(sums)" ] || problem="$problem; wrote $(comm -3 <(echo "$before") <(sums) | cut -c35- | sort -u | tr '\n' ' ')"
  fi
  if [ -z "$problem" ]; then
    ok "$(printf '%-40s %s' "$name" "$(head -1 "$work/err" | cut -c1-100)")"
  else
    bad "$name" "$problem"
  fi
}

echo "another command writes the population"
row "run" -x in_use pop.npf "$cli" run "$dir/pop.npf" --generations 1
row "open (run --generations 0)" -x in_use pop.npf "$cli" run "$dir/pop.npf" --generations 0
row "run of a second file naming it" -x in_use twin.npf "$cli" run "$dir/twin.npf" --generations 1
row "new run of it in its file" -x in_use pop.npf "$cli" new --name pop --file "$dir/pop"
row "new run of it in another file" -x in_use other.npf "$cli" new --name pop --file "$dir/other"
row "new run of another over its file" -x in_use pop.npf "$cli" new --name other --file "$dir/pop"
row "replay" -x in_use pop.npf "$cli" replay "$dir/pop.npf" --animat 1
row "brain" -x in_use pop.npf "$cli" brain "$dir/pop.npf" --animat 2
echo "another command reads the population"
row "replay beside a reader" -s ok "" "$cli" replay "$dir/pop.npf" --animat 1
row "brain beside a reader" -s ok "" "$cli" brain "$dir/pop.npf" --animat 2
row "run beside a reader" -s in_use pop.npf "$cli" run "$dir/pop.npf" --generations 1
row "new run beside a reader" -s in_use pop.npf "$cli" new --name pop --file "$dir/pop"
echo "another population in the same folder"
row "new run of another population" -x ok "" "$cli" new --name other --file "$dir/other" --seed 4
row "its run" -x ok "" "$cli" run "$dir/other.npf" --generations 0

echo "two ravlox-cli processes"
"$cli" run "$dir/pop.npf" --threads 2 > "$work/first_out" 2> "$work/first_err" &
running=$!
# until its Open, which takes the lock, has logged the population (a probe of the lock
# itself could keep the run out)
wait_until 60 grep -qs "^Read file " "$work/first_out" || true
if flock --nonblock --shared "$lock" true; then
  bad "the first run" "it does not hold the lock: $(head -c 300 "$work/first_err")"
else
  row "a second run" - busy pop.npf "$cli" run "$dir/pop.npf" --generations 1
  row "a second open" - busy pop.npf "$cli" run "$dir/pop.npf" --generations 0
fi
kill -TERM "$running"
rc=0
wait "$running" || rc=$?
running=""
if [ "$rc" != 130 ]; then
  bad "the first run" "it ended with $rc: $(head -c 300 "$work/first_err")"
fi
# each generation's row once, in order
tr -d '\r' < "$dir/pop.dat" | awk \
  'NR > 1 && $1 != NR - 2 { print "row " NR " is of generation " $1; exit 1 }' > "$work/rows" \
  || bad "the statistics file" "$(cat "$work/rows")"

echo "the lock file"
rm "$lock"
ln -s "$work/outside" "$lock"
rc=0
"$cli" run "$dir/pop.npf" --generations 0 > /dev/null 2> "$work/err" || rc=$?
if [ "$rc" = 1 ] && grep -q "pop.lock\": is a symbolic link" "$work/err" && [ ! -e "$work/outside" ]; then
  ok "a lock file that is a symbolic link is refused"
else
  bad "a lock file that is a symbolic link" "exit $rc: $(cat "$work/err")"
fi

tally
