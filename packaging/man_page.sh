#!/bin/sh
# Writes the man page of ravlox-cli with help2man: the program's help, then a section with
# the help of every command, the stored settings from `options --keys`, and the sections of
# ravlox-cli.h2m (the experiment file, FILES, EXAMPLES).
# usage: man_page.sh PATH_TO_ravlox-cli OUT.1
set -eu
cli="$1"
out="$2"
include="$out.include"
# the help of a command (its words given), then of each command of a group
section() {  # words...
  echo ".SS $*"
  echo ".nf"
  "$cli" "$@" --help | sed 's/\\/\\\\/g; s/^\./\\\&./'
  echo ".fi"
  for sub in $("$cli" "$@" --help | sed -n "s/^Usage: ravlox-cli $* \([a-z|-]*\) \[ARGS\] .*/\1/p" | tr '|' ' '); do
    section "$@" "$sub"
  done
}
{
  echo "[COMMANDS]"
  for command in $("$cli" --help | sed -n 's/^Usage: ravlox-cli \([a-z|-]*\) .*/\1/p' | tr '|' ' '); do
    section "$command"
  done
  echo "[STORED SETTINGS]"
  "$cli" options --keys | awk -F'\t' '
    NR == 1 {
      print "The keys of the settings file, of \\fB\\-\\-set\\fR and of experiment files, as"
      print "\\fBravlox\\-cli options \\-\\-keys\\fR lists them."
      next
    }
    {
      gsub(/-/, "\\-")
      print ".TP"
      print "\\fB" $1 "\\fR (" $2 ($3 == "" ? "" : ", " $3) "; default " $5 ")"
      print $6 ". Allowed: " $4 "."
    }'
  cat "$(dirname "$0")/ravlox-cli.h2m"
} > "$include"
help2man --no-info --section=1 --name="run Ravlox's neuro-evolution experiments without a window" \
  --include="$include" --output="$out" "$cli"
rm -f "$include"
