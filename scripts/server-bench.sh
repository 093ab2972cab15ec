#!/usr/bin/env bash
# Score server load benchmark on loopback: seeds COUNT players (most at low levels), runs
# pulp-scores with 4 threads on SQLite and on PostgreSQL, measures GetMyScore, GetScore (tier D)
# and PostScore with wrk, and the same rank look-up on a Redis sorted set with redis-benchmark.
#   scripts/server-bench.sh [--count N] [--duration SECONDS] [--connections C]
# Binaries come from BIN_DIR (default build/bin, the release preset; built when missing).
# Everything runs under a temporary folder that is removed at the end; every load run is bounded
# by its duration.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

count=1000000
duration=10
connections=4
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
threads=4
bin=${BIN_DIR:-$repo/build/bin}
if [ ! -x "$bin/pulp-scores" ] || [ ! -x "$bin/pp_server_seed" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target pulp-scores pp_server_seed
fi
for tool in wrk redis-server redis-cli redis-benchmark; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d /tmp/pp-scores-bench-XXXXXX)
chmod 755 "$work"
server_pid=""
redis_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$redis_pid" ] && kill "$redis_pid" 2>/dev/null && wait "$redis_pid" 2>/dev/null || true
  [ -d "$work/pg" ] && "$repo/scripts/server-pg-cluster.sh" stop "$work/pg" || true
  rm -rf "$work"
}
trap cleanup EXIT
results=$work/results.txt
: >"$results"

start_server() {  # data-dir, extra args...
  local data=$1; shift
  "$bin/pulp-scores" --listen 127.0.0.1:0 --port-file "$work/port" --data-dir "$data" \
    --threads "$threads" --access-log "$work/access.log" "$@" 2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 1 500); do [ -s "$work/port" ] && break; sleep 0.02; done
  port=$(cat "$work/port")
}

stop_server() {
  kill -TERM "$server_pid"; wait "$server_pid" || true
  server_pid=""
  rm -f "$work/port"
}

measure() {  # label, script
  local line
  line=$(PP_BENCH_COUNT=$count wrk -t "$connections" -c "$connections" -d "${duration}s" \
    -s "$repo/bench/server/$2.lua" "http://127.0.0.1:$port" | grep '^RESULT')
  echo "$1 $line" | tee -a "$results"
}

run_backend() {  # name, database address
  echo "== $1: seeding $count players"
  "$bin/pp_server_seed" --db "$2" --count "$count" --data-dir "$work/$1"
  start_server "$work/$1" --db "$2"
  measure "$1 GetMyScore" get_my_score
  measure "$1 GetScore-tierD" get_score_tier_d
  measure "$1 PostScore" post_score
  stop_server
}

echo "machine: $(nproc) cores; server threads: $threads; wrk connections: $connections"
run_backend sqlite sqlite
echo "== sqlite with --sync full (commits also survive a power loss)"
start_server "$work/sqlite" --sync full
measure "sqlite-full PostScore" post_score
stop_server

pg_uri=$("$repo/scripts/server-pg-cluster.sh" start "$work/pg")
run_backend postgresql "$pg_uri"

echo "== redis: the same rank look-up on a sorted set"
"$bin/pp_server_seed" --db "sqlite:$work/redis-scratch.db" --count "$count" \
  --redis "$work/redis.resp" >/dev/null
redis_port=$((20000 + RANDOM % 40000))
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no \
  --dir "$work" --daemonize no >"$work/redis.log" 2>&1 &
redis_pid=$!
for _ in $(seq 1 250); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.02; done
redis-cli -p "$redis_port" --pipe <"$work/redis.resp" >/dev/null
requests=$((duration * 50000))
redis_csv=$(redis-benchmark -p "$redis_port" -c "$connections" -n "$requests" -r "$count" --csv \
  ZREVRANK lb m__rand_int__ | tail -n 1)
echo "redis ZREVRANK $redis_csv" | tee -a "$results"

echo
echo "== summary ($(nproc) cores)"
awk -v redis="$redis_csv" '
  BEGIN { gsub(/"/, "", redis); split(redis, r, ","); rrps = r[2]; rp50 = r[5]; rp99 = r[7] }
  /RESULT/ {
    label = $1 " " $2
    for (i = 3; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "%-28s %9s req/s  p50 %7s ms  p99 %7s ms  failed %s\n", label, v["rps"], v["p50_ms"],
           v["p99_ms"], v["failed"]
    if ($2 == "GetMyScore") printf "%-28s %9.2f x redis req/s, p99 %.2f x redis\n", "", v["rps"] / rrps, v["p99_ms"] / rp99
  }
  END { printf "%-28s %9s req/s  p50 %7s ms  p99 %7s ms\n", "redis ZREVRANK", rrps, rp50, rp99 }
' "$results"
