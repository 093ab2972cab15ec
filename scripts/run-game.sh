#!/usr/bin/env bash
# Opens the game window; without a display it says how to play headless.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/bin/pulp-parade
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset)."
  echo "Run the game headless instead, for example:"
  echo "  $game --headless --autoplay --frames 3600"
  echo "or under a virtual display: xvfb-run $game"
  exit 1
fi
exec "$game" "$@"
