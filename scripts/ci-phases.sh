#!/usr/bin/env bash
# How long `make test` takes on a machine of few cores: a clean clone of REV, then make test's
# steps in its order (keep them in step with the Makefile), each pinned to CPUS with as many
# jobs as it has cores and timed: wall, user and sys of every process, and the load average.
# The packages are taken as installed; a fresh machine adds their download and install.
#
#   scripts/ci-phases.sh [REV]              REV (default HEAD) on cores 0,1
#   CPUS=11,12 WORK=/tmp/ci scripts/ci-phases.sh main
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-HEAD}
cpus=${CPUS:-0,1}
work=${WORK:-/tmp/pp-ci-phases}
jobs=$(awk -F, '{ n = 0; for (i = 1; i <= NF; i++) { split($i, r, "-"); n += (r[2] == "" ? 1 : r[2] - r[1] + 1) } print n }' <<<"$cpus")
clone=$work/clone

rm -rf "$clone"
mkdir -p "$work"
git clone -q "$here" "$clone" && git -C "$clone" checkout -q "$(git -C "$here" rev-parse "$rev")" || exit 1
cd "$clone" || exit 1
# A clean build: no compiler cache.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

echo "revision $(git rev-parse --short HEAD), cores $cpus ($jobs jobs)"
start=$(date +%s)
status=0
for phase in format-check build-debug tidy-programs build-programs web ctest test-package test-tsan fuzz
do
  case $phase in
    ctest) command="ctest --preset debug -j $jobs" ;;
    fuzz) command="make fuzz FUZZ_SECONDS=5 JOBS=$jobs" ;;
    *) command="make $phase JOBS=$jobs" ;;
  esac
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  t0=$(date +%s)
  /usr/bin/time -f '%U %S' -o "$work/cpu.txt" taskset -c "$cpus" bash -c "$command" \
    >"$work/$phase.log" 2>&1
  rc=$?
  # time(1) puts "Command exited with non-zero status N" before the figures of a failed step.
  read -r user sys < <(tail -n 1 "$work/cpu.txt")
  printf '%-15s %s %6d s wall %8.1f s user %7.1f s sys  load before %s\n' "$phase" \
    "$([ $rc = 0 ] && echo ok || echo FAILED)" $(($(date +%s) - t0)) "$user" "$sys" "$load"
  [ $rc = 0 ] || status=1
done
echo "total $(($(date +%s) - start)) s wall (logs in $work)"
exit $status
