#!/bin/bash
# The Debian package: made with make package from the tested build, installed with apt-get
# on this machine, its programs run from the installed prefix in a fresh folder, then removed.
set -euo pipefail
cd "$(dirname "$0")/.."
make package
deb="$(ls "$PWD"/build/ravlox_*.deb)"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb"
work="$(mktemp -d)"
trap 'rm -rf "$work"; $sudo apt-get remove -y -qq ravlox > /dev/null 2>&1 || true' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work"
[ "$(command -v ravlox-cli)" = /usr/bin/ravlox-cli ] || { echo "ravlox-cli is not in /usr/bin"; exit 1; }
ravlox-cli --version
ravlox-cli new --name pop --file pop --seed 1 --set GeneticAlphabetType=Lsys | tail -1
ravlox-cli run pop.npf --generations 1 --seed 1 | tail -1
ravlox-cli plot pop.dat --png pop.png
[ -s pop.png ]
set +e
QT_QPA_PLATFORM=offscreen timeout 3 ravlox
rc=$?
set -e
[ "$rc" = 124 ] || { echo "the installed desktop program ended with $rc"; exit 1; }
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq ravlox
[ ! -e /usr/bin/ravlox-cli ] && [ ! -e /usr/share/ravlox ] || { echo "ravlox was not removed cleanly"; exit 1; }
echo "package: 1 passed, 0 failed"
