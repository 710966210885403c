#!/usr/bin/env bash
# The real window on a virtual X server with no window manager, in the "C" locale: the title
# must show the pace and the pause all the same; F11, which no window manager grants here,
# must make the window cover the screen and show kikaku-record's shot whole (at a factor of
# 2.5 on 1600 x 1000), and F11 again must put it back at its size and place; a key wait must
# block until an event comes, and SIGHUP must still end it at once with status 129. Under a window manager that never maps the window, SIGINT,
# SIGTERM and SIGHUP must end kikaku all the same, with 130, 143 and 129. When its X
# connection is lost (its client killed, as xkill does, or the X server ended during an
# animation or at a key wait), kikaku must end at once by itself, with status 1 and one line
# that starts with "kikaku:".
#
# Usage: window_without_manager.sh KIKAKU KIKAKU_RECORD STUCK_WINDOW_MANAGER
# Exit 0 passed, 1 failed, 77 skipped (the X tools are missing). What explains a failure is
# kept in window_without_manager.work/.
set -u -o pipefail

kikaku=$1
record=$2
stuck_window_manager=$3
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools
begin_work window_without_manager

# Where the window is and how large, e.g. 1280x800+160+100.
placed_at() {
  [[ $(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { print w "x" h "+" x "+" y }') == "$1" ]]
}

start_xvfb 1600x1000x24
record_shots 'a' 0002

LANG=C LC_ALL=C start_kikaku  # xprop, in the test's own locale, shows the title as it is
title_has '"規格の紙"' || fail "title: $(xprop -id "$wid" _NET_WM_NAME)"
placed_at 1280x800+160+100 || fail "the first window: $(xwininfo -id "$wid" | grep -E 'Absolute|Width|Height')"
xdotool key Pause
await title_has '一時停止' || fail "the title never showed the pause: $(xprop -id "$wid" _NET_WM_NAME)"
xdotool key Pause
speed_up
pace_keys ctrl+Down 1 '4×'
pace_keys ctrl+Up 1 '8×'
expect_shot 0001

echo "F11 without a window manager"
xdotool key F11
await placed_at 1600x1000+0+0 || fail "F11 did not cover the screen: $(xwininfo -id "$wid" | grep -E 'Width|Height')"
expect_shot 0001
import -window root "$work/full-screen.png"
xdotool key F11
await placed_at 1280x800+160+100 || fail "F11 did not put the window back"
expect_shot 0001

echo "a key wait with nothing happening"
# The wait blocks until an event: the main thread wakes at most a few times in 3 s (after
# the second that an input method has to begin composing after a key), where taking a look
# every 50 ms would wake it 60 times.
wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
sleep 1.5
before=$(wakes)
sleep 3
woken=$(($(wakes) - before))
((woken <= 3)) || fail "the key wait woke $woken times in 3 s"

echo "SIGHUP at a key wait"
kill -HUP "$pid"
expect_exit 129 4
stop_x

echo "stop signals while the window waits to be mapped"
start_xvfb 1024x768x24
"$stuck_window_manager" >"$work/stuck.out" 2>&1 &
started+=($!)
await grep -q ready "$work/stuck.out" || fail "the stuck window manager did not start: $(cat "$work/stuck.out")"
for signal in INT:130 TERM:143 HUP:129; do
  "$kikaku" 2>"$work/kikaku.err" &
  pid=$!
  started+=("$pid")
  # The window exists once SDL asked for it to be mapped, and waits for that from then on.
  await xdotool search --pid "$pid" >/dev/null || fail "kikaku made no window"
  sleep 0.5
  exited && fail "kikaku ended before SIG${signal%:*}: $(cat "$work/kikaku.err")"
  kill -"${signal%:*}" "$pid"
  expect_exit "${signal#*:}" 4
done
stop_x

# expect_lost_display HOW: kikaku ended with status 1 and the one line of a lost display.
expect_lost_display() {
  expect_exit 1 4
  [[ $(wc -l <"$work/kikaku.err") == 1 && $(cat "$work/kikaku.err") == "kikaku: lost the connection to the X display :"* ]] ||
    fail "$1: not one line: $(cat "$work/kikaku.err")"
}

echo "the window's client killed"
start_xvfb 1024x768x24
start_kikaku
xkill -id "$wid" >/dev/null
expect_lost_display "xkill"

echo "the X server ended during the halving"
start_kikaku
stop_x
expect_lost_display "the X server ended during the halving"

echo "the X server ended at a key wait"
start_xvfb 1024x768x24
start_kikaku
speed_up
expect_shot 0001
stop_x
expect_lost_display "the X server ended at a key wait"

echo "passed"
