#!/usr/bin/env bash
# Figures of the real window under a virtual X server with a window manager, printed as a
# table with their targets:
#   - the time from the start of the process to its window being mapped, and to the title
#     picture in it (mean of RUNS starts);
#   - the first lesson at 1x, a key pressed as soon as each key wait shows: the length of a
#     pause, from the turning, the sliding and the enlarging (45 pauses); the CPU the window
#     used over the lesson, from its first picture in the window to the continue menu, as a
#     share of one core (and the process's from its start, which adds the one-off costs of
#     starting and of going full screen); its wake-ups per second during the turning; its
#     peak memory at the continue menu; with the window at a scale of 1 (640 x 400, on a
#     1024 x 768 screen), at 2 (1280 x 800, on 1600 x 1200), and in full screen on
#     3840 x 2160 (a factor of 5);
#   - the same figures of the floors at each of these sizes (tests/bench/window_floor.cpp):
#     SDL windows drawn the way the window is, moving one text cell 10 and 60 times a
#     second; and the ratios of the window's CPU and wake-ups to the 10 Hz floor's;
#   - the wake-ups in 10 s of the first key wait with nothing happening, and those of a
#     floor that only waits for events, at 1x;
#   - the peak memory of a whole run of kikaku-record.
# Everything is measured in ROUNDS rounds, each one lesson of kikaku and one measurement of
# every floor on each screen, taking turns on one X server per screen; the figures printed
# are the medians over the rounds. With BASELINE, another build's kikaku (an earlier
# commit's, say), each round has a lesson of it too, and its median CPU is printed beside.
# The window is read back by kikaku_window_probe (tests/bench), built with KIKAKU_BENCH on.
# SDL's own variables (SDL_FRAMEBUFFER_ACCELERATION, ...) reach kikaku, to compare them.
#
# Usage: tools/measure_window.sh [BUILD_DIR [RUNS [BASELINE]]]   (default build/release, 10)
#        ROUNDS=N (default 3)
#        KIKAKU_MEASURE_CPUS=LIST (as taskset takes it, e.g. 1-4): everything the measurement
#        starts, the X servers included, runs on those CPUs only, away from other work
# Exit 77 when the X tools are missing, 1 when a measurement fails. Figures off their
# targets are marked, never failed: they are measurements of this machine.
set -u -o pipefail

if [[ -n ${KIKAKU_MEASURE_CPUS:-} && -z ${KIKAKU_MEASURE_PINNED:-} ]]; then
  command -v taskset >/dev/null || { echo "measure: taskset is not installed" >&2; exit 1; }
  KIKAKU_MEASURE_PINNED=1 exec taskset -c "$KIKAKU_MEASURE_CPUS" "$0" "$@"
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd) || exit 1
runs=${2:-10}
kikaku=$build/app/kikaku
baseline=${3:-}
if [[ -n $baseline ]]; then
  baseline=$(realpath "$baseline") || exit 1
  [[ -x $baseline ]] || { echo "measure: $baseline is not a program" >&2; exit 1; }
fi
rounds=${ROUNDS:-3}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "measure: ROUNDS must be a whole number above 0" >&2; exit 1; }
record=$build/app/kikaku-record
probe=$build/tests/bench/kikaku_window_probe
floor=$build/tests/bench/kikaku_window_floor
floor_seconds=5  # each floor's measurement, about as long as the lesson's
wait_seconds=10
keys='a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>'

for program in "$kikaku" "$record" "$probe" "$floor"; do
  [[ -x $program ]] || { echo "measure: $program is missing (build with -DKIKAKU_BENCH=ON)" >&2; exit 1; }
done
source "$root/tests/window/lib.sh"
require_tools
[[ -x /usr/bin/time ]] || { echo "skipped: /usr/bin/time is not installed"; exit 77; }
scratch=$(mktemp -d)
cd "$scratch" || exit 1
begin_work measure
trap 'cleanup; rm -rf "$scratch"' EXIT

# figure NAME VALUE [TARGET [VERDICT]]
figure() {
  printf '%-58s %-34s %-12s %s\n' "$1" "$2" "${3:-}" "${4:-}"
}

# verdict CONDITION: "met" or "MISSED" for an awk condition.
verdict() {
  if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi
}

# field NAME N [FILE]: the Nth value on the probe's line NAME.
field() {
  awk -v name="$1" -v n="$2" '$1 == name { print $(n + 1) }' "${3:-$work/probe.out}"
}

# lesson PROGRAM OUT [fullscreen]: the first lesson of PROGRAM on the running X server, its
# figures in OUT.
lesson() {
  "$probe" lesson "$1" "$work/expected" ${3:+"$3"} >"$2" 2>"$work/probe.err" ||
    fail "kikaku_window_probe lesson: $(cat "$work/probe.err")"
}

# floor OUT SECONDS ARG...: kikaku_window_floor ARG... measured over SECONDS, into OUT.
floor() {
  local out=$1 seconds=$2
  shift 2
  "$probe" floor "$seconds" "$floor" "$@" >"$out" 2>"$work/probe.err" ||
    fail "kikaku_window_probe floor $*: $(cat "$work/probe.err")"
}

# lesson_share OUT: the CPU over the lesson whose figures are in OUT, in % of a core.
lesson_share() {
  awk '$1 == "cpu_at_title" { c1 = $2; w1 = $3 } $1 == "cpu_at_continue_menu" { c2 = $2; w2 = $3 }
    END { printf "%.4f", (c2 - c1) / (w2 - w1) * 100 }' "$1"
}

# floor_share OUT: the CPU over a floor's or a key wait's measurement in OUT, in % of a core.
floor_share() {
  awk '$1 ~ /_wakeups$/ { s = $3 } $1 ~ /_cpu$/ { c = $2 } END { printf "%.4f", c / s * 100 }' "$1"
}

# rate OUT NAME: wake-ups per second on the line NAME of OUT ("NAME COUNT SECONDS").
rate() {
  awk -v name="$2" '$1 == name { printf "%.2f", $2 / $3 }' "$1"
}

# median VALUE...: the middle value (the mean of the two middle ones for an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { printf "%.4g", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# median_of NAME: the median of the values in the files NAME.1 to NAME.ROUNDS.
median_of() {
  local round values=()
  for ((round = 1; round <= rounds; round++)); do values+=("$(cat "$work/$1.$round")"); done
  median "${values[@]}"
}

# ratio A B: A / B, to two places, or "-" when B is 0.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.2f", a / b }'
}

# screen_round NAME SCREEN WIDTH HEIGHT ROUND [fullscreen]: on one X server of SCREEN, in
# turn, the lesson of kikaku (its figures in NAME.ROUND.out, its share in NAME.ROUND), the
# baseline's (NAME.baseline.ROUND), and the floors at that size: moving a rectangle at 10 Hz
# (NAME.floor10.ROUND, and its wake-ups per second in NAME.floor10_rate.ROUND) and at 60 Hz.
screen_round() {
  local name=$1 round=$5 mode=${6:-}
  start_x "$2"
  lesson "$kikaku" "$work/$name.$round.out" $mode
  lesson_share "$work/$name.$round.out" >"$work/$name.$round"
  rate "$work/$name.$round.out" wakeups_turning >"$work/$name.turning_rate.$round"
  if [[ -n $baseline ]]; then
    lesson "$baseline" "$work/$name.baseline.$round.out" $mode
    lesson_share "$work/$name.baseline.$round.out" >"$work/$name.baseline.$round"
  fi
  local hz
  for hz in 10 60; do
    floor "$work/$name.floor$hz.$round.out" "$floor_seconds" "$hz" "$3" "$4" $mode
    floor_share "$work/$name.floor$hz.$round.out" >"$work/$name.floor$hz.$round"
    rate "$work/$name.floor$hz.$round.out" floor_wakeups >"$work/$name.floor${hz}_rate.$round"
  done
  if [[ $name == scale1 ]]; then
    "$probe" wait "$kikaku" "$work/expected" "$wait_seconds" >"$work/wait.$round.out" \
      2>"$work/probe.err" || fail "kikaku_window_probe wait: $(cat "$work/probe.err")"
    awk '$1 == "wait_wakeups" { print $2 }' "$work/wait.$round.out" >"$work/wait.$round"
    floor "$work/floor_wait.$round.out" "$wait_seconds" wait "$3" "$4"
    awk '$1 == "floor_wakeups" { print $2 }' "$work/floor_wait.$round.out" >"$work/floor_wait.$round"
  fi
  stop_x
}

# cpu_figures TITLE NAME: the CPU over the lessons of NAME's rounds against the floors at
# that size, the wake-ups in the turning against the 10 Hz floor's, and round 1's memory.
cpu_figures() {
  local cpu_first wall_first cpu_end wall_end share lesson after peak shown floor10 floor60
  set -- "$1" "$work/$2.1.out" "$2"
  read -r cpu_first wall_first < <(awk '$1 == "cpu_at_first_wait" { print $2, $3 }' "$2")
  read -r cpu_end wall_end < <(awk '$1 == "cpu_at_continue_menu" { print $2, $3 }' "$2")
  share=$(awk -v c="$cpu_end" -v w="$wall_end" 'BEGIN { printf "%.2f", c / w * 100 }')
  lesson=$(median_of "$3")
  floor10=$(median_of "$3.floor10")
  floor60=$(median_of "$3.floor60")
  shown="$lesson %"
  [[ -z $baseline ]] || shown+=", baseline $(median_of "$3.baseline") %"
  after=$(awk -v c1="$cpu_first" -v c2="$cpu_end" -v w1="$wall_first" -v w2="$wall_end" \
    'BEGIN { printf "%.2f", (c2 - c1) / (w2 - w1) * 100 }')
  peak=$(field peak_kb 1 "$2")
  figure "CPU over the first lesson, $1" "$shown" "<= 0.5 %" "$(verdict "$lesson <= 0.5")"
  figure "  against the 10 Hz floor ($floor10 %; 60 Hz: $floor60 %)" "$(ratio "$lesson" "$floor10") x" \
    "<= 1.3 x" "$(verdict "$lesson <= 1.3 * $floor10")"
  figure "  wake-ups per second in the turning" \
    "$(median_of "$3.turning_rate") (floor $(median_of "$3.floor10_rate")): $(ratio \
      "$(median_of "$3.turning_rate")" "$(median_of "$3.floor10_rate")") x"
  figure "  the process from its start to the menu" \
    "$(printf '%s %% (%.3f s in %.1f s)' "$share" "$cpu_end" "$wall_end")"
  figure "  from the first key wait to the menu" "$after %"
  figure "  peak memory (VmHWM at the menu)" "$(awk -v kb="$peak" 'BEGIN { printf "%.1f MB", kb / 1024 }')" \
    "<= 40 MB" "$(verdict "$peak <= 40960")"
}

start_x 1600x1200x24
record_shots 'a b c' 0004  # the keys run out at the continue menu
echo "measuring $runs starts, then $rounds round(s) of lessons and floors on three screens" \
  "(about $((rounds * 95)) s), please wait" >&2
"$probe" start "$kikaku" "$runs" >"$work/probe.out" 2>"$work/probe.err" ||
  fail "kikaku_window_probe: $(cat "$work/probe.err")"
stop_x
for ((round = 1; round <= rounds; round++)); do
  screen_round scale1 1024x768x24 640 400 "$round"
  screen_round scale2 1600x1200x24 1280 800 "$round"
  screen_round full 3840x2160x24 3840 2160 "$round" fullscreen
  field pause_ms 1 "$work/scale2.$round.out" >"$work/pause.$round"
done
record_kb=$(command time -f '%M' "$record" --keys "$keys" 2>&1 >/dev/null | tail -n 1)

mapped=$(field mapped_ms 1)
first=$(field first_frame_ms 1)
pause=$(median_of pause)

echo
echo "kikaku: $kikaku"
[[ -z $baseline ]] || echo "baseline: $baseline"
figure "figure" "value" "target"
figure "start to window mapped (mean of $runs, scale 2)" \
  "$(printf '%.0f ms (%.0f-%.0f)' "$mapped" "$(field mapped_ms 2)" "$(field mapped_ms 3)")"
figure "start to title picture shown (mean of $runs)" \
  "$(printf '%.0f ms (%.0f-%.0f)' "$first" "$(field first_frame_ms 2)" "$(field first_frame_ms 3)")" \
  "<= 100 ms" "$(verdict "$first <= 100")"
figure "pause (45 of them, from a key to the next wait, scale 2)" "$(printf '%.2f ms' "$pause")" \
  "100 ms +-3 %" "$(verdict "$pause >= 97 && $pause <= 103")"
while read -r _ name pauses ms; do
  figure "  $name ($pauses pauses$([[ $name == halving ]] && echo ', from the start'))" "$(printf '%.0f ms' "$ms")"
done < <(grep '^segment' "$work/scale2.1.out")
cpu_figures "scale 1 (640 x 400)" scale1
cpu_figures "scale 2 (1280 x 800)" scale2
cpu_figures "full screen 3840 x 2160 (5x)" full
wait_count=$(median_of wait)
figure "wake-ups in ${wait_seconds} s of a key wait, nothing happening" \
  "$wait_count (floor waiting for events: $(median_of floor_wait))" "0" "$(verdict "$wait_count == 0")"
figure "kikaku-record peak memory (whole run)" "$(awk -v kb="$record_kb" 'BEGIN { printf "%.1f MB", kb / 1024 }')" \
  "<= 10 MB" "$(verdict "$record_kb <= 10240")"
