#!/bin/bash
# clang-tidy with the repository's .clang-tidy (bugprone-* and performance-*, every finding an
# error) over the C++ files the last commit touches, or over every one with --all (about 15
# minutes of a processor's time, too long for each CI run). A header is checked through the
# source file of its name, or else the first one that includes it. Needs the compile commands
# of a configured build folder: check_tidy.sh [--all] [BUILD], BUILD being build by default.
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [ "${1:-}" = --all ]; then
  all=1
  shift
fi
build="${1:-build}"
commands="$build/compile_commands.json"
[ -r "$commands" ] || { echo "check_tidy: no $commands; configure $build first" >&2; exit 1; }
root="$(pwd)"
# the sources clang-tidy can compile: those of the build, not its generated ones
mapfile -t built < <(/usr/bin/python3 -c '
import json, os, sys
root = sys.argv[2] + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.join(entry["directory"], entry["file"])
    if path.startswith(root): print(os.path.relpath(path, root))
' "$commands" "$root" | sort -u)
is_built() { printf '%s\n' "${built[@]}" | grep -qxF "$1"; }

# a clone without the commit before (a shallow one) has no last change to tell: all of it
git rev-parse -q --verify HEAD~1 > /dev/null || all=1
if [ "$all" = 1 ]; then
  mapfile -t changed < <(git ls-files '*.cpp' '*.h')
  what="every C++ file"
else
  mapfile -t changed < <(git diff --name-only HEAD~1 -- '*.cpp' '*.h')
  what="the C++ files of the last commit"
fi
units=()
for file in "${changed[@]}"; do
  [ -f "$file" ] || continue
  if [[ "$file" == *.cpp ]]; then
    is_built "$file" && units+=("$file")
    continue
  fi
  unit="${file%.h}.cpp"
  if ! is_built "$unit"; then
    unit="$(printf '%s\n' "${built[@]}" | xargs grep -lF "#include \"$file\"" | head -1 || true)"
  fi
  [ -n "$unit" ] && units+=("$unit")
done
mapfile -t units < <(printf '%s\n' "${units[@]}" | sed '/^$/d' | sort -u)
echo "check_tidy: clang-tidy over ${#units[@]} translation units for $what"
[ "${#units[@]}" = 0 ] && exit 0
# the project's own headers are checked too, not Qt's or the generated ones of the build;
# a library's headers are reached through its include folder in the build (CMakeLists.txt)
folders="$(git ls-files '*.h' | cut -d/ -f1 | sort -u | paste -sd'|')"
includes="$(cd "$build" && pwd)/include/[^/]+"
# (its count of the warnings it generated and suppressed, Qt's and the library's, is dropped)
printf '%s\n' "${units[@]}" |
  xargs -P "$(sh scripts/jobs.sh)" -n 4 clang-tidy -p "$build" --quiet \
    --header-filter="^($root|$includes)/($folders)/" --extra-arg=-Wno-unknown-warning-option 2>&1 |
  sed '/^[0-9]* warnings\? generated\.$/d'
