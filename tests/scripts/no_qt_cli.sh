#!/bin/bash
# ravlox-cli links no Qt library, so that it runs where Qt is not installed.
set -euo pipefail
cli="$1"
qt="$(ldd "$cli" | grep -i 'libqt' || true)"
[ -z "$qt" ] || { echo "FAIL: ravlox-cli links Qt: $qt"; exit 1; }
ldd "$cli" | grep -q 'libc\.so' || { echo "FAIL: ldd shows nothing: $(ldd "$cli")"; exit 1; }
echo "no_qt_cli: ok"
