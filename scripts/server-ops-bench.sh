#!/usr/bin/env bash
# Times the operator's commands and the public leaderboard page on seeded SQLite leaderboards
# (most players at low levels), with the load average around each step:
#   - at COUNT players: admin find, admin delete (one player in the middle of the ranks),
#     backup, restore and a migration SQLite to SQLite, each a fresh process;
#   - at each of PAGE_COUNTS players: the page with wrk and CONNECTIONS connections for DURATION
#     seconds each: a random page of tier D, browsing tier D with Next, a search by a random
#     name prefix in mixed case,
#     "find me" of a random player, and the first page of every tier;
#   - with --nginx: the rate-limit test through a real nginx (the server test binary).
#   scripts/server-ops-bench.sh [--count N] [--page-counts "N ..."] [--connections C]
#                               [--duration S] [--threads T] [--skip-pages] [--nginx]
# Binaries come from BIN_DIR (default build/bin, the release preset; built when missing); the
# nginx test from TEST_BIN (default build/debug/bin/pp_server_tests). Seeding is in bulk.
# Everything runs under a temporary folder that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

count=1000000
page_counts="1000000 10000000"
connections=50
duration=10
threads=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))
pages=1
nginx=0
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count=$2; shift 2 ;;
    --page-counts) page_counts=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --skip-pages) pages=0; shift ;;
    --nginx) nginx=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
bin=${BIN_DIR:-$repo/build/bin}
if [ ! -x "$bin/pulp-scores" ] || [ ! -x "$bin/pp_server_seed" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target pulp-scores pp_server_seed
fi
if [ "$pages" = 1 ]; then
  command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }
fi
work=$(mktemp -d /tmp/pp-scores-ops.XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

load() { cut -d' ' -f1 /proc/loadavg; }
# Runs a command and prints its wall time in seconds.
timed() {
  local label=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v l="$label" -v s="$start" -v e="$end" 'BEGIN { printf "%-28s %8.3f s\n", l, e - s }'
}

seed() {  # players, data dir
  echo "seeding $1 players (load $(load))"
  "$bin/pp_server_seed" --db sqlite --count "$1" --data-dir "$2"
  echo "database $(du -h "$2/scores.db" | cut -f1); load $(load)"
}

seed "$count" "$work/data"
middle=$(printf 'dev%07d' $((count / 2)))
timed "admin find $middle" "$bin/pulp-scores" admin find "$middle" --data-dir "$work/data" --log "$work/admin.log"
timed "admin delete $middle" "$bin/pulp-scores" admin delete "$middle" --data-dir "$work/data" --log "$work/admin.log"
timed "backup" "$bin/pulp-scores" backup --to "$work/backup.db" --data-dir "$work/data" --log "$work/admin.log"
timed "restore" "$bin/pulp-scores" restore --from "$work/backup.db" --data-dir "$work/restored" --log "$work/admin.log"
timed "migrate sqlite -> sqlite" "$bin/pulp-scores" migrate --from "sqlite:$work/data/scores.db" --to "sqlite:$work/copy.db" --log "$work/admin.log"
rm -rf "$work/restored" "$work/copy.db" "$work/backup.db"
echo "load $(load) after the commands"

page_bench() {  # players
  local players=$1 data=$work/data
  if [ "$players" != "$count" ]; then
    data=$work/data-$players
    seed "$players" "$data"
  fi
  "$bin/pulp-scores" --listen 127.0.0.1:0 --port-file "$work/port" --data-dir "$data" \
    --threads "$threads" --access-log off --max-connections-per-address 2000 \
    2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 1 500); do [ -s "$work/port" ] && break; sleep 0.02; done
  local port tier_pages
  port=$(cat "$work/port")
  # The last page of tier D names the number of pages.
  tier_pages=$(curl -s "http://127.0.0.1:$port/?tier=D&page=2000000000" |
    sed -n 's/.*Page [0-9 ]* of \([0-9 ]*\)<.*/\1/p' | head -n 1 | tr -d ' ')
  echo "== page at $players players: tier D has $tier_pages pages; $threads server threads," \
    "$connections connections, ${duration}s each (load $(load))"
  for what in page_tier page_next page_search page_find_me page_overview; do
    local line
    line=$(PP_BENCH_COUNT=$players PP_BENCH_PAGES=$tier_pages wrk -t "$threads" \
      -c "$connections" -d "${duration}s" -s "$repo/bench/server/$what.lua" \
      "http://127.0.0.1:$port" | grep '^RESULT' || true)
    printf '%-16s %s (load %s)\n' "$what" "$line" "$(load)"
  done
  kill -TERM "$server_pid"; wait "$server_pid" || true
  server_pid=""
  rm -f "$work/port"
  [ "$data" != "$work/data" ] && rm -rf "$data"
  return 0
}

if [ "$pages" = 1 ]; then
  for players in $page_counts; do page_bench "$players"; done
fi

if [ "$nginx" = 1 ]; then
  test_bin=${TEST_BIN:-$repo/build/debug/bin/pp_server_tests}
  echo "== the rate limit through nginx ($test_bin, load $(load))"
  "$test_bin" --gtest_filter='ScoreServerProxy.BehindNginx*' 2>&1 |
    grep -E '^\[ *(OK|FAILED|SKIPPED|RUN) *\]|nginx|429|Done' || true
fi
echo "load $(load) at the end; $(uptime)"
