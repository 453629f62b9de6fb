#!/bin/bash
# ravlox-cli replay --video: a short life's video has one frame per step (or per K steps,
# and the last), of the world's size, as .mp4 and .gif (ffprobe); bad requests are usage
# errors; a failed encoding keeps the file that was there. Nothing to test without
# ravlox-render (a build without the desktop program) or ffmpeg.
source "$(dirname "$0")/lib.sh"
if [ ! -x "$(dirname "$cli")/ravlox-render" ] || ! command -v ffprobe > /dev/null; then
  echo "video_cli: no ravlox-render or no ffprobe here"
  exit 0
fi
cd "$work"
"$cli" new --name pop --file pop --seed 2 --set GeneticAlphabetType=Lsys > /dev/null
"$cli" run pop.npf --generations 1 --seed 2 > /dev/null
# the shortest life of the generation
animat="$(for n in 1 2 3 4 5 6; do echo "$("$cli" replay pop.npf --animat $n | wc -l) $n"; done \
  | sort -n | head -1 | cut -d' ' -f2)"
steps=$(("$("$cli" replay pop.npf --animat "$animat" | wc -l)" - 1))

probe() {  # file: "WIDTH,HEIGHT,FRAMES"
  ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=width,height,nb_read_frames -of csv=p=0 "$1"
}
"$cli" replay pop.npf --animat "$animat" --video a.mp4 2> err || fail "mp4: $(cat err)"
[ "$(probe a.mp4)" = "800,640,$((steps + 1))" ] || fail "mp4 of $steps steps: $(probe a.mp4)"
"$cli" replay pop.npf --animat "$animat" --video a.gif --every 10 --brain 2> err \
  || fail "gif: $(cat err)"
frames=$((steps / 10 + 1 + (steps % 10 > 0)))
[ "$(probe a.gif)" = "1090,640,$frames" ] || fail "gif of $steps steps, every 10: $(probe a.gif)"
[ ! -e a.gif.part ] || fail "the temporary file was left"
# a progress line on a terminal
script -q -e -c "$cli replay pop.npf --animat $animat --video e.mp4 --every 5" /dev/null > terminal \
  || fail "video on a terminal"
tr '\r' '\n' < terminal | grep -q "animat $animat: video $((steps / 5 + 1 + (steps % 5 > 0)))/[0-9]* frames" \
  || fail "no progress line: $(head -c 300 terminal)"

usage() {  # arguments...: exit 2 and one line on stderr
  set +e
  "$cli" replay pop.npf "$@" > /dev/null 2> err
  local rc=$?
  set -e
  [ "$rc" = 2 ] || fail "$*: exit $rc"
  [ "$(wc -l < err)" = 1 ] && grep -q "usage: ravlox-cli replay" err || fail "$*: $(cat err)"
}
usage --animat all --video b.mp4
usage --animat 1 --video b.avi
usage --animat 1 --every 5
usage --animat 1 --video b.mp4 --every 0

# an encoding that fails leaves the file that was there as it was
mkdir ro && echo old > ro/c.mp4 && chmod a-w ro
if [ "$(id -u)" != 0 ]; then
  "$cli" replay pop.npf --animat "$animat" --video ro/c.mp4 2> err && fail "wrote in a read-only folder"
  grep -q "c.mp4" err || fail "message: $(cat err)"
  [ "$(cat ro/c.mp4)" = old ] || fail "the old video was lost"
fi
chmod u+w ro

# ravlox-cli without ravlox-render beside it says so
mkdir alone && cp "$cli" alone/
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$(dirname "$cli")/../CMakeCache.txt")"
if [ ! -e "$prefix/bin/ravlox-render" ]; then
  set +e
  alone/ravlox-cli replay pop.npf --animat 1 --video d.mp4 2> err
  rc=$?
  set -e
  [ "$rc" = 1 ] || fail "without ravlox-render: exit $rc"
  grep -q "ravlox-render is not installed" err || fail "without ravlox-render: $(cat err)"
fi
echo "video_cli: ok"
