#!/usr/bin/env bash
# The real window under a virtual X server with a window manager. At the same points of one
# key script the window must show exactly the pixels of kikaku-record's shots, also after
# full screen and a resize; it must take typed keys and the pace keys, close through the
# window manager with status 0, and end with status 130 on SIGINT while it waits for a key.
#
# Usage: window_end_to_end.sh KIKAKU KIKAKU_RECORD
# Exit 0 passed, 1 failed, 77 skipped (the X tools are missing). On a mismatch the last
# picture of the window and the expected one are kept in window_end_to_end.work/failed/.
set -u -o pipefail

kikaku=$1
record=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
keys='a b c 2<CR>'

require_tools
begin_work window_end_to_end

check_window() {
  title_has '"規格の紙' || fail "title: $(xprop -id "$wid" _NET_WM_NAME)"
  window_is 1280x800 || fail "the first window is $size, not 1280x800"
}

# Full screen and back, and a size the picture fits only once: the window still shows the
# same picture, and none of these keys reached the program (which would have ended its
# key wait).
resize_at_shot() {
  xdotool key F11
  await window_is 1600x1000 || fail "F11 gave no full screen: $size"
  expect_shot "$1"
  xdotool key alt+Return
  await window_is 1280x800 || fail "Alt+Enter did not leave full screen: $size"
  xdotool windowsize "$wid" 1000 700
  await window_is 1000x700 || fail "the window was not resized: $size"
  expect_shot "$1"
}

start_x
record_shots "$keys" 0005  # the keys run out at the final menu

# A run from the first key wait to the final menu, closed through the window manager.
start_kikaku
check_window
speed_up
expect_shot 0001
resize_at_shot 0001
xdotool key a
expect_shot 0002
xdotool key b
expect_shot 0003
xdotool key c
expect_shot 0004  # the continue menu
xdotool key 2 Return
expect_shot 0005  # the final menu
wmctrl -i -c "$wid"
expect_exit 0

# A signal while it waits for a key.
start_kikaku
speed_up
expect_shot 0001
kill -INT "$pid"
expect_exit 130

echo "passed"
