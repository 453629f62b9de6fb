#!/bin/sh
# The desktop program's windows on the screens people have, each under a window manager:
# scripts/screenshots.sh on a laptop's 1366 x 768, a small laptop's 1280 x 720 and a
# 1920 x 1080 screen at a scale of 2, each into a folder of its own, so that every window
# is checked on each and its pictures can be looked at.
# usage: scripts/screen_sizes.sh [BUILD_FOLDER [OUT_FOLDER]]
#   OUT_FOLDER: BUILD_FOLDER/screens unless given; the pictures go to OUT_FOLDER/1366x768x1,
#   OUT_FOLDER/1280x720x1 and OUT_FOLDER/1920x1080x2
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$build/screens}
for size in 1366x768:1 1280x720:1 1920x1080:2; do
  screen=${size%:*}
  scale=${size#*:}
  sh "$root/scripts/screenshots.sh" "$build" "$screen" "$out/${screen}x$scale" "$scale"
done
