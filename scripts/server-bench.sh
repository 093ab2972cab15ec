#!/usr/bin/env bash
# Score server load benchmark on loopback. Seeds COUNT players (most at low levels) and measures:
#   - GetMyScore, GetScore (tier D) and PostScore (with device tokens) on SQLite with wrk and C
#     connections, and GetMyScore against Redis ZREVRANK on the same scores (redis-benchmark, C
#     connections), in the same run;
#   - the game's mix (40 % posts) from 256 connections for MIX seconds, and the size of SQLite's
#     write-ahead log during and after it;
#   - 50 slow clients trickling bytes for 30 s while /healthz is probed;
#   - one request with 5 000 000 headers, and the server's memory around it;
#   - PostScore with --sync full, and the three requests on PostgreSQL;
#   - 100 SIGKILLs of the server during posting (acknowledged posts lost).
#   scripts/server-bench.sh [--count N] [--duration S] [--connections C] [--mix S] [--threads T]
#                           [--kills K] [--skip-postgres]
#                           [--versus-redis ROUNDS --pin CPUS --load-cpus CPUS]
# --versus-redis runs only the comparison with Redis, ROUNDS times: the server and Redis (without
# persistence) each pinned with taskset to CPUS (e.g. 0-3; the server gets one request thread per
# CPU), wrk and redis-benchmark to --load-cpus. Per round: GetMyScore right next to ZREVRANK and
# PostScore right next to ZADD from C connections (which of each pair goes first alternates by
# round), then the server's mix from 256 connections with the largest size of its WAL; then each
# round's ratios and their spread over the rounds.
# Binaries come from BIN_DIR (default build/bin, the release preset; built when missing).
# Everything runs under a temporary folder that is removed at the end; every load run is bounded
# by its duration, and only 127.0.0.1 is ever a target.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

count=1000000
duration=10
connections=50
mix=60
threads=$(( $(nproc) / 2 > 2 ? $(nproc) / 2 : 2 ))
kills=100
postgres=1
rounds=0
pin=""
load_cpus=""
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --mix) mix=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --skip-postgres) postgres=0; shift ;;
    --versus-redis) rounds=$2; shift 2 ;;
    --pin) pin=$2; shift 2 ;;
    --load-cpus) load_cpus=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
bin=${BIN_DIR:-$repo/build/bin}
tools=(pulp-scores pp_server_seed pp_server_abuse pp_server_kill_check)
for tool in "${tools[@]}"; do
  if [ ! -x "$bin/$tool" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target "${tools[@]}"
    break
  fi
done
for tool in wrk redis-server redis-cli redis-benchmark; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
if [ "$rounds" -gt 0 ]; then
  if [ -z "$pin" ] || [ -z "$load_cpus" ]; then
    echo "--versus-redis needs --pin and --load-cpus" >&2; exit 2
  fi
  command -v taskset >/dev/null || { echo "taskset is not installed" >&2; exit 1; }
  threads=$(taskset -c "$pin" nproc)
fi
# Commands on the server's CPUs and on the load generator's; plain when nothing is pinned.
# The server and Redis start in the background: `exec` makes `$!` the program itself, so that
# stopping it stops the program and not only a subshell around it.
on_server() { if [ -n "$pin" ]; then exec taskset -c "$pin" "$@"; else exec "$@"; fi; }
on_load() { if [ -n "$load_cpus" ]; then taskset -c "$load_cpus" "$@"; else "$@"; fi; }
wrk_threads=$(( threads < connections ? threads : connections ))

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

# The load comes from one address, so its per-address limits are lifted; the access log goes to a
# file as in production.
start_server() {  # data-dir, extra args...
  local data=$1; shift
  (on_server "$bin/pulp-scores" --listen 127.0.0.1:0 --port-file "$work/port" --data-dir "$data" \
    --threads "$threads" --access-log "$work/access.log" --post-rate 0 \
    --max-connections-per-address 2000 --max-connections 4000 "$@" 2>>"$work/server.log") &
  server_pid=$!
  for _ in $(seq 1 500); do [ -s "$work/port" ] && break; sleep 0.02; done
  port=$(cat "$work/port")
}

stop_server() {
  kill -TERM "$server_pid"; wait "$server_pid" || true
  server_pid=""
  rm -f "$work/port"
}

measure() {  # label, script, connections, seconds
  local line
  line=$(PP_BENCH_COUNT=$count on_load wrk -t "$(( wrk_threads < $3 ? wrk_threads : $3 ))" -c "$3" \
    -d "${4}s" -s "$repo/bench/server/$2.lua" "http://127.0.0.1:$port" | grep '^RESULT')
  echo "$1 $line" | tee -a "$results"
}

# Samples the size of a write-ahead log until $work/mix-done appears; the largest goes to
# $work/wal-largest.
wal_sampler() {  # wal file
  local largest=0 size
  while [ ! -e "$work/mix-done" ]; do
    size=$(stat -c %s "$1" 2>/dev/null || echo 0)
    [ "$size" -gt "$largest" ] && largest=$size
    sleep 0.2
  done
  echo "$largest" >"$work/wal-largest"
}

# Redis's request count for a run of about `duration` seconds, from its previous run's rate.
declare -A redis_rate=([ZREVRANK]=60000 [ZADD]=60000)
redis_csv=""
redis_run() {  # label prefix, connections, command and its arguments
  local prefix=$1 n=$((redis_rate[$3] * duration)) rps
  redis_csv=$(on_load redis-benchmark -p "$redis_port" -c "$2" -n "$n" -r "$count" \
    --threads "$wrk_threads" --csv "${@:3}" | tail -n 1)
  rps=$(echo "$redis_csv" | tr -d '"' | cut -d, -f2)
  redis_rate[$3]=${rps%.*}
  echo "${prefix}redis $3 $redis_csv" | tee -a "$results"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); server threads: $threads;" \
  "connections: $connections"
echo "== sqlite: seeding $count players"
"$bin/pp_server_seed" --db sqlite --count "$count" --data-dir "$work/sqlite"

echo "== redis: the same scores in a sorted set"
"$bin/pp_server_seed" --db "sqlite:$work/redis-scratch.db" --count "$count" \
  --redis "$work/redis.resp" >/dev/null
rm -f "$work/redis-scratch.db"*
# A random port may be taken: Redis then exits at once, and another port is tried.
for _ in 1 2 3 4 5; do
  redis_port=$((20000 + RANDOM % 40000))
  (on_server redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no \
    --dir "$work" --daemonize no >"$work/redis.log" 2>&1) &
  redis_pid=$!
  for _ in $(seq 1 500); do
    redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break 2
    kill -0 "$redis_pid" 2>/dev/null || break
    sleep 0.02
  done
  kill "$redis_pid" 2>/dev/null || true
  wait "$redis_pid" 2>/dev/null || true
  echo "redis did not start on port $redis_port: $(tail -n 1 "$work/redis.log")" >&2
done
redis-cli -p "$redis_port" --pipe <"$work/redis.resp" >/dev/null

if [ "$rounds" -gt 0 ]; then
  echo "== versus Redis: $rounds rounds; server and Redis on CPUs $pin ($threads threads)," \
    "load on CPUs $load_cpus, $connections connections, ${duration} s each, mix ${mix} s"
  # Each of our runs is next to Redis's run of the same kind, whichever goes first alternating by
  # round, so that both see the same load on the shared machine; the mix comes after the pairs.
  pair() {  # round, first (ours|redis), label, script, redis command...
    local round=$1 first=$2 label=$3 script=$4
    shift 4
    if [ "$first" = ours ]; then
      measure "r$round sqlite $label" "$script" "$connections" "$duration"
      redis_run "r$round " "$connections" "$@"
    else
      redis_run "r$round " "$connections" "$@"
      measure "r$round sqlite $label" "$script" "$connections" "$duration"
    fi
  }
  for round in $(seq 1 "$rounds"); do
    echo "-- round $round (load $(cut -d' ' -f1-3 /proc/loadavg))"
    first=ours
    [ $((round % 2)) = 0 ] && first=redis
    start_server "$work/sqlite"
    pair "$round" "$first" GetMyScore get_my_score ZREVRANK lb m__rand_int__
    pair "$round" "$first" PostScore post_score ZADD lb __rand_int__ m__rand_int__
    rm -f "$work/mix-done"
    wal_sampler "$work/sqlite/scores.db-wal" &
    sampler=$!
    measure "r$round sqlite mix-256" mixed 256 "$mix"
    touch "$work/mix-done"; wait "$sampler"
    echo "r$round wal largest_mib=$(( $(cat "$work/wal-largest") >> 20 ))" | tee -a "$results"
    stop_server
  done
  echo
  echo "== versus Redis, per round (load now $(cut -d' ' -f1-3 /proc/loadavg))"
  awk '
    /RESULT requests/ {
      r = $1; what = $3
      for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      rps[r, what] = v["rps"]; p99[r, what] = v["p99_ms"]; failed[r, what] = v["failed"]
      rounds[r] = 1
    }
    $2 == "redis" {
      r = $1; line = $0; sub(/^[^"]*/, "", line); gsub(/"/, "", line); split(line, f, ",")
      redis[r, $3] = f[2]
    }
    function spread(name, value) {
      if (!(name in lo) || value < lo[name]) lo[name] = value
      if (!(name in hi) || value > hi[name]) hi[name] = value
    }
    END {
      for (r in rounds) {
        spread("own rank / ZREVRANK", rps[r, "GetMyScore"] / redis[r, "ZREVRANK"])
        spread("posts / ZADD", rps[r, "PostScore"] / redis[r, "ZADD"])
        spread("mix p99 ms", p99[r, "mix-256"])
        spread("mix failed", failed[r, "mix-256"])
        printf "%s own rank %.0f req/s = %.2f x ZREVRANK %.0f; posts %.0f req/s = %.2f x ZADD %.0f;" \
               " mix %.0f req/s p99 %.1f ms, %d failed\n", r,
               rps[r, "GetMyScore"], rps[r, "GetMyScore"] / redis[r, "ZREVRANK"],
               redis[r, "ZREVRANK"], rps[r, "PostScore"], rps[r, "PostScore"] / redis[r, "ZADD"],
               redis[r, "ZADD"], rps[r, "mix-256"], p99[r, "mix-256"], failed[r, "mix-256"]
      }
      for (name in lo) printf "spread %s: %.2f - %.2f\n", name, lo[name], hi[name]
    }' "$results" | sort
  grep ' wal largest_mib=' "$results"
  uptime
  exit 0
fi

echo "== sqlite, $connections connections, ${duration} s each, Redis right after GetMyScore"
start_server "$work/sqlite"
measure "sqlite GetMyScore" get_my_score "$connections" "$duration"
redis_run "" "$connections" ZREVRANK lb m__rand_int__
measure "sqlite GetScore-tierD" get_score_tier_d "$connections" "$duration"
measure "sqlite PostScore" post_score "$connections" "$duration"
echo "== sqlite: the game's mix (40 % posts), 256 connections, ${mix} s"
wal=$work/sqlite/scores.db-wal
wal_sampler "$wal" &
wal_sampler=$!
measure "sqlite mix-256" mixed 256 "$mix"
touch "$work/mix-done"; wait "$wal_sampler"
echo "wal RESULT largest_mib=$(( $(cat "$work/wal-largest") >> 20 ))" \
  "after_mib=$(( $(stat -c %s "$wal" 2>/dev/null || echo 0) >> 20 ))" | tee -a "$results"

echo "== 50 slow clients for 30 s, /healthz probed every 100 ms"
echo "slow $("$bin/pp_server_abuse" slow "$port" --clients 50 --seconds 30 || true)" | tee -a "$results"
echo "== one request with 5 000 000 headers"
echo "flood $("$bin/pp_server_abuse" headers "$port" "$server_pid" --count 5000000)" |
  tee -a "$results"
stop_server
kill "$redis_pid"; wait "$redis_pid" 2>/dev/null || true
redis_pid=""

echo "== sqlite with --sync full (commits also survive a power loss)"
start_server "$work/sqlite" --sync full
measure "sqlite-full PostScore" post_score "$connections" "$duration"
stop_server

if [ "$postgres" = 1 ]; then
  pg_uri=$("$repo/scripts/server-pg-cluster.sh" start "$work/pg")
  echo "== postgresql: seeding $count players"
  "$bin/pp_server_seed" --db "$pg_uri" --count "$count" --data-dir "$work/postgresql"
  start_server "$work/postgresql" --db "$pg_uri"
  measure "postgresql GetMyScore" get_my_score "$connections" "$duration"
  measure "postgresql GetScore-tierD" get_score_tier_d "$connections" "$duration"
  measure "postgresql PostScore" post_score "$connections" "$duration"
  stop_server
fi

echo "== $kills SIGKILLs of the server during posting"
echo "kills $("$bin/pp_server_kill_check" "$bin/pulp-scores" --kills "$kills" --writers 8)" |
  tee -a "$results"

echo
echo "== summary ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
awk -v redis="$redis_csv" '
  BEGIN { gsub(/"/, "", redis); split(redis, r, ","); rrps = r[2]; rp50 = r[5]; rp99 = r[7] }
  /RESULT requests/ {
    label = $1 " " $2
    for (i = 3; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "%-28s %9s req/s  p50 %7s ms  p99 %7s ms  failed %s\n", label, v["rps"], v["p50_ms"],
           v["p99_ms"], v["failed"]
    if ($2 == "GetMyScore") printf "%-28s %9.2f x redis req/s, p99 %.2f x redis\n", "", v["rps"] / rrps, v["p99_ms"] / rp99
  }
  /^(wal|slow|flood|kills) RESULT/ { $2 = ""; print }
  END { printf "%-28s %9s req/s  p50 %7s ms  p99 %7s ms\n", "redis ZREVRANK", rrps, rp50, rp99 }
' "$results"
