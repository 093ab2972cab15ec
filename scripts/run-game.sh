#!/usr/bin/env bash
# Opens the game window beside a local score server; without a display it says how to play
# headless (with --check-display it only checks that). A score server address given with
# --score-server (or in the settings) is used as is; otherwise a local pulp-scores on SQLite is
# started for the session and stopped afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
game=$bin/pulp-parade

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset)."
  echo "Play headless instead, for example:"
  echo "  make build-release DEPS=deps-run && $game --headless --autoplay --frames 3600"
  echo "or under a virtual display: xvfb-run $game"
  exit 1
fi
# A display that is named but cannot be reached (DISPLAY=:99 with no X server there) is said
# here too, without X tools: an X server listens on its socket (or TCP port 6000 + N on another
# host), a Wayland compositor on its socket in XDG_RUNTIME_DIR.
display_reachable() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [ -S "$socket" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] || return 1
  local host=${DISPLAY%%:*} number=${DISPLAY#*:}
  number=${number%%.*}
  [[ $number =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ]
  else
    (exec 3<>"/dev/tcp/$host/$((6000 + number))") 2>/dev/null
  fi
}
if ! display_reachable; then
  echo "The display cannot be opened (DISPLAY=${DISPLAY:-} WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}):"
  echo "no X server or Wayland compositor answers there."
  echo "Play headless instead: $game --headless --autoplay --frames 3600"
  exit 1
fi
# --check-display: only the checks above, before anything is installed or built.
[ "${1:-}" = --check-display ] && exit 0

data=${XDG_DATA_HOME:-$HOME/.local/share}/pulp-parade
args=("$@")
if ! printf '%s\n' "${args[@]}" | grep -qx -- '--score-server'; then
  if (exec 3<>/dev/tcp/127.0.0.1/8088) 2>/dev/null; then
    echo "A score server already answers on 127.0.0.1:8088; using it."
  else
    mkdir -p "$data/scores"
    "$bin/pulp-scores" --listen 127.0.0.1:8088 --data-dir "$data/scores" >"$data/scores/server.log" 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
    echo "Local score server started (log: $data/scores/server.log)."
  fi
  args+=(--score-server http://127.0.0.1:8088)
fi
"$game" "${args[@]}"
