#!/usr/bin/env bash
# The browser build's figures (bench/web/web_figures.mjs) on the release binaries, with the
# machine's load. Needs make web. Usage: scripts/web-figures.sh [SECONDS of autoplay, 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
uptime
node --experimental-websocket --no-warnings "$root/bench/web/web_figures.mjs" \
  "$root/build/bin/pulp-scores" "$root/build/bin/pulp-parade" "$root/build/web/play" "${1:-60}"
uptime
