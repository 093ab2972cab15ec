#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on a free loopback port, for the score server's tests and
# benchmarks.
#   server-pg-cluster.sh start DIR   creates DIR, starts the cluster, prints its URI (also DIR/uri)
#   server-pg-cluster.sh stop DIR    stops the cluster and removes DIR
# As root the cluster runs as the unprivileged user "nobody"; DIR must then be reachable by it
# (e.g. directly under /tmp). Exit status 3: the PostgreSQL server binaries are not installed.
set -euo pipefail

find_bin() {
  if [ -n "${PG_BIN:-}" ] && [ -x "$PG_BIN/initdb" ]; then echo "$PG_BIN"; return; fi
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  if [ -n "$d" ] && [ -x "$d/initdb" ]; then echo "$d"; return; fi
  echo "PostgreSQL server binaries not found (install Debian's postgresql)" >&2
  exit 3
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

port_is_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  local dir=$1 bin
  bin=$(find_bin)
  # A cluster left behind by an interrupted run is replaced.
  [ -e "$dir" ] && stop "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
  chmod 700 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -A trust -U scores -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  local attempt port
  for attempt in $(seq 1 20); do
    port=$((20000 + RANDOM % 40000))
    port_is_free "$port" || continue
    if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=on" start >/dev/null; then
      as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U scores scores
      echo "postgresql://scores@127.0.0.1:$port/scores" | tee "$dir/uri"
      return
    fi
  done
  echo "could not start PostgreSQL; see $dir/server.log" >&2
  exit 1
}

stop() {
  local dir=$1 bin
  bin=$(find_bin)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start "${2:?DIR}" ;;
  stop) stop "${2:?DIR}" ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
