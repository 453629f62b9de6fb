#!/bin/sh
# Installs the Debian packages that building and testing Ravlox needs; nothing when all
# are present. Uses sudo when not run as root.
set -e
packages="cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-base-dev-tools
qt6-charts-dev libcli11-dev libgl-dev libgraphviz-dev graphviz xvfb xauth xdotool imagemagick clang libclang-rt-14-dev clang-format
clang-tidy strace python3 bc ffmpeg pkg-config man-db procps file dpkg-dev help2man appstream desktop-file-utils
openbox x11-utils slurm-wlm munge libboost-math-dev qt6-svg-dev python3-scipy python3-pandas
python3-html5lib chromium tidy poppler-utils"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
