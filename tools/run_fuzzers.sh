#!/usr/bin/env bash
# Builds the fuzz preset's libFuzzer targets (the preset's tests are the default preset's,
# left out), then runs each target for SECONDS (default 30) on a copy of its seed corpus in
# the build tree, so that the sources stay as they are: as many at once as there are
# processors, each fuzzer being one process on one processor. Prints one line per target and
# exits 1 when a fuzzer found a failing input, naming the file it kept. SECONDS 0 builds and
# runs nothing.
#   tools/run_fuzzers.sh [SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-30}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: tools/run_fuzzers.sh [SECONDS]" >&2; exit 2 ;;
esac
if [ "$seconds" -eq 0 ]; then
  echo "fuzz: skipped (0 seconds)"
  exit 0
fi

targets=(key_script line_editor print rasterizer)
build=build/fuzz
runs="$build/fuzz-runs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

# "N runs, N/s, cov N, corpus N" from a libFuzzer log.
summary() {
  awk '/stat::number_of_executed_units:/ { runs = $2 }
       /stat::average_exec_per_sec:/ { rate = $2 }
       / cov: / { for (i = 1; i < NF; i++) { if ($i == "cov:") cov = $(i + 1); if ($i == "corp:") corp = $(i + 1) } }
       END { printf "%s runs, %s/s, cov %s, corpus %s", runs, rate, cov, corp }' "$1"
}

# fuzz TARGET: runs its fuzzer; its exit status is kept in the work folder's status file.
fuzz() {
  local work="$runs/$1" status=0
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/found"
  cp tests/fuzz/corpus/"$1"/* "$work/corpus/"
  # -timeout: no input may take seconds; every one should take milliseconds.
  "$build/tests/fuzz/fuzz_$1" "$work/corpus" -max_total_time="$seconds" -timeout=5 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/found/" \
    >"$work/log" 2>&1 || status=$?
  echo "$status" >"$work/status"
}

# The targets in batches of one per processor, each batch waited for.
batch=$(nproc)
for ((i = 0; i < ${#targets[@]}; i += batch)); do
  for target in "${targets[@]:i:batch}"; do fuzz "$target" & done
  wait
done

failed=0
for target in "${targets[@]}"; do
  work="$runs/$target"
  status=$(cat "$work/status" 2>/dev/null || echo unknown)
  found=$(find "$work/found" -type f | sort)
  if [ "$status" = 0 ] && [ -z "$found" ]; then
    echo "fuzz_$target: ok, $(summary "$work/log")"
    continue
  fi
  failed=1
  echo "fuzz_$target: FAILED (exit $status), log $work/log"
  grep -a -m 1 -E 'fuzz failure|ERROR: ' "$work/log" | sed 's/^/  /' || true
  for file in $found; do
    echo "  input kept in $file"
  done
  echo "  keep it as a regression file: copy it into tests/fuzz/corpus/$target/"
done
exit "$failed"
