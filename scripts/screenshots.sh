#!/bin/sh
# Takes the README's screenshots of the desktop program on a virtual display: the main
# window at start, the world view during a run started from the menu, the options
# dialog, the fitness plot, a replay with its brain panel and the network picture. Drives the program with xdotool keys; writes docs/screenshots/*.png.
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
xdotool windowmove --sync "$main" 0 0
xdotool windowsize --sync "$main" 1000 800
keys alt+r Down Return
sleep 6
import -window "$main" "$out/world-run.png"
keys alt+r Down Down Return
message=$(window "Ravlox")
xdotool windowfocus --sync "$message" key Return
sleep 0.5

# the windows that show what evolves, on a population with three evaluated generations
# made headless: File > Open it, View > Fitness Plot, Run > Replay Animat... (the best,
# watched with the step delay), View > Brain of Animat...
"$build/cli/ravlox-cli" new --name seen --file "$work/runs/seen.npf" --seed 4 > /dev/null
"$build/cli/ravlox-cli" run "$work/runs/seen.npf" --generations 3 --seed 4 > /dev/null
xdotool windowsize --sync "$main" 800 640
xdotool windowmove --sync "$main" 0 0
keys alt+f Return
files=$(window "Choose neural population file")
xdotool windowfocus --sync "$files" key ctrl+a type "$work/runs/seen.npf"
xdotool key Return
sleep 2
# the first menu key after the file dialog can be lost: ask until the window shows
until plot=$(xdotool search --onlyvisible --name "^Fitness Plot - seen\$" | head -1) && [ -n "$plot" ]; do
  keys Escape alt+v Return
  sleep 1
done
import -window "$plot" "$out/fitness-plot.png"
xdotool windowunmap --sync "$plot"
keys alt+r Up Return
box=$(window "Replay Animat")
xdotool windowfocus --sync "$box" key Return
panel=$(xdotool search --sync --onlyvisible --name "^Replay Animat [0-9]+\$" | head -1)
sleep 5
eval "$(xdotool getwindowgeometry --shell "$panel")"
import -window root -crop "$((X + WIDTH))x$((Y + HEIGHT > 700 ? Y + HEIGHT : 700))+0+0" \
  "$out/replay.png"
keys alt+r Return
sleep 0.5
keys alt+v Down Return
box=$(window "Brain of Animat")
xdotool windowfocus --sync "$box" key ctrl+a type "1"
xdotool key Return
brain=$(window "Brain of GNN Animat 1 of generation 3")
sleep 1
import -window "$brain" "$out/brain-of-animat.png"

# File > Exit
keys alt+f Down Down Return
wait "$pid"
pid=""
echo "screenshots in $out"
