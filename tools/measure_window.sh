#!/usr/bin/env bash
# Figures of the real window under a virtual X server with a window manager, printed as a
# table with their targets:
#   - the time from the start of the process to its window being mapped, and to the title
#     picture in it (mean of RUNS starts);
#   - the first lesson at 1x, a key pressed as soon as each key wait shows: the length of a
#     pause, from the turning, the sliding and the enlarging (45 pauses); the CPU the window
#     used over the lesson, from its first picture in the window to the continue menu, as a
#     share of one core (and the process's from its start, which adds the one-off costs of
#     starting and of going full screen); its peak memory at the continue menu;
#     with the window at a scale of 2 (a 1600 x 1200 screen), at 1 (1024 x 768), and in
#     full screen on 3840 x 2160 (a factor of 5);
#   - the peak memory of a whole run of kikaku-record.
# With BASELINE, another build's kikaku (an earlier commit's, say), the lesson's CPU is
# measured for both programs side by side: ROUNDS lessons of each on each screen, the two
# taking turns, and the medians printed with the baseline's beside them. Without it, one
# lesson on each screen (ROUNDS, if set, gives the median of that many).
# The window is read back by kikaku_window_probe (tests/bench), built with KIKAKU_BENCH on.
# SDL's own variables (SDL_FRAMEBUFFER_ACCELERATION, ...) reach kikaku, to compare them.
#
# Usage: tools/measure_window.sh [BUILD_DIR [RUNS [BASELINE]]]   (default build/release, 10)
#        ROUNDS=N (default 3 with a baseline, else 1)
# Exit 77 when the X tools are missing, 1 when a measurement fails. Figures off their
# targets are marked, never failed: they are measurements of this machine.
set -u -o pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd) || exit 1
runs=${2:-10}
kikaku=$build/app/kikaku
baseline=${3:-}
if [[ -n $baseline ]]; then
  baseline=$(realpath "$baseline") || exit 1
  [[ -x $baseline ]] || { echo "measure: $baseline is not a program" >&2; exit 1; }
  rounds=${ROUNDS:-3}
else
  rounds=${ROUNDS:-1}
fi
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "measure: ROUNDS must be a whole number above 0" >&2; exit 1; }
record=$build/app/kikaku-record
probe=$build/tests/bench/kikaku_window_probe
keys='a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>'

for program in "$kikaku" "$record" "$probe"; do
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
  printf '%-50s %-26s %-12s %s\n' "$1" "$2" "${3:-}" "${4:-}"
}

# verdict CONDITION: "met" or "MISSED" for an awk condition.
verdict() {
  if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi
}

# field NAME N [FILE]: the Nth value on the probe's line NAME.
field() {
  awk -v name="$1" -v n="$2" '$1 == name { print $(n + 1) }' "${3:-$work/probe.out}"
}

# lesson PROGRAM SCREEN OUT [fullscreen]: the first lesson of PROGRAM on a screen of SCREEN,
# its figures in OUT.
lesson() {
  start_x "$2"
  "$probe" lesson "$1" "$work/expected" ${4:+"$4"} >"$3" 2>"$work/probe.err" ||
    fail "kikaku_window_probe on $2: $(cat "$work/probe.err")"
  stop_x
}

# lesson_share OUT: the CPU over the lesson whose figures are in OUT, in % of a core.
lesson_share() {
  awk '$1 == "cpu_at_title" { c1 = $2; w1 = $3 } $1 == "cpu_at_continue_menu" { c2 = $2; w2 = $3 }
    END { printf "%.2f", (c2 - c1) / (w2 - w1) * 100 }' "$1"
}

# median VALUE...: the middle value (the mean of the two middle ones for an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# lessons NAME SCREEN [fullscreen]: `rounds` lessons on SCREEN, of kikaku and the baseline in
# turn; the figures of kikaku's first in NAME.out, the median shares in NAME.share and
# NAME.baseline.
lessons() {
  local round ours=() theirs=()
  for ((round = 1; round <= rounds; round++)); do
    lesson "$kikaku" "$2" "$work/$1.$round.out" ${3:+"$3"}
    ours+=("$(lesson_share "$work/$1.$round.out")")
    if [[ -n $baseline ]]; then
      lesson "$baseline" "$2" "$work/$1.baseline.$round.out" ${3:+"$3"}
      theirs+=("$(lesson_share "$work/$1.baseline.$round.out")")
    fi
  done
  cp "$work/$1.1.out" "$work/$1.out"
  median "${ours[@]}" >"$work/$1.share"
  [[ -z $baseline ]] || median "${theirs[@]}" >"$work/$1.baseline"
}

# cpu_figures TITLE NAME: the CPU over the lessons of `lessons NAME`, and the memory.
cpu_figures() {
  local cpu_first wall_first cpu_end wall_end share lesson after peak shown
  set -- "$1" "$work/$2.out" "$2"
  read -r cpu_first wall_first < <(awk '$1 == "cpu_at_first_wait" { print $2, $3 }' "$2")
  read -r cpu_end wall_end < <(awk '$1 == "cpu_at_continue_menu" { print $2, $3 }' "$2")
  share=$(awk -v c="$cpu_end" -v w="$wall_end" 'BEGIN { printf "%.2f", c / w * 100 }')
  lesson=$(cat "$work/$3.share")
  shown="$lesson %"
  ((rounds > 1)) && shown+=" (median of $rounds)"
  [[ -z $baseline ]] || shown+=", baseline $(cat "$work/$3.baseline") %"
  after=$(awk -v c1="$cpu_first" -v c2="$cpu_end" -v w1="$wall_first" -v w2="$wall_end" \
    'BEGIN { printf "%.2f", (c2 - c1) / (w2 - w1) * 100 }')
  peak=$(field peak_kb 1 "$2")
  figure "CPU over the first lesson, $1" "$shown" "<= 0.5 %" "$(verdict "$lesson <= 0.5")"
  figure "  the process from its start to the menu" \
    "$(printf '%s %% (%.3f s in %.1f s)' "$share" "$cpu_end" "$wall_end")"
  figure "  from the first key wait to the menu" "$after %"
  figure "  peak memory (VmHWM at the menu)" "$(awk -v kb="$peak" 'BEGIN { printf "%.1f MB", kb / 1024 }')" \
    "<= 40 MB" "$(verdict "$peak <= 40960")"
}

start_x 1600x1200x24
record_shots 'a b c' 0004  # the keys run out at the continue menu
each=$rounds
[[ -z $baseline ]] || each=$((2 * rounds))
echo "measuring $runs starts and $each lesson(s) at 1x on each of three screens, please wait" >&2
"$probe" start "$kikaku" "$runs" >"$work/probe.out" 2>"$work/probe.err" ||
  fail "kikaku_window_probe: $(cat "$work/probe.err")"
stop_x
lessons scale2 1600x1200x24
lessons scale1 1024x768x24
lessons full 3840x2160x24 fullscreen
record_kb=$(command time -f '%M' "$record" --keys "$keys" 2>&1 >/dev/null | tail -n 1)

mapped=$(field mapped_ms 1)
first=$(field first_frame_ms 1)
pause=$(field pause_ms 1 "$work/scale2.out")

echo
echo "kikaku: $kikaku"
[[ -z $baseline ]] || echo "baseline: $baseline"
figure "figure" "value" "target"
figure "start to window mapped (mean of $runs, scale 2)" \
  "$(printf '%.0f ms (%.0f-%.0f)' "$mapped" "$(field mapped_ms 2)" "$(field mapped_ms 3)")"
figure "start to title picture shown (mean of $runs)" \
  "$(printf '%.0f ms (%.0f-%.0f)' "$first" "$(field first_frame_ms 2)" "$(field first_frame_ms 3)")" \
  "<= 100 ms" "$(verdict "$first <= 100")"
figure "pause (45 of them, from a key to the next wait)" "$(printf '%.2f ms' "$pause")" \
  "100 ms +-3 %" "$(verdict "$pause >= 97 && $pause <= 103")"
while read -r _ name pauses ms; do
  figure "  $name ($pauses pauses$([[ $name == halving ]] && echo ', from the start'))" "$(printf '%.0f ms' "$ms")"
done < <(grep '^segment' "$work/scale2.out")
cpu_figures "scale 1 (640 x 400)" scale1
cpu_figures "scale 2 (1280 x 800)" scale2
cpu_figures "full screen 3840 x 2160 (5x)" full
figure "kikaku-record peak memory (whole run)" "$(awk -v kb="$record_kb" 'BEGIN { printf "%.1f MB", kb / 1024 }')" \
  "<= 10 MB" "$(verdict "$record_kb <= 10240")"
