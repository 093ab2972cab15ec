#!/usr/bin/env bash
# Runs every benchmark on the release build (build/bin, or BIN_DIR): physics against bare Box2D,
# the engine frame against bare Box2D, the wheel world against LÖVE (the `love` program), start-up (also against LÖVE's),
# the network poll, the game's autoplay of one level and of 50 in a row, the bot's cost against an idle frame, the first-try win rate
# of the bot and the scripted new player on levels 1-10, the leaderboard filling
# from a local score server and the screenshot frame. A benchmark not built stops the run before
# it starts; one that fails is named at the end and the run exits with an error. The score
# server's load benchmark takes minutes and runs with --server.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BIN_DIR:-build/bin}
benches=(physics_bench engine_frame_bench wheel_bench startup_bench pp_net_bench game_bench
  autoplay_frame_bench game_levels_bench win_rate_bench board_bench screenshot_bench)
missing=()
for b in "${benches[@]}"; do
  [ -x "$bin/$b" ] || missing+=("$b")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "run-bench: not built in $bin: ${missing[*]}" >&2
  exit 1
fi

failed=()
run() {
  echo "== ${*#"$bin/"}"
  "$@" || failed+=("${*#"$bin/"}")
}
echo "== machine: $(nproc) cores"
run "$bin/physics_bench" --benchmark_min_time=0.5
run "$bin/engine_frame_bench" --benchmark_min_time=0.5
for bodies in 10 50 200; do
  run "$bin/wheel_bench" --bodies "$bodies"
done
run "$bin/startup_bench" "$bin/pulp-parade" scenes/demo.json
run "$bin/startup_bench" "$bin/pulp-parade" scenes/game.json
run env BIN="$bin/pulp-parade" bash bench/engine/startup_vs_love.sh
run "$bin/pp_net_bench" --benchmark_min_time=0.2
run "$bin/game_bench"
run "$bin/autoplay_frame_bench"
run "$bin/game_levels_bench"
run "$bin/win_rate_bench"
run "$bin/board_bench"
run "$bin/screenshot_bench"
if [ "${1:-}" = "--server" ]; then
  run bash scripts/server-bench.sh
else
  echo "== score server load benchmark not run: scripts/run-bench.sh --server runs it"
fi
if [ ${#failed[@]} -gt 0 ]; then
  printf 'run-bench: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
