#!/bin/bash
# What experiment create and an experiment's task refuse, each with a message naming the
# file, and leaving what was there as it was: a folder holding anything but this
# experiment, a folder another create holds, linked folders, a Name with a control
# character, and a run whose settings.ini cannot be read.
set -u
cli="$1"
fail() { echo "experiment_refusals: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME="$tmp/config"
sums() { (cd "$1" && find . -print0 | sort -z | xargs -0 -n1 sh -c 'if [ -f "$0" ]; then md5sum "$0"; else ls -ld --time-style=+ "$0" | cut -d" " -f1,6-; fi'); }

# refused: a command line, the exit code wanted and a part of the message
refused() {  # want message command...
  local want="$1" message="$2" rc
  shift 2
  "$@" > "$tmp/out" 2> "$tmp/err"
  rc=$?
  [ "$rc" = "$want" ] || fail "$*: exit $rc, not $want: $(cat "$tmp/err")"
  grep -qF -- "$message" "$tmp/err" || fail "$*: no '$message' in: $(cat "$tmp/err")"
}

cat > "$tmp/exp.ini" <<'INI'
[Experiment]
Name=refusals
Generations=1
Replicates=1
Seed=3
[Settings]
GeneticAlphabetType=Lsys
INI

# a folder of the user's, with a population and a manifest of its own
mkdir "$tmp/mine"
printf 'a\r\n' > "$tmp/mine/pop.npf"; printf 'b\r\n' > "$tmp/mine/pop.dat"; printf 'c\r\n' > "$tmp/mine/manifest.tsv"
sums "$tmp/mine" > "$tmp/before"
refused 1 "File \"$tmp/mine\": holds \"manifest.tsv\", which is not part of an experiment" \
  "$cli" experiment create "$tmp/exp.ini" "$tmp/mine"
sums "$tmp/mine" | cmp -s - "$tmp/before" || fail "the refused create changed the user's folder"

printf 'x' > "$tmp/file"
refused 1 "is a file, not a folder" "$cli" experiment create "$tmp/exp.ini" "$tmp/file"
mkdir "$tmp/real"
ln -s "$tmp/real" "$tmp/link"
refused 1 "it is a symbolic link" "$cli" experiment create "$tmp/exp.ini" "$tmp/link"
[ -z "$(ls -A "$tmp/real")" ] || fail "create wrote through a linked folder"

# another create holds the folder: one refusal that says so, nothing made
mkdir "$tmp/busy"
: > "$tmp/busy/experiment.lock"
refused 1 "is in use: another command is creating an experiment in it" \
  flock "$tmp/busy/experiment.lock" "$cli" experiment create "$tmp/exp.ini" "$tmp/busy"
[ "$(ls -A "$tmp/busy")" = experiment.lock ] || fail "the refused create made files: $(ls -A "$tmp/busy")"

# a Name with a control character
for name in "$(printf 'a\tb')" "$(printf 'a\033b')"; do
  sed "s/^Name=.*/Name=$name/" "$tmp/exp.ini" > "$tmp/name.ini"
  refused 1 "line 2, key Name: the name holds a control character" \
    "$cli" experiment create "$tmp/name.ini" "$tmp/named"
done
printf '[Experiment]\nName=a\0b\nGenerations=1\nReplicates=1\nSeed=3\n' > "$tmp/nul.ini"
refused 1 "File \"$tmp/nul.ini\": line 2, key Name: the name holds a control character" \
  "$cli" experiment create "$tmp/nul.ini" "$tmp/named"
[ ! -e "$tmp/named" ] || fail "a refused Name left a folder"

# a create broken off goes on when run again with the same file
ex="$tmp/ex"
"$cli" experiment create "$tmp/exp.ini" "$ex" > /dev/null || fail "create"
rm "$ex/experiment.ini" "$ex/manifest.tsv"
cp "$tmp/exp.ini" "$ex/experiment.ini.part"
"$cli" experiment create "$tmp/exp.ini" "$ex" > /dev/null 2> "$tmp/err" || fail "create after a break: $(cat "$tmp/err")"
[ -e "$ex/experiment.ini" ] && [ ! -e "$ex/experiment.ini.part" ] || fail "the broken-off create was not finished"
sed 's/^Seed=3/Seed=4/' "$tmp/exp.ini" > "$tmp/other.ini"
refused 1 "holds another experiment" "$cli" experiment create "$tmp/other.ini" "$ex"

# a run whose settings.ini cannot be read: refused naming it, the run untouched
run="$ex/c1-r1"
cp "$run/settings.ini" "$tmp/settings.ini"
settings_case() {  # message, then how to spoil the file
  local message="$1"
  shift
  rm -f "$run/settings.ini"
  "$@"
  sums "$run" > "$tmp/run_before"
  refused 1 "File \"$run/settings.ini\": $message" "$cli" experiment task "$ex" 1
  sums "$run" | cmp -s - "$tmp/run_before" || fail "a refused task changed the run ($message)"
}
settings_case "is missing" true
settings_case "is empty" touch "$run/settings.ini"
settings_case "is not a regular file" mkfifo "$run/settings.ini"
settings_case "holds NUL characters" sh -c "printf '[Main]\r\n\0\r\n' > '$run/settings.ini'"
settings_case "key WorldType: \"maze1\" is not allowed" \
  sh -c "sed 's/^WorldType=.*/WorldType=maze1\r/' '$tmp/settings.ini' > '$run/settings.ini'"
settings_case "has no key rcp_bias" sh -c "grep -v '^rcp_bias=' '$tmp/settings.ini' > '$run/settings.ini'"
rm -f "$run/settings.ini"
cp "$tmp/settings.ini" "$run/settings.ini"

# linked folders: a run folder and the experiment folder
mv "$run" "$tmp/run_elsewhere"
ln -s "$tmp/run_elsewhere" "$run"
refused 1 "it is a symbolic link" "$cli" experiment task "$ex" 1
rm "$run"
mv "$tmp/run_elsewhere" "$run"
ln -s "$ex" "$tmp/ex_link"
refused 1 "it is a symbolic link" "$cli" experiment status "$tmp/ex_link"
refused 1 "it is a symbolic link" "$cli" experiment run "$tmp/ex_link"

# a run whose population another process holds, as a killed task that is still ending
# does: experiment run names it, waits, and runs it once the lock is free
ls "$run/_temp/c1-r1.lock" > /dev/null || fail "no population lock file"
flock "$run/_temp/c1-r1.lock" sh -c "while [ ! -e '$tmp/release' ]; do sleep 0.05; done" &
holder=$!
"$cli" experiment run "$ex" --jobs 1 --threads 1 > "$tmp/run.log" 2>&1 &
runner=$!
for _ in $(seq 1 600); do
  grep -q "c1-r1: its population is in use" "$tmp/run.log" && break
  sleep 0.05
done
grep -qx "c1-r1: its population is in use, perhaps by a task that is still ending; waiting up to 30 s" \
  "$tmp/run.log" || fail "no line naming the run it waits for: $(cat "$tmp/run.log")"
touch "$tmp/release"
wait "$holder"
wait "$runner" || fail "the run waited for: $(tail -3 "$tmp/run.log")"
grep -qx "1 of 1 runs at generation 1." "$tmp/run.log" || fail "run after the wait: $(tail -2 "$tmp/run.log")"
echo "experiment_refusals: ok"
