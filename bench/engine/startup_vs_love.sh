#!/usr/bin/env bash
# Start-up against LÖVE 11.4 (the `love` program) in interleaved rounds, both sides pinned to the
# same cores: the game headless to its first frame against LÖVE's bare start (love-wheel with no
# bodies: no window, no sound), and the game's window to its first frame under Xvfb against LÖVE
# opening a window and drawing one frame (love-window). The order of the two swaps every round;
# the figure is the median of the per-round ratios, beside each side's median wall time.
#   startup_vs_love.sh [ROUNDS]    CPUS=2-3 (the cores), BIN=build/bin/pulp-parade, DISPLAY_NUM=:63
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-15}
cpus=${CPUS:-2-3}
bin=${BIN:-build/bin/pulp-parade}
here=bench/engine
if ! command -v love >/dev/null; then
  echo "startup_vs_love: not run, the love program is not installed"
  exit 0
fi
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp}

# Wall time of one pinned run in microseconds; a failed run stops the benchmark.
wall() {
  local t0 t1
  t0=$(date +%s%N)
  if ! taskset -c "$cpus" "$@" >"$work/out" 2>&1; then
    echo "startup_vs_love: failed: $* : $(tail -3 "$work/out")" >&2
    exit 1
  fi
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}
ours_headless() {
  rm -rf "$work/data"
  wall "$bin" --headless --frames 1 --seed 1 --data-dir "$work/data"
}
love_bare() { wall love "$here/love-wheel" 0 0; }
ours_window() {
  rm -rf "$work/data"
  wall "$bin" --frames 1 --seed 1 --data-dir "$work/data"
}
love_window() { wall love "$here/love-window"; }

# Rounds of A against B: prints "median_a_us median_b_us median_ratio p25 p75".
compare() {
  local a=$1 b=$2 r ta tb
  "$a" >/dev/null
  "$b" >/dev/null  # warm the caches
  : >"$work/rounds"
  for r in $(seq 1 "$rounds"); do
    if [ $((r % 2)) = 1 ]; then
      ta=$("$a"); tb=$("$b")
    else
      tb=$("$b"); ta=$("$a")
    fi
    echo "$ta $tb" >>"$work/rounds"
  done
  python3 - "$work/rounds" <<'PY'
import statistics, sys
rows = [tuple(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
a = [r[0] for r in rows]; b = [r[1] for r in rows]; q = sorted(x / y for x, y in rows)
def quantile(v, p):
    i = p * (len(v) - 1); lo = int(i); hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (i - lo)
print(f"{statistics.median(a) / 1000:.1f} {statistics.median(b) / 1000:.1f} "
      f"{quantile(q, .5):.2f} {quantile(q, .25):.2f} {quantile(q, .75):.2f}")
PY
}

echo "start-up against LÖVE, $rounds interleaved rounds on cores $cpus; load: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r ours love ratio p25 p75 <<<"$(compare ours_headless love_bare)"
echo "headless: ours ${ours} ms, LÖVE bare ${love} ms: ratio $ratio (quartiles $p25-$p75), target <= 1.5"
if ! command -v Xvfb >/dev/null; then
  echo "window: not run, Xvfb is not installed"
  exit 0
fi
Xvfb "${DISPLAY_NUM:-:63}" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=${DISPLAY_NUM:-:63}
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
  sleep 0.1
done
read -r ours love ratio p25 p75 <<<"$(compare ours_window love_window)"
echo "window:   ours ${ours} ms, LÖVE window ${love} ms: ratio $ratio (quartiles $p25-$p75), target <= 1.2"
