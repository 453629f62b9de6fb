#!/bin/sh
# Takes the README's screenshots of the desktop program on a virtual screen (1366 x 768
# pixels unless told) with a window manager (openbox): the main window at start, the
# world view during a run started from the menu, the options dialog, the message box
# that ends a run, the fitness plot, the experiment plot, a replay with its brain panel
# and the network picture. Drives the program with xdotool keys and checks that every
# window, with the frame the window manager gives it, is wholly on the screen, that the
# options dialog is the same and centred at each showing and that Apply can be reached,
# and that a plot window closed and opened again comes back where it was; writes
# docs/screenshots/*.png. scripts/screen_sizes.sh runs it on the screens people have.
# usage: scripts/screenshots.sh [BUILD_FOLDER [SCREEN [OUT_FOLDER [SCALE]]]]
#   SCREEN: WIDTHxHEIGHT, 1366x768 unless given (the README's); OUT_FOLDER: docs/screenshots;
#   SCALE: the windows' scale (QT_SCALE_FACTOR), 1 unless given
#   (needs xvfb-run, openbox, xdotool, xwininfo and xprop, ImageMagick)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
screen=${2:-1366x768}
out=${3:-$root/docs/screenshots}
scale=${4:-1}
if [ -z "$RAVLOX_ON_XVFB" ]; then
  RAVLOX_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" sh "$0" "$build" "$screen" "$out" "$scale"
fi
export QT_SCALE_FACTOR="$scale"
screen_width=${screen%x*}
screen_height=${screen#*x}
work=$(mktemp -d)
pid=""
wm=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$out" "$work/runs"

# waits for a visible window whose whole title matches and prints its id (a search fails
# when a window it looks at goes in the meantime, as a closing file dialog's do)
window() {
  i=0
  until found=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -1) &&
    [ -n "$found" ]; do
    i=$((i + 1)); [ $i -lt 300 ] || { echo "no window \"$1\"" >&2; exit 1; }
    sleep 0.1
  done
  echo "$found"
}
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
# the window's frame now, as "WIDTHxHEIGHT+X+Y"
frame_text() { frame "$1"; echo "${WIDTH}x$HEIGHT+$X+$Y"; }
# the window's frame is FRAME_TEXT, give or take the pixel that rounding to a scale of
# more than 1 can move it
same_frame() {
  frame "$1"
  set -- "$1" "$2" "$3" $(echo "$2" | sed 's/[x+]/ /g')
  if [ "$WIDTH" -ne "$4" ] || [ "$HEIGHT" -ne "$5" ] || [ $(((X - $6) * (X - $6))) -ge $((scale * scale)) ] ||
    [ $(((Y - $7) * (Y - $7))) -ge $((scale * scale)) ]; then
    echo "$3 came back as ${WIDTH}x$HEIGHT+$X+$Y, not $2" >&2
    exit 1
  fi
}
# the frame is centred on the screen, give or take a pixel
centred() {
  frame "$1"
  dx=$((2 * X + WIDTH - screen_width)); dy=$((2 * Y + HEIGHT - screen_height))
  if [ ${dx#-} -gt 2 ] || [ ${dy#-} -gt 2 ]; then
    echo "$2 is not centred: ${WIDTH}x$HEIGHT at $X,$Y" >&2
    exit 1
  fi
}
# closes the window as its close button would (openbox's Alt+F4), once it has the focus
close_window() {
  xdotool windowactivate --sync "$1"
  i=0
  until [ "$(xdotool getactivewindow)" = "$1" ]; do
    i=$((i + 1)); [ $i -lt 50 ] || { echo "$2 does not take the focus" >&2; exit 1; }
    sleep 0.1
  done
  xdotool key alt+F4
  i=0
  while xdotool search --onlyvisible --name "^$3\$" > /dev/null 2>&1; do
    i=$((i + 1)); [ $i -lt 50 ] || { echo "$2 does not close" >&2; exit 1; }
    sleep 0.1
  done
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
centred "$dialog" "The options dialog"
first_options=$(frame_text "$dialog")
screen_shot options-dialog.png
# Esc closes it; shown again, it has the same frame at the same place
xdotool windowfocus --sync "$dialog" key Escape
i=0
while xdotool search --onlyvisible --name "^Ravlox - Options\$" > /dev/null 2>&1; do
  i=$((i + 1)); [ $i -lt 50 ] || { echo "Esc did not close the options dialog" >&2; exit 1; }
  sleep 0.1
done
keys alt+f Down Return
dialog=$(window "Ravlox - Options")
sleep 0.5
same_frame "$dialog" "$first_options" "The options dialog"
client "$dialog"
xdotool mousemove --window "$dialog" 400 300 click --repeat 30 --delay 20 5
sleep 0.5
# the client area is 879 pixels high, Apply at 336, 828, 75 x 33 in it
xdotool mousemove --window "$dialog" $((373 * scale)) $((HEIGHT - (879 - 844) * scale)) click 1
i=0
while xdotool search --onlyvisible --name "^Ravlox - Options\$" > /dev/null 2>&1; do
  i=$((i + 1)); [ $i -lt 50 ] || { echo "Apply could not be reached" >&2; exit 1; }
  sleep 0.1
done

# Run > New Run: a population "demo" in runs/
keys alt+r Return
box=$(window "Population name entry box")
sleep 0.5
on_screen "$box" "The name box"
xdotool windowfocus --sync "$box" type "demo"
xdotool key Return
files=$(window "Choose location for new neural population file")
xdotool windowfocus --sync "$files" type "$work/runs/demo.npf"
xdotool key Return
wait_for_file "$work/runs/_temp/democg4h240.ncf"
sleep 1

# Delay > Add Delay, so that an animat's steps can be watched; Run > Start (Alt+R, S: the
# key of Start and Stop, of which only Start is enabled) in a larger window, let the first
# animat live a few seconds, then Run > Stop (Alt+R, S again)
keys alt+d Return
xdotool windowmove --sync "$main" 0 0
xdotool windowsize --sync "$main" 1000 680
keys alt+r s
sleep 6
on_screen "$main" "The main window"
shot "$main" world-run.png
keys alt+r s
message=$(window "Ravlox")
sleep 0.5
on_screen "$message" "The message box"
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
on_screen "$plot" "The fitness plot"
shot "$plot" fitness-plot.png
# closed and opened again, where it was
plot_frame=$(frame_text "$plot")
close_window "$plot" "The fitness plot" "Fitness Plot - seen.dat"
keys alt+v Return
plot=$(window "Fitness Plot - seen.dat")
sleep 0.5
same_frame "$plot" "$plot_frame" "The fitness plot"
close_window "$plot" "The fitness plot" "Fitness Plot - seen.dat"

# View > Experiment Plot... on an experiment of two conditions, two runs each, five
# generations, with made-up rows and scores
mkdir -p "$work/experiment"
printf '[Experiment]\nName=seen\nGenerations=5\nReplicates=2\nSeed=1\n[Vary]\nrcp_bias=10,40\n' \
  > "$work/experiment/experiment.ini"
for run in c1-r1:3 c1-r2:5 c2-r1:1 c2-r2:2; do
  name=${run%:*} step=${run#*:}
  mkdir -p "$work/experiment/$name"
  printf '[Main]\r\nPopulationGeneration=5\r\n' > "$work/experiment/$name/$name.npf"
  {
    printf 'gen\tmfct\tafct\tmbct\tabct\r\n'
    for g in 0 1 2 3 4; do
      printf '%d\t%d\t%d\t40\t9\r\n' $g $((10 + g * step * 2)) $((3 + g * step))
    done
  } > "$work/experiment/$name/$name.dat"
  # the plot draws the exact measures of every animat's scores
  awk -v step="$step" 'BEGIN {
    printf "generation\tanimat\tfood\tbumps\r\n"
    for (g = 0; g <= 4; g++) for (n = 1; n <= 240; n++)
      printf "%d\t%d\t%d\t9\r\n", g, n, n % 20 + g * step * 2
  }' > "$work/experiment/$name/$name.scores.tsv"
done
keys alt+v Up Return
files=$(window "Choose an experiment folder")
xdotool windowfocus --sync "$files" key ctrl+a type "$work/experiment"
xdotool key Return
experiment=$(window "Experiment Plot - seen")
sleep 1
on_screen "$experiment" "The experiment plot"
shot "$experiment" experiment-plot-window.png
close_window "$experiment" "The experiment plot" "Experiment Plot - seen"
keys alt+r Up Return
box=$(window "Replay Animat")
xdotool windowfocus --sync "$box" key Return
panel=$(window "Replay Animat [0-9]+")
sleep 5
on_screen "$panel" "The replay panel"
screen_shot replay.png
keys alt+r Return
sleep 0.5
keys alt+v Down Return
box=$(window "Brain of Animat")
xdotool windowfocus --sync "$box" key Return
brain=$(window "Brain of GNN Animat [0-9]+ of generation 2")
sleep 1
on_screen "$brain" "The network picture"
shot "$brain" brain-of-animat.png

# File > Exit
keys alt+f Down Down Return
wait "$pid"
pid=""
echo "screenshots in $out"
