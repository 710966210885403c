#!/usr/bin/env bash
# The benchmarks and the headless figures, from an optimised build with KIKAKU_BENCH on (the
# release preset):
#   - the event-service benchmarks, with the cost of kikaku's design (an inline count, the
#     window's events at frame points) against a frontend that takes SDL's events at every
#     service, and their ratio;
#   - a whole four-sheet run of kikaku-record: wall time (median of RUNS runs, the process's
#     start included) and peak memory;
#   - the same run writing its animated GIF (--gif): wall time (median of RUNS runs) and size,
#     against what `gifsicle -O3` makes of that GIF;
#   - the same run with --realtime against the lesson's nominal length (its pauses' event
#     services at a microsecond each).
#
# Usage: tools/bench.sh [--once] BUILD_DIR [RUNS]   (./run bench: tools/bench.sh build/release)
# --once runs everything once and briefly, without --realtime, to show that it all still
# runs (./run test): each benchmark one repetition, and those after 200 restarts of the
# lesson (the code of the 10-restart ones, 20 times as long) left out; its figures mean
# nothing.
# Exit 1 when a program (gifsicle too) is missing or a run fails; figures off their targets
# are marked, never failed: they are measurements of this machine.
set -euo pipefail

once=0
if [[ ${1:-} == --once ]]; then
  once=1
  shift
fi
build=${1:?usage: tools/bench.sh [--once] BUILD_DIR [RUNS]}
runs=${2:-10}
# The benchmarks' figures are their medians over the repetitions; one repetition reports its
# only figure, unsuffixed.
repetitions=5 bench_options=() figure_of=_median
((once)) && runs=1 repetitions=1 figure_of= \
  bench_options=(--benchmark_min_time=0.001 --benchmark_filter=-/200/)
bench=$build/tests/bench/kikaku_bench
record=$build/app/kikaku-record
keys='a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>'

for program in "$bench" "$record"; do
  [[ -x $program ]] || { echo "bench: $program is missing (build with -DKIKAKU_BENCH=ON)" >&2; exit 1; }
done
command -v gifsicle >/dev/null || { echo "bench: gifsicle is missing" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

now_ns() { date +%s%N; }

# median_ms COMMAND...: the median wall time of RUNS runs of COMMAND in milliseconds, timed
# with bash's own clock (a `date` process around each run would be timed with it).
median_ms() {
  local i start
  local -a times=()
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "$@" || return 1
    times+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", (b - a) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 }
    END { printf "%.1f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

# figure NAME VALUE [TARGET [VERDICT]]
figure() {
  printf '%-52s %-22s %-10s %s\n' "$1" "$2" "${3:-}" "${4:-}"
}

# verdict CONDITION: "met" or "MISSED" for an awk condition.
verdict() {
  if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi
}

echo "== event-service benchmarks ($bench)"
# Five repetitions, compared by their medians: the machine's other work moves single runs.
"$bench" --benchmark_repetitions="$repetitions" "${bench_options[@]}" --benchmark_report_aggregates_only=true \
  --benchmark_out="$scratch/bench.json" --benchmark_out_format=json
# Median CPU time of one iteration (1000 services) of a benchmark, in nanoseconds, from the
# JSON report: one "key": value pair a line.
cpu_ns() {
  awk -v name="$1" '
    { gsub(/[",]/, "") }
    $1 == "name:" { current = $2 }
    current == name && $1 == "cpu_time:" { time = $2 }
    current == name && $1 == "time_unit:" { unit = $2 }
    END { print time * (unit == "us" ? 1000 : unit == "ms" ? 1e6 : 1) }' "$scratch/bench.json"
}
framed=$(cpu_ns BM_EventServiceSdlAtFramePoints$figure_of)
naive=$(cpu_ns BM_EventServiceSdlEveryService$figure_of)
idle=$(cpu_ns BM_EventService$figure_of)
whole_ns=$(cpu_ns BM_WholeRun$figure_of)

echo
echo "== whole run: $record --keys '$keys'"
"$record" --keys "$keys" || { echo "bench: kikaku-record failed" >&2; exit 1; }  # warm-up
whole_ms=$(median_ms "$record" --keys "$keys") || { echo "bench: kikaku-record failed" >&2; exit 1; }
peak_kb=$(command time -f '%M' "$record" --keys "$keys" 2>&1 >/dev/null | tail -n 1)
echo "--gif: the same run, writing its GIF"
gif_ms=$(median_ms "$record" --keys "$keys" --gif "$scratch/run.gif") ||
  { echo "bench: kikaku-record --gif failed" >&2; exit 1; }
gif_bytes=$(stat -c %s "$scratch/run.gif")
gifsicle -O3 "$scratch/run.gif" -o "$scratch/optimised.gif" ||
  { echo "bench: gifsicle -O3 failed" >&2; exit 1; }
optimised_bytes=$(stat -c %s "$scratch/optimised.gif")
"$record" --keys "$keys" --trace "$scratch/trace"
services=$(awk '$1 == "check_events" { s += $2 } END { print s }' "$scratch/trace")
nominal_s=$(awk -v s="$services" 'BEGIN { printf "%.3f", s / 1e6 }')
if ((!once)); then
  echo "--realtime: ${nominal_s} s nominal, please wait"
  start=$(now_ns)
  "$record" --keys "$keys" --realtime
  realtime_s=$(awk -v ns=$(($(now_ns) - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
fi

echo
figure "figure" "value" "target"
figure "event service, no frontend work (BM_EventService)" \
  "$(awk -v t="$idle" 'BEGIN { printf "%.3f ns", t / 1000 }')"
figure "event service, SDL events at frame points (kikaku)" \
  "$(awk -v t="$framed" 'BEGIN { printf "%.3f ns", t / 1000 }')"
figure "event service, SDL events at every service (naive)" \
  "$(awk -v t="$naive" 'BEGIN { printf "%.1f ns", t / 1000 }')"
figure "ratio naive / kikaku" "$(awk -v a="$naive" -v b="$framed" 'BEGIN { printf "%.0f x", a / b }')"
figure "whole run in the process (BM_WholeRun)" \
  "$(awk -v t="$whole_ns" 'BEGIN { printf "%.1f ms", t / 1e6 }')" "<= 10 ms" \
  "$(verdict "$whole_ns <= 10e6")"
figure "whole run, wall time with start-up (median of $runs)" "$whole_ms ms" "<= 10 ms" \
  "$(verdict "$whole_ms <= 10")"
figure "whole run, peak memory (max RSS)" "$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f MB", kb / 1024 }')" \
  "<= 10 MB" "$(verdict "$peak_kb <= 10240")"
figure "whole run with --gif, wall time (median of $runs)" "$gif_ms ms" "<= 1 s" \
  "$(verdict "$gif_ms <= 1000")"
figure "whole run with --gif, the GIF's size" \
  "$(awk -v b="$gif_bytes" 'BEGIN { printf "%.0f KB", b / 1024 }')" "<= 1 MB" \
  "$(verdict "$gif_bytes <= 1048576")"
figure "the GIF against gifsicle -O3 of it ($(awk -v b="$optimised_bytes" \
  'BEGIN { printf "%.0f KB", b / 1024 }'))" \
  "$(awk -v a="$gif_bytes" -v b="$optimised_bytes" 'BEGIN { printf "%+.1f %%", (a - b) / b * 100 }')" \
  "within 10 %" "$(verdict "$gif_bytes <= 1.1 * $optimised_bytes")"
if ((once)); then
  figure "whole run --realtime, against ${nominal_s} s nominal" "not run (--once)"
  exit 0
fi
deviation=$(awk -v r="$realtime_s" -v n="$nominal_s" 'BEGIN { printf "%+.2f", (r - n) / n * 100 }')
figure "whole run --realtime, against ${nominal_s} s nominal" "${realtime_s} s (${deviation} %)" \
  "within 3 %" "$(verdict "${deviation#+} <= 3 && ${deviation#+} >= -3")"
