#!/usr/bin/env bash
# Times the operator's commands on a seeded SQLite leaderboard (COUNT players, most at low
# levels): admin find, admin delete (one player in the middle of the ranks), backup, restore
# and a migration SQLite to SQLite, each a fresh process, with the load average around them.
#   scripts/server-ops-bench.sh [--count N]
# Binaries come from BIN_DIR (default build/bin, the release preset; built when missing).
# Everything runs under a temporary folder that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

count=1000000
while [ $# -gt 0 ]; do
  case "$1" in
    --count) count=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
bin=${BIN_DIR:-$repo/build/bin}
if [ ! -x "$bin/pulp-scores" ] || [ ! -x "$bin/pp_server_seed" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target pulp-scores pp_server_seed
fi
work=$(mktemp -d /tmp/pp-scores-ops.XXXXXX)
trap 'rm -rf "$work"' EXIT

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

echo "seeding $count players (load $(load))"
"$bin/pp_server_seed" --db sqlite --count "$count" --data-dir "$work/data" >/dev/null
middle=$(printf 'dev%07d' $((count / 2)))
echo "database $(du -h "$work/data/scores.db" | cut -f1); load $(load) at the start"
timed "admin find $middle" "$bin/pulp-scores" admin find "$middle" --data-dir "$work/data" --log "$work/admin.log"
timed "admin delete $middle" "$bin/pulp-scores" admin delete "$middle" --data-dir "$work/data" --log "$work/admin.log"
timed "backup" "$bin/pulp-scores" backup --to "$work/backup.db" --data-dir "$work/data" --log "$work/admin.log"
timed "restore" "$bin/pulp-scores" restore --from "$work/backup.db" --data-dir "$work/restored" --log "$work/admin.log"
timed "migrate sqlite -> sqlite" "$bin/pulp-scores" migrate --from "sqlite:$work/data/scores.db" --to "sqlite:$work/copy.db" --log "$work/admin.log"
echo "load $(load) at the end"
