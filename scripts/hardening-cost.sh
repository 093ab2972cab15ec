#!/usr/bin/env bash
# What the release build's hardening costs: the hardened game against one built with
# -DPP_HARDEN=OFF (same compiler, same -O3), both pinned to the same cores, in interleaved rounds.
# Each round times start-up to the first frame (headless, the game scene) and five minutes of
# the bot's headless play (18000 frames); the ratios hardened / plain come from each round's pair.
#   scripts/hardening-cost.sh PLAIN_BINARY HARDENED_BINARY [ROUNDS, 7] [CORES, 2-3]
set -euo pipefail
plain=${1:?usage: hardening-cost.sh PLAIN_BINARY HARDENED_BINARY [ROUNDS] [CORES]}
hardened=${2:?usage: hardening-cost.sh PLAIN_BINARY HARDENED_BINARY [ROUNDS] [CORES]}
rounds=${3:-7}
cores=${4:-2-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Milliseconds one run of BINARY ARGS... takes, on the pinned cores.
timed() {
  local binary=$1
  shift
  rm -rf "$work/data"
  local start=$(date +%s%N)
  taskset -c "$cores" "$binary" --headless --seed 1 --data-dir "$work/data" "$@" >/dev/null 2>&1
  echo $((($(date +%s%N) - start) / 1000000))
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

uptime
for what in startup play; do : >"$work/$what.plain"; : >"$work/$what.hardened"; : >"$work/$what.ratio"; done
timed "$plain" --frames 1 >/dev/null  # warms the page cache for both
timed "$hardened" --frames 1 >/dev/null
for round in $(seq "$rounds"); do
  for what in startup play; do
    args=(--frames 1)
    [ "$what" = play ] && args=(--autoplay --frames 18000)
    # Which one goes first alternates, so a drift in the machine's load favours neither.
    if [ $((round % 2)) -eq 0 ]; then
      p=$(timed "$plain" "${args[@]}")
      h=$(timed "$hardened" "${args[@]}")
    else
      h=$(timed "$hardened" "${args[@]}")
      p=$(timed "$plain" "${args[@]}")
    fi
    echo "$p" >>"$work/$what.plain"
    echo "$h" >>"$work/$what.hardened"
    awk -v h="$h" -v p="$p" 'BEGIN {printf "%.3f\n", h / p}' >>"$work/$what.ratio"
  done
done
for what in startup play; do
  ratios=$(sort -n "$work/$what.ratio" | tr '\n' ' ')
  echo "$what: plain $(median <"$work/$what.plain") ms, hardened $(median <"$work/$what.hardened") ms" \
    "(medians of $rounds); ratio hardened/plain median $(median <"$work/$what.ratio") [$ratios]"
done
uptime
