#!/usr/bin/env bash
# Runs one libFuzzer target: first every known finding in regressions/NAME (each must pass), then
# PP_FUZZ_SECONDS (default 5) of fuzzing from corpus/NAME. New findings land in WORK/NAME/.
#   run_target.sh BINARY NAME FUZZ_SOURCE_DIR WORK_DIR
set -euo pipefail
binary=$1 name=$2 source=$3 work=$4/$2
seconds=${PP_FUZZ_SECONDS:-5}
mkdir -p "$work/corpus" "$work/findings"
shopt -s nullglob
known=("$source/regressions/$name"/*)
if [ ${#known[@]} -gt 0 ]; then
  "$binary" "${known[@]}"
fi
# Unsanitized inputs are capped at 64 KiB: form bodies are at most 16 KiB by default.
"$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$source/corpus/$name"
