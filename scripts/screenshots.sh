#!/bin/sh
# Takes the README's screenshots of the desktop program on a virtual display: the main
# window at start, the world view during a run started from the menu, and the options
# dialog. Drives the program with xdotool keys; writes docs/screenshots/*.png.
# usage: scripts/screenshots.sh [BUILD_FOLDER]   (needs xvfb-run, xdotool and ImageMagick)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [ -z "$RAVLOX_ON_XVFB" ]; then
  RAVLOX_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$build"
fi
out="$root/docs/screenshots"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$out" "$work/runs"

# waits for a window with exactly this title and prints its id
window() { xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
keys() { xdotool windowfocus --sync "$main" key --delay 150 "$@"; sleep 0.5; }
wait_for_file() {
  i=0
  until [ -e "$1" ]; do
    i=$((i + 1)); [ $i -lt 600 ] || { echo "no $1" >&2; exit 1; }
    sleep 0.1
  done
}

"$build/gui/ravlox" &
pid=$!
main=$(window "Ravlox version 2.1.32")
sleep 1
import -window "$main" "$out/main-window.png"

# File > Options, then Apply
keys alt+f Down Return
dialog=$(window "Ravlox - Options")
sleep 0.5
import -window "$dialog" "$out/options-dialog.png"
xdotool mousemove --window "$dialog" 373 844 click 1
sleep 0.5

# Run > New Run: a population "demo" in runs/
keys alt+r Return
box=$(window "Population name entry box")
xdotool windowfocus --sync "$box" type "demo"
xdotool key Return
files=$(window "Choose location for new neural population file")
xdotool windowfocus --sync "$files" type "$work/runs/demo.npf"
xdotool key Return
wait_for_file "$work/runs/_temp/democg4h240.ncf"
sleep 1

# Delay > Add Delay, so that an animat's steps can be watched; Run > Start in a larger
# window, let the first animat live a few seconds, then Run > Stop
keys alt+d Return
xdotool windowsize --sync "$main" 1100 900
keys alt+r Down Return
sleep 6
import -window "$main" "$out/world-run.png"
keys alt+r Down Down Return
message=$(window "Ravlox")
xdotool windowfocus --sync "$message" key Return
sleep 0.5

# File > Exit
keys alt+f Down Down Return
wait "$pid"
pid=""
echo "screenshots in $out"
