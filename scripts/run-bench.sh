#!/usr/bin/env bash
# Runs the benchmarks on the release build: physics, the engine frame against bare Box2D,
# start-up, and the game's autoplay benchmark when it is built. The score server's load
# benchmark takes longer and runs with --server.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
echo "== machine: $(nproc) cores"
[ -x "$bin/physics_bench" ] && "$bin/physics_bench" --benchmark_min_time=0.5
[ -x "$bin/engine_frame_bench" ] && "$bin/engine_frame_bench" --benchmark_min_time=0.5
"$bin/startup_bench" "$bin/pulp-parade" scenes/demo.json
"$bin/startup_bench" "$bin/pulp-parade" scenes/game.json || true
for b in "$bin"/game_*bench; do [ -x "$b" ] && "$b"; done
if [ "${1:-}" = "--server" ]; then bash scripts/server-bench.sh; fi
