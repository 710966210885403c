#!/usr/bin/env bash
# The real window when the user or the system interrupts it: closed through the window
# manager or sent SIGINT or SIGTERM during an animation, at a key wait and at a menu with a
# half-typed answer, it must end at once with status 0, 130 or 143; resized, put in full
# screen and back, minimised and restored during an animation, it must carry on and show
# exactly kikaku-record's shot at the next key wait.
#
# An animation that a case interrupts runs at ¼× pace, so that it would still be
# running long after the bound on a prompt exit; everything else runs at 8×. A close at the
# final menu and SIGINT at a key wait are in window_end_to_end.sh.
#
# Usage: window_faults.sh KIKAKU KIKAKU_RECORD
# Exit 0 passed, 1 failed, 77 skipped (the X tools are missing). What explains a failure is
# kept in window_faults.work/.
set -u -o pipefail

kikaku=$1
record=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# An exit that must come at once: the window takes its events 60 times a second. At ¼× the
# halving and the turning last 13 s and 7 s, far longer.
readonly prompt_s=4
readonly turning_s=7.2  # at ¼×

require_tools xwininfo
begin_work window_faults

# From 1× (two halvings) or 8× (five) to ¼×.
slow_down() {
  pace_keys ctrl+F11 "$1" '0.25×'
}

close_window() {
  wmctrl -i -c "$wid"
}

minimised() {
  xwininfo -id "$wid" | grep -q 'Map State: IsUnMapped'
}

minimise() {
  xdotool windowminimize "$wid"
  await minimised || fail "the window was not minimised"
}

restore() {
  wmctrl -i -a "$wid"
  await eval '! minimised' || fail "the window was not restored"
}

# Resizing and full screen during the halving at ¼×, then minimised and restored: still
# animating, and at its end the lesson's first key wait, in the resized window.
resize_during_halving() {
  slow_down 2
  xdotool windowsize "$wid" 1000 700
  await window_is 1000x700 || fail "the window was not resized: $size"
  xdotool key F11
  await window_is 1600x1000 || fail "F11 gave no full screen: $size"
  xdotool key alt+Return
  await window_is 1000x700 || fail "Alt+Enter did not leave full screen: $size"
  minimise
  restore
  shows_shot 0001 && fail "the halving ended before the window was restored: this case is too slow"
  pace_keys ctrl+F12 5 '8×'
  expect_shot 0001
}

# Minimised from the start of the turning at ¼× (7.2 s) until past its end: the lesson must
# go on meanwhile, so that the key wait after it shows as soon as the window is back. A lesson
# held up while minimised would still have the rest of the turning to run after the restore;
# the key wait must show well within that. Times are taken from when the turning began, so a
# slow machine only shortens what the check can tell apart, and is reported as such.
minimised_through_turning() {
  local pressed minimised_at restored seen
  pace_keys ctrl+F11 5 '0.25×'
  xdotool key a
  pressed=$EPOCHREALTIME
  expect_change_from 0001
  minimise
  minimised_at=$EPOCHREALTIME
  sleep "$(seconds_until "$pressed" "$turning_s + 1")"
  restore
  restored=$EPOCHREALTIME
  expect_shot 0002
  seen=$EPOCHREALTIME
  # What a lesson held up while minimised would still have to run after the restore.
  local held_up
  held_up=$(awk -v p="$pressed" -v m="$minimised_at" -v t="$turning_s" 'BEGIN { print t - (m - p) }')
  awk -v h="$held_up" 'BEGIN { exit !(h >= 2) }' ||
    fail "minimising took until $held_up s before the turning's end: this case is too slow"
  awk -v r="$restored" -v s="$seen" -v h="$held_up" 'BEGIN { exit !(s - r < h / 2) }' ||
    fail "the key wait showed $(awk -v r="$restored" -v s="$seen" 'BEGIN { print s - r }') s after" \
      "the restore: the lesson stopped while minimised"
}

# seconds_until FROM EXPRESSION: how long from now until EXPRESSION (awk) seconds after FROM
# ($EPOCHREALTIME), or 0.
seconds_until() {
  awk -v from="$1" -v now="$EPOCHREALTIME" "BEGIN { d = from + ($2) - now; print (d > 0 ? d : 0) }"
}

start_x
record_shots 'a b c' 0004  # the keys run out at the continue menu

echo "closed during the halving"
start_kikaku
slow_down 2
close_window
expect_exit 0 "$prompt_s"

echo "SIGINT during the halving"
start_kikaku
slow_down 2
kill -INT "$pid"
expect_exit 130 "$prompt_s"

echo "SIGTERM during the turning"
start_kikaku
speed_up
expect_shot 0001
slow_down 5
xdotool key a
expect_change_from 0001
kill -TERM "$pid"
expect_exit 143 "$prompt_s"

echo "SIGTERM at a key wait"
start_kikaku
speed_up
expect_shot 0001
kill -TERM "$pid"
expect_exit 143 "$prompt_s"

echo "closed at the continue menu with a half-typed answer"
start_kikaku
speed_up
expect_shot 0001
xdotool key a
expect_shot 0002
xdotool key b
expect_shot 0003
xdotool key c
expect_shot 0004
xdotool key 1
expect_change_from 0004  # the echo of the answer
close_window
expect_exit 0 "$prompt_s"

echo "resized, full screen, minimised during the halving; minimised through the turning"
start_kikaku
resize_during_halving
minimised_through_turning
echo "closed at a key wait"
close_window
expect_exit 0 "$prompt_s"

echo "passed"
