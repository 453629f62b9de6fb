#!/bin/bash
# The layers only point down: no file includes a file of a layer that its own layer does not
# link, so no lower layer includes a higher one and no front end includes another's files.
# The build refuses such an include in every file it compiles (each library is included
# through its own target); this check sees the rest: headers no compiled file includes,
# includes by a relative path, the folders of a build without the desktop program.
# Then the check itself is shown to catch planted bad includes. $1 (ravlox-cli) is not used.
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/../.." && pwd)"

# One row per layer, lowest first: its name, the paths its files start with and, after the
# colon, the layers it links (target_link_libraries). A file may include the files of its own
# layer and of every layer its layer reaches through the links; Qt stands for the <Q...>
# headers. From the CMake link graph:
#   platform < settings < world < brain < genetics < app < experiment
#   world < view < app;  platform < cluster
#   app < cli support < cli;  experiment, cluster < cli
#   experiment, Qt < plot < gui < render;  cli support < render
layers='
Qt          :
platform    platform/ :
settings    settings/ : platform
world       world/ : settings
view        view/ : world
brain       brain/ : world
genetics    genetics/ : brain
app         app/ : genetics view
experiment  experiment/ : app
cluster     cluster/ : platform
cli_support cli/support/ : app
cli         cli/ : cli_support experiment cluster
plot        plot/ : experiment Qt
gui         gui/ : plot Qt
render      render/ : gui cli_support
'

# Prints every include that breaks the table as FILE:LINE and the rule, for the files under
# folder $1; fails when there is one.
check() {
  local folders
  folders="$(awk -F: '{ n = split($1, f, " "); for (i = 2; i <= n; ++i) print f[i] }' <<<"$layers" \
    | sed 's|/.*||' | sort -u)"
  local files
  # shellcheck disable=SC2086 # the folders are single words
  files="$(cd "$1" && { find $folders -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) \
    2> /dev/null || true; } | sort)"
  [ -n "$files" ] || { echo "no sources under $1"; return 1; }
  # shellcheck disable=SC2086 # no file name has a blank
  (cd "$1" && awk '
    # the table
    FNR == NR {
      if ($0 !~ /:/) next
      split($0, sides, ":")
      words = split(sides[1], f, " ")
      name = f[1]
      order[++layer_count] = name
      for (i = 2; i <= words; ++i) { prefix[++prefix_count] = f[i]; owner[prefix_count] = name }
      reach[name] = " " name " "
      deps = split(sides[2], d, " ")
      for (i = 1; i <= deps; ++i) reach[name] = reach[name] reach[d[i]]
      next
    }
    function LayerOf(path,   i) {
      for (i = 1; i <= prefix_count; ++i)
        if (index(path, prefix[i]) == 1) return owner[i]
      return ""
    }
    function Reachable(name,   i, list) {
      list = ""
      for (i = 1; i <= layer_count; ++i)
        if (order[i] != name && index(reach[name], " " order[i] " ")) list = list " " order[i]
      return list == "" ? " nothing" : list
    }
    /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/ {
      match($0, /[<"][^>"]*[>"]/)
      target = substr($0, RSTART + 1, RLENGTH - 2)
      if (substr($0, RSTART, 1) == "<") {
        if (target !~ /^Q/) next
        to = "Qt"
      } else {
        to = LayerOf(target)
      }
      from = LayerOf(FILENAME)
      where = FILENAME ":" FNR ": #include " substr($0, RSTART, RLENGTH)
      if (to == "") {
        print where ": a file of no layer"
        bad = 1
      } else if (!index(reach[from], " " to " ")) {
        print where ": " from " must not include " to "; it may include" Reachable(from)
        bad = 1
      }
    }
    END { exit bad }
  ' - $files) <<<"$layers"
}

check "$root" || fail "an include points up or across (the layers are in $0)"

# Each planted include: a file, the include, and "bad" when the check must refuse it with
# the file and line named; "good" when it must pass.
plants='
bad  world/planted.cpp           "app/main_window.h"
bad  settings/planted.h          "view/world_view.h"
bad  brain/planted.cpp           "view/world_view.h"
bad  view/planted.cpp            "genetics/breeding.h"
bad  cluster/planted.cpp         "app/commands.h"
bad  experiment/planted.cpp      "cli/registry.h"
bad  cli/planted.cpp             "gui/form1.h"
bad  gui/planted.cpp             "cli/registry.h"
bad  plot/planted.cpp            "gui/form1.h"
bad  render/planted.cpp          "cli/registry.h"
bad  cli/support/planted.cpp     "cli/registry.h"
bad  app/planted.cpp             <QString>
bad  platform/planted.cpp        "tests/support/recording_window.h"
good app/planted.cpp             "view/world_view.h"
good render/planted.cpp          "cli/support/command_line.h"
good gui/planted.cpp             <QWidget>
good gui/planted.cpp             "plot/fitness_plot.h"
good world/planted.cpp           "platform/progress_window.h"
'
failed=0
while read -r want file include; do
  [ -n "$want" ] || continue
  rm -rf "$work/tree"
  mkdir -p "$work/tree/$(dirname "$file")"
  printf '// planted\n#include %s\n' "$include" > "$work/tree/$file"
  if check "$work/tree" > "$work/out"; then got=good; else got=bad; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $file including $include: the check says $got, not $want"; cat "$work/out"
    failed=1
  elif [ "$want" = bad ] && ! grep -qF "$file:2: #include $include: " "$work/out"; then
    echo "FAIL: $file including $include: the message names no file and line"; cat "$work/out"
    failed=1
  fi
done <<<"$plants"
[ "$failed" = 0 ] || exit 1
echo "include_layers: ok"
