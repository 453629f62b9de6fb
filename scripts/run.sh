#!/bin/sh
# Starts the desktop program, or says how to use the headless one when there is no display.
build="${1:-build}"
if [ -x "$build/gui/ravlox" ] && { [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; }; then
  exec "$build/gui/ravlox"
fi
if [ -x "$build/gui/ravlox" ]; then
  echo "No display found (DISPLAY is not set). Run the headless program instead, for example:"
  echo "  $build/cli/ravlox-cli new --name demo --file runs/demo.npf"
  echo "  $build/cli/ravlox-cli run runs/demo.npf --generations 5"
fi
exec "$build/cli/ravlox-cli" options
