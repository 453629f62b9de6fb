#!/bin/sh
# Takes the README's screenshots of the desktop program on a virtual laptop screen of
# 1366 x 768 pixels with a window manager (openbox): the main window at start, the world
# view during a run started from the menu, the options dialog, the fitness plot, a replay
# with its brain panel and the network picture. Drives the program with xdotool keys,
# checks that the options dialog and the replay panel are wholly on the screen and that
# Apply can be reached; writes docs/screenshots/*.png.
# usage: scripts/screenshots.sh [BUILD_FOLDER [SCREEN [OUT_FOLDER]]]
#   SCREEN: WIDTHxHEIGHT, 1366x768 unless given (the README's); OUT_FOLDER: docs/screenshots
#   (needs xvfb-run, openbox, xdotool, xwininfo and xprop, ImageMagick)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
screen=${2:-1366x768}
out=${3:-$root/docs/screenshots}
if [ -z "$RAVLOX_ON_XVFB" ]; then
  RAVLOX_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" sh "$0" "$build" "$screen" "$out"
fi
screen_width=${screen%x*}
screen_height=${screen#*x}
work=$(mktemp -d)
pid=""
wm=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$out" "$work/runs"

# waits for a visible window whose whole title matches and prints its id
window() { xdotool search --sync --onlyvisible --name "^$1\$" | head -1; }
keys() { xdotool windowfocus --sync "$main" key --delay 150 "$@"; sleep 0.5; }
wait_for_file() {
  i=0
  until [ -e "$1" ]; do
    i=$((i + 1)); [ $i -lt 600 ] || { echo "no $1" >&2; exit 1; }
    sleep 0.1
  done
}
# the window's client area as X, Y, WIDTH, HEIGHT (xdotool's place is off under a
# window manager), then with its frame, title bar included
client() {
  eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/X=\1/p
    s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/Y=\1/p; s/^ *Width: *\([0-9]*\)/WIDTH=\1/p
    s/^ *Height: *\([0-9]*\)/HEIGHT=\1/p')"
}
frame() {
  client "$1"
  set -- $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  X=$((X - $1)); Y=$((Y - $3)); WIDTH=$((WIDTH + $1 + $2)); HEIGHT=$((HEIGHT + $3 + $4))
}
on_screen() {
  frame "$1"
  if [ $X -lt 0 ] || [ $Y -lt 0 ] || [ $((X + WIDTH)) -gt "$screen_width" ] ||
    [ $((Y + HEIGHT)) -gt "$screen_height" ]; then
    echo "$2 is not wholly on the screen: ${WIDTH}x$HEIGHT at $X,$Y" >&2
    exit 1
  fi
}
# a window with its frame
shot() { import -frame -window "$1" "$out/$2"; }
screen_shot() { import -window root "$out/$1"; }

openbox --startup "touch $work/wm-ready" > /dev/null 2>&1 &
wm=$!
wait_for_file "$work/wm-ready"

"$build/gui/ravlox" &
pid=$!
# the caption carries the build's version
main=$(window "Ravlox version $("$build/cli/ravlox-cli" --version | cut -d' ' -f2)")
sleep 1
on_screen "$main" "The main window"
shot "$main" main-window.png
frame "$main"
start_x=$X start_y=$Y
client "$main"
start_width=$WIDTH start_height=$HEIGHT

# File > Options: the whole screen, the dialog centred on it; then Apply, scrolled to
keys alt+f Down Return
dialog=$(window "Ravlox - Options")
sleep 0.5
on_screen "$dialog" "The options dialog"
screen_shot options-dialog.png
client "$dialog"
xdotool mousemove --window "$dialog" 400 300 click --repeat 30 --delay 20 5
sleep 0.5
# the client area is 879 pixels high, Apply at 336, 828, 75 x 33 in it
xdotool mousemove --window "$dialog" 373 $((844 - (879 - HEIGHT))) click 1
i=0
while xdotool search --onlyvisible --name "^Ravlox - Options\$" > /dev/null 2>&1; do
  i=$((i + 1)); [ $i -lt 50 ] || { echo "Apply could not be reached" >&2; exit 1; }
  sleep 0.1
done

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
xdotool windowsize --sync "$main" 1000 680
keys alt+r Down Return
sleep 6
on_screen "$main" "The main window"
shot "$main" world-run.png
keys alt+r Down Down Return
message=$(window "Ravlox")
xdotool windowfocus --sync "$message" key Return
sleep 0.5

# the windows that show what evolves, on a population with three evaluated generations
# made headless: File > Open it, View > Fitness Plot, Run > Replay Animat... (the best,
# at the replay's own delay) beside the main window at its start place, View > Brain of
# Animat... (the animat of the replay)
"$build/cli/ravlox-cli" new --name seen --file "$work/runs/seen.npf" --seed 4 > /dev/null
"$build/cli/ravlox-cli" run "$work/runs/seen.npf" --generations 3 --seed 4 > /dev/null
xdotool windowsize --sync "$main" "$start_width" "$start_height"
xdotool windowmove --sync "$main" "$start_x" "$start_y"
on_screen "$main" "The main window"
keys alt+f Return
files=$(window "Choose neural population file")
xdotool windowfocus --sync "$files" key ctrl+a type "$work/runs/seen.npf"
xdotool key Return
sleep 2
# the first menu key after the file dialog can be lost: ask until the window shows
until plot=$(xdotool search --onlyvisible --name "^Fitness Plot - seen.dat\$" 2>/dev/null | head -1) && [ -n "$plot" ]; do
  keys Escape alt+v Return
  sleep 1
done
sleep 0.5
shot "$plot" fitness-plot.png
xdotool windowunmap --sync "$plot"
keys alt+r Up Return
box=$(window "Replay Animat")
xdotool windowfocus --sync "$box" key Return
panel=$(xdotool search --sync --onlyvisible --name "^Replay Animat [0-9]+\$" | head -1)
sleep 5
on_screen "$panel" "The replay panel"
screen_shot replay.png
keys alt+r Return
sleep 0.5
keys alt+v Down Return
box=$(window "Brain of Animat")
xdotool windowfocus --sync "$box" key Return
brain=$(xdotool search --sync --onlyvisible --name "^Brain of GNN Animat [0-9]+ of generation 2\$" | head -1)
sleep 1
on_screen "$brain" "The network picture"
shot "$brain" brain-of-animat.png

# File > Exit
keys alt+f Down Down Return
wait "$pid"
pid=""
echo "screenshots in $out"
