#!/bin/bash
# ravlox-cli --help, --version and COMMAND --help: exit 0 on stdout; every option of a
# command's usage line is described in its help.
source "$(dirname "$0")/lib.sh"

version="$(sed -n 's/^project(Ravlox VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")"
# the commit too, where the build knew it
"$cli" --version | grep -qxE "ravlox-cli $version( \(commit [0-9a-f]{12}(-modified)?\))?" \
  || fail "--version: $("$cli" --version)"

"$cli" --help > "$work/help" 2> "$work/err" || fail "--help exit $?"
[ ! -s "$work/err" ] || fail "--help wrote on stderr"
# Checks the help of a command (its words given), and of each command of a group (whose
# usage line names them, "experiment create|run|... [ARGS]").
check() {  # words...
  "$cli" "$@" --help > "$work/c" || fail "$* --help exit $?"
  local usage subcommands option sub
  usage="$(grep '^Usage: ravlox-cli ' "$work/c")" || fail "$* --help: no usage line"
  for option in $(grep -o -- '--[a-z-]*' <<< "$usage" | sort -u); do
    grep -qE -- "^  (-h,)?$option( [^ ]+)*  +[a-z]" "$work/c" \
      || fail "$* --help does not describe $option"
  done
  # --help wins over anything else on the line; the command does not run
  "$cli" "$@" --bogus --help > /dev/null || fail "$* --bogus --help exit $?"
  subcommands="$(sed -n "s/^Usage: ravlox-cli $* \([a-z|-]*\) \[ARGS\] .*/\1/p" "$work/c" | tr '|' ' ')"
  # a common option the command does not use is refused, naming it, before or after it
  if [ -z "$subcommands" ]; then
    for given in "--options x.ini" "--set WorldType=Maze1" "--seed 1" "--verbose"; do
      option="${given%% *}"
      grep -qF -- "[$option" <<< "$usage" && continue
      for line in "$* $given" "$given $*"; do
        # shellcheck disable=SC2086
        if "$cli" $line > /dev/null 2> "$work/err"; then fail "$line: accepted"; else rc=$?; fi
        [ "$rc" = 2 ] || fail "$line: exit $rc, not 2"
        grep -q "ravlox-cli: $* does not take $option;" "$work/err" || fail "$line: $(cat "$work/err")"
      done
    done
  fi
  for sub in $subcommands; do
    "$cli" "$@" --help | grep -q "^  $sub  " || fail "$* $sub is not described in the help"
    check "$@" "$sub"
  done
}
commands="$(sed -n 's/^Usage: ravlox-cli \([a-z|-]*\) .*/\1/p' "$work/help" | tr '|' ' ')"
[ -n "$commands" ] || fail "no usage line in the help"
for command in $commands; do
  grep -q "^  $command  " "$work/help" || fail "$command is not described in the help"
  check "$command"
done
[ ! -e "$work/config" ] || fail "help read or wrote the settings"
echo "help_cli: ok"
