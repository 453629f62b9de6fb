#!/bin/sh
# Draws the sprite PNGs into graphics/ with ImageMagick. Every picture is 64 x 64 pixels
# with a transparent ground; the program scales it down to the cell size (8 to 30 pixels),
# so the shapes are bold and outlined to stay readable when small.
set -e
out="${1:-$(dirname "$0")/../graphics}"
mkdir -p "$out"
im() { convert -size 64x64 xc:none "$@"; }

# a beetle facing north: legs, antennae, head, spotted shell; light legs show on black
bug="$out/herb_north.png"
im -stroke '#e8b070' -strokewidth 3.5 -fill none \
  -draw "polyline 22,28 12,24 6,16" -draw "polyline 42,28 52,24 58,16" \
  -draw "polyline 20,38 9,38 4,42" -draw "polyline 44,38 55,38 60,42" \
  -draw "polyline 22,48 12,52 8,60" -draw "polyline 42,48 52,52 56,60" \
  -strokewidth 2 -draw "polyline 28,12 24,6 19,3" -draw "polyline 36,12 40,6 45,3" \
  -fill '#6a3c12' -stroke '#e8b070' -strokewidth 2 -draw "circle 32,15 32,6" \
  -fill '#ff9a1f' -stroke '#6b3500' -strokewidth 2.5 -draw "ellipse 32,38 17,22 0,360" \
  -stroke '#6b3500' -strokewidth 2 -draw "line 32,19 32,58" \
  -fill '#ffd08a' -stroke none -draw "ellipse 25,30 3,5 0,360" -draw "ellipse 39,30 3,5 0,360" \
  -fill '#3a1e05' -draw "circle 24,42 24,46" -draw "circle 40,42 40,46" \
  -draw "circle 27,52 27,55" -draw "circle 37,52 37,55" \
  -fill white -draw "circle 28,13 28,10.5" -draw "circle 36,13 36,10.5" \
  -fill black -draw "circle 28,12.5 28,11.5" -draw "circle 36,12.5 36,11.5" \
  "$bug"
convert "$bug" -rotate 90 "$out/herb_east.png"
convert "$bug" -rotate 180 "$out/herb_south.png"
convert "$bug" -rotate 270 "$out/herb_west.png"

# a pac-man with an open mouth; drawn facing east, mirrored for west so the eye stays up
pac="$out/pac-man1_east.png"
im -fill '#ffe020' -stroke '#a07800' -strokewidth 2.5 \
  -draw "path 'M 32,33 L 57,17 A 29,29 0 1,0 57,49 Z'" \
  -fill '#fff6b0' -stroke none -draw "ellipse 22,20 6,4 0,360" \
  -fill black -draw "circle 33,16 33,11.5" \
  "$pac"
convert "$pac" -flop "$out/pac-man1_west.png"
convert "$pac" -rotate 270 "$out/pac-man1_north.png"
convert "$pac" -flop -rotate 270 -flop "$out/pac-man1_south.png"

# a tuft of grass
im -stroke '#0f3d12' -strokewidth 1.5 \
  -fill '#2e8b32' -draw "polygon 8,60 18,60 4,22" -draw "polygon 44,60 56,60 62,18" \
  -fill '#43a83f' -draw "polygon 14,60 26,60 18,8" -draw "polygon 36,60 48,60 48,6" \
  -fill '#6cc24a' -draw "polygon 24,60 38,60 31,2" \
  -fill '#8fdc5a' -draw "polygon 20,60 28,60 30,26" -draw "polygon 34,60 42,60 38,30" \
  "$out/grass.png"

# two cherries on one stem with a leaf
im -fill none -stroke '#4e6b1c' -strokewidth 3 \
  -draw "path 'M 20,40 Q 24,20 38,8'" -draw "path 'M 44,42 Q 42,24 38,8'" \
  -fill '#5fae2e' -stroke '#2f5a14' -strokewidth 1.5 -draw "path 'M 38,8 Q 48,0 58,8 Q 48,16 38,8 Z'" \
  -fill '#d81b2a' -stroke '#6a0010' -strokewidth 2 \
  -draw "circle 19,46 19,33" -draw "circle 44,47 44,34" \
  -fill '#ff8a8a' -stroke none -draw "ellipse 14,41 3,4 0,360" -draw "ellipse 39,42 3,4 0,360" \
  "$out/cherry1.png"

# boulders: one rock lit from the top left, light and dark, each in four turns
boulder() { # fill, outline, highlight, shadow, file
  im -fill "$1" -stroke "$2" -strokewidth 2.5 \
    -draw "polygon 6,40 10,20 24,8 44,8 57,20 60,40 50,56 30,60 12,54" \
    -fill "$3" -stroke none -draw "polygon 12,24 24,12 40,12 30,22 18,30" \
    -fill "$4" -draw "polygon 58,40 50,54 30,58 40,48 54,36" \
    -fill none -stroke "$2" -strokewidth 2 -draw "polyline 34,30 40,38 38,46" \
    -draw "polyline 20,42 26,46" \
    "$5"
}
boulder '#9a9a96' '#3c3c3a' '#cfcfca' '#6e6e6a' "$out/boulder1.png"
boulder '#5e5a56' '#1e1c1a' '#8a8580' '#3e3b38' "$out/boulderdark1.png"
for kind in boulder1 boulderdark1; do
  cp "$out/$kind.png" "$out/${kind}_north.png"
  convert "$out/$kind.png" -rotate 90 "$out/${kind}_east.png"
  convert "$out/$kind.png" -rotate 180 "$out/${kind}_south.png"
  convert "$out/$kind.png" -rotate 270 "$out/${kind}_west.png"
done
rm "$out/boulderdark1.png"

# water: a full tile of blue with light waves, so that neighbouring cells join up
convert -size 64x64 gradient:'#2a7fd4-#0d3f8a' -fill none -stroke '#8cc8ff' -strokewidth 3 \
  -draw "path 'M -4,16 Q 4,10 12,16 T 28,16 T 44,16 T 60,16 T 76,16'" \
  -draw "path 'M -12,38 Q -4,32 4,38 T 20,38 T 36,38 T 52,38 T 68,38'" \
  -stroke '#5aa8f0' -strokewidth 2 \
  -draw "path 'M -4,56 Q 4,51 12,56 T 28,56 T 44,56 T 60,56 T 76,56'" \
  "$out/water1.png"

# a maze wall: a dark block edged in bright blue
im -fill '#0a0a3a' -draw "rectangle 0,0 63,63" \
  -fill none -stroke '#3a5cff' -strokewidth 6 -draw "roundrectangle 5,5 58,58 10,10" \
  -stroke '#9db0ff' -strokewidth 2 -draw "roundrectangle 5,5 58,58 10,10" \
  "$out/pac-man_barrier1.png"

# plain 8-bit RGBA files, without the time stamps that would change them on every run
for f in "$out"/*.png; do
  convert "$f" -define png:color-type=6 -define png:bit-depth=8 -define png:exclude-chunks=date,time -strip "$f"
done
