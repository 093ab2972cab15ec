#!/usr/bin/env bash
# Clean-build timing: for each preset and job count, configure a fresh build dir and time the
# whole build (wall, user and sys of every process), with the load average before each run; then
# the compile time of one small component source, taken from compile_commands.json, and how many
# objects include the whole JSON library.
#
# Other builds on the same machine stretch the wall time; user+sys is the figure that holds.
#
#   scripts/build-time.sh                       debug and release, -j $(nproc) and -j 2
#   PRESETS=debug JOBS_LIST=2 scripts/build-time.sh
#   SOURCE_DIR=/some/checkout BUILD_ROOT=/tmp/bt scripts/build-time.sh
#   SMALL_SOURCE=src/economy/coin_destroy.cpp SMALL_RUNS=5 scripts/build-time.sh
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source_dir=$(cd "${SOURCE_DIR:-$here}" && pwd)
build_root=${BUILD_ROOT:-$source_dir/build/time}
presets=${PRESETS:-debug release}
jobs_list=${JOBS_LIST:-"$(nproc) 2"}
small_source=${SMALL_SOURCE:-src/targets/deactive_me.cpp}
small_runs=${SMALL_RUNS:-5}

time_build() {
  local preset=$1 jobs=$2 dir=$build_root/$1
  rm -rf "$dir"
  cmake -S "$source_dir" --preset "$preset" -B "$dir" >/dev/null
  local load
  load=$(uptime | sed 's/.*load average: //')
  local times=$dir/time.txt
  if ! /usr/bin/time -o "$times" -f '%e %U %S' cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1
  then
    echo "$preset -j $jobs: the build failed, see $dir/build.log" >&2
    exit 1
  fi
  read -r wall user sys <"$times"
  local cpu
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  printf '%-8s -j %-3s load %-18s %8.1f s wall %9.1f s user %7.1f s sys %9s s cpu\n' \
    "$preset" "$jobs" "$load" "$wall" "$user" "$sys" "$cpu"
}

# How many objects of the build see the whole JSON library.
count_json_users() {
  local preset=$1 dir=$build_root/$1
  ninja -C "$dir" -t deps | awk '
    /^[^ ].*: #deps/ { if (obj != "") { all++; users += seen }; obj = $1; seen = 0; next }
    /nlohmann\/json\.hpp/ { seen = 1 }
    END { if (obj != "") { all++; users += seen }; printf "%d of %d", users, all }'
}

# The compile command of one source, run $small_runs times; prints the median user+sys.
time_small_source() {
  local preset=$1 dir=$build_root/$1
  local file=$source_dir/$small_source
  local entry
  entry=$(python3 - "$dir/compile_commands.json" "$file" <<'EOF'
import json, sys
for e in json.load(open(sys.argv[1])):
    if e["file"] == sys.argv[2]:
        print(e["directory"]); print(e["command"]); break
else:
    sys.exit(f"{sys.argv[2]} is not in {sys.argv[1]}")
EOF
  )
  local cdir cmd
  cdir=$(sed -n 1p <<<"$entry")
  cmd=$(sed -n 2p <<<"$entry")
  local samples=()
  for _ in $(seq "$small_runs"); do
    local t
    t=$(cd "$cdir" && { /usr/bin/time -f '%U %S' bash -c "$cmd" >/dev/null; } 2>&1 | tail -n 1)
    samples+=("$(awk '{ printf "%.2f", $1 + $2 }' <<<"$t")")
  done
  local median
  median=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  printf '%-8s %s (%s lines): median %s s cpu of %s runs [%s]\n' "$preset" "$small_source" \
    "$(wc -l <"$file")" "$median" "$small_runs" "${samples[*]}"
}

echo "source $source_dir at $(git -C "$source_dir" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) cores"
for preset in $presets; do
  for jobs in $jobs_list; do
    time_build "$preset" "$jobs"
  done
  time_small_source "$preset"
  printf '%-8s objects that include <nlohmann/json.hpp>: %s\n' "$preset" "$(count_json_users "$preset")"
done
