#!/bin/bash
# What experiment create and an experiment's task refuse, each with a message naming the
# file, and leaving what was there as it was: a folder holding anything but this
# experiment, a folder another create holds, linked folders, a Name with a control
# character, and a run whose settings.ini cannot be read.
source "$(dirname "$0")/lib.sh"
sums() { (cd "$1" && find . -print0 | sort -z | xargs -0 -n1 sh -c 'if [ -f "$0" ]; then md5sum "$0"; else ls -ld --time-style=+ "$0" | cut -d" " -f1,6-; fi'); }

# refused: a command line, the exit code wanted and a part of the message
refused() {  # want message command...
  local want="$1" message="$2" rc=0
  shift 2
  "$@" > "$work/out" 2> "$work/err" || rc=$?
  [ "$rc" = "$want" ] || fail "$*: exit $rc, not $want: $(cat "$work/err")"
  grep -qF -- "$message" "$work/err" || fail "$*: no '$message' in: $(cat "$work/err")"
}

cat > "$work/exp.ini" <<'INI'
[Experiment]
Name=refusals
Generations=1
Replicates=1
Seed=3
[Settings]
GeneticAlphabetType=Lsys
INI

# a folder of the user's, with a population and a manifest of its own
mkdir "$work/mine"
printf 'a\r\n' > "$work/mine/pop.npf"; printf 'b\r\n' > "$work/mine/pop.dat"; printf 'c\r\n' > "$work/mine/manifest.tsv"
sums "$work/mine" > "$work/before"
refused 1 "File \"$work/mine\": holds \"manifest.tsv\", which is not part of an experiment" \
  "$cli" experiment create "$work/exp.ini" "$work/mine"
sums "$work/mine" | cmp -s - "$work/before" || fail "the refused create changed the user's folder"

printf 'x' > "$work/file"
refused 1 "is a file, not a folder" "$cli" experiment create "$work/exp.ini" "$work/file"
mkdir "$work/real"
ln -s "$work/real" "$work/link"
refused 1 "it is a symbolic link" "$cli" experiment create "$work/exp.ini" "$work/link"
[ -z "$(ls -A "$work/real")" ] || fail "create wrote through a linked folder"

# another create holds the folder: one refusal that says so, nothing made
mkdir "$work/busy"
: > "$work/busy/experiment.lock"
refused 1 "is in use: another command is creating an experiment in it" \
  flock "$work/busy/experiment.lock" "$cli" experiment create "$work/exp.ini" "$work/busy"
[ "$(ls -A "$work/busy")" = experiment.lock ] || fail "the refused create made files: $(ls -A "$work/busy")"

# a Name with a control character
for name in "$(printf 'a\tb')" "$(printf 'a\033b')"; do
  sed "s/^Name=.*/Name=$name/" "$work/exp.ini" > "$work/name.ini"
  refused 1 "line 2, key Name: the name holds a control character" \
    "$cli" experiment create "$work/name.ini" "$work/named"
done
printf '[Experiment]\nName=a\0b\nGenerations=1\nReplicates=1\nSeed=3\n' > "$work/nul.ini"
refused 1 "File \"$work/nul.ini\": line 2, key Name: the name holds a control character" \
  "$cli" experiment create "$work/nul.ini" "$work/named"
[ ! -e "$work/named" ] || fail "a refused Name left a folder"

# a create broken off goes on when run again with the same file
ex="$work/ex"
"$cli" experiment create "$work/exp.ini" "$ex" > /dev/null || fail "create"
rm "$ex/experiment.ini" "$ex/manifest.tsv"
cp "$work/exp.ini" "$ex/experiment.ini.part"
"$cli" experiment create "$work/exp.ini" "$ex" > /dev/null 2> "$work/err" || fail "create after a break: $(cat "$work/err")"
[ -e "$ex/experiment.ini" ] && [ ! -e "$ex/experiment.ini.part" ] || fail "the broken-off create was not finished"
sed 's/^Seed=3/Seed=4/' "$work/exp.ini" > "$work/other.ini"
refused 1 "holds another experiment" "$cli" experiment create "$work/other.ini" "$ex"

# a run whose settings.ini cannot be read: refused naming it, the run untouched
run="$ex/c1-r1"
cp "$run/settings.ini" "$work/settings.ini"
settings_case() {  # message, then how to spoil the file
  local message="$1"
  shift
  rm -f "$run/settings.ini"
  "$@"
  sums "$run" > "$work/run_before"
  refused 1 "File \"$run/settings.ini\": $message" "$cli" experiment task "$ex" 1
  sums "$run" | cmp -s - "$work/run_before" || fail "a refused task changed the run ($message)"
}
settings_case "is missing" true
settings_case "is empty" touch "$run/settings.ini"
settings_case "is not a regular file" mkfifo "$run/settings.ini"
settings_case "holds NUL characters" sh -c "printf '[Main]\r\n\0\r\n' > '$run/settings.ini'"
settings_case "key WorldType: \"maze1\" is not allowed" \
  sh -c "sed 's/^WorldType=.*/WorldType=maze1\r/' '$work/settings.ini' > '$run/settings.ini'"
settings_case "has no key rcp_bias" sh -c "grep -v '^rcp_bias=' '$work/settings.ini' > '$run/settings.ini'"
rm -f "$run/settings.ini"
cp "$work/settings.ini" "$run/settings.ini"

# linked folders: a run folder and the experiment folder
mv "$run" "$work/run_elsewhere"
ln -s "$work/run_elsewhere" "$run"
refused 1 "it is a symbolic link" "$cli" experiment task "$ex" 1
rm "$run"
mv "$work/run_elsewhere" "$run"
ln -s "$ex" "$work/ex_link"
refused 1 "it is a symbolic link" "$cli" experiment status "$work/ex_link"
refused 1 "it is a symbolic link" "$cli" experiment run "$work/ex_link"

# a run whose population another process holds, as a killed task that is still ending
# does: experiment run names it, waits, and runs it once the lock is free
ls "$run/_temp/c1-r1.lock" > /dev/null || fail "no population lock file"
flock "$run/_temp/c1-r1.lock" sh -c "while [ ! -e '$work/release' ]; do sleep 0.05; done" &
holder=$!
"$cli" experiment run "$ex" --jobs 1 --threads 1 > "$work/run.log" 2>&1 &
runner=$!
wait_until 30 grep -q "c1-r1: its population is in use" "$work/run.log" || true
grep -qx "c1-r1: its population is in use, perhaps by a task that is still ending; waiting up to 30 s" \
  "$work/run.log" || fail "no line naming the run it waits for: $(cat "$work/run.log")"
touch "$work/release"
wait "$holder"
wait "$runner" || fail "the run waited for: $(tail -3 "$work/run.log")"
grep -qx "1 of 1 runs at generation 1." "$work/run.log" || fail "run after the wait: $(tail -2 "$work/run.log")"
echo "experiment_refusals: ok"
