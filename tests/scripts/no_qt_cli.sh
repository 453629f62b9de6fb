#!/bin/bash
# ravlox-cli links no Qt library, so that it runs where Qt is not installed.
source "$(dirname "$0")/lib.sh"
# read ldd once: a grep -q that stops early would break the pipe under pipefail
libraries="$(ldd "$cli")"
qt="$(grep -i 'libqt' <<<"$libraries" || true)"
[ -z "$qt" ] || { echo "FAIL: ravlox-cli links Qt: $qt"; exit 1; }
grep -q 'libc\.so' <<<"$libraries" || { echo "FAIL: ldd shows nothing: $libraries"; exit 1; }
echo "no_qt_cli: ok"
