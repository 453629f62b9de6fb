#!/bin/bash
# The experiment kill test by hand, on the program in build/:
# tests/experiment_kill_test.sh --kills 100
here="$(cd "$(dirname "$0")" && pwd)"
cli="${RAVLOX_CLI:-$here/../build/cli/ravlox-cli}"
[ -x "$cli" ] || { echo "no $cli: build first (make build), or set RAVLOX_CLI"; exit 2; }
exec bash "$here/scripts/experiment_kill_test.sh" "$cli" "$@"
