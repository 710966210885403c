#!/usr/bin/env bash
# The real window under a virtual X server with a window manager, with its 48-pixel icon. At
# the same points of one key script the window must show exactly the pixels of kikaku-record's shots: at a factor
# of 2 (1600 x 1200 screen), 1 (1024 x 768), in full screen at a fractional factor and at 5
# (3840 x 2160), where the picture must be the shot's pixels as whole squares, and filling a
# 1366 x 768 full screen 768 rows high. At a fractional factor the pixel at the centre of
# every picture pixel must be the shot's. The window must take typed keys, a click as a key
# (and none at a menu), and the pace keys, close through the window manager with status 0, and end with status 130
# on SIGINT while it waits for a key.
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
  window_is "$1" || fail "the first window is $size, not $1"
  xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (48 x 48)' ||
    fail "no 48-pixel icon: $(xprop -id "$wid" _NET_WM_ICON | head -c 200)"
}

# full_screen SIZE: F11, and the window fills the screen of SIZE.
full_screen() {
  xdotool key F11
  await window_is "$1" || fail "F11 gave no full screen: $size"
}

# Full screen (at a fractional factor, 2.5) and back, and a size the picture fits only
# once: the window still shows the same picture, and none of these keys reached the program
# (which would have ended its key wait).
resize_at_shot() {
  full_screen 1600x1200
  expect_shot "$1"
  xdotool key alt+Return
  await window_is 1280x800 || fail "Alt+Enter did not leave full screen: $size"
  xdotool windowsize "$wid" 1000 700
  await window_is 1000x700 || fail "the window was not resized: $size"
  expect_shot "$1"
}

# Whether column X of the screen is black from top to bottom.
black_column() {
  [[ $(import -window root -crop "1x768+$1+0" +repage -format '%[fx:maxima]' info: 2>/dev/null) == 0 ]]
}

start_x 1600x1200x24
record_shots "$keys" 0005  # the keys run out at the final menu

echo "at a factor of 2, full screen, resized; a click; closed"
start_kikaku
check_window 1280x800
speed_up
expect_shot 0001
resize_at_shot 0001
xdotool mousemove --window "$wid" 500 300 click 1  # a click on the picture is a key
expect_shot 0002
xdotool key b
expect_shot 0003
xdotool key c
expect_shot 0004  # the continue menu
xdotool mousemove --window "$wid" 500 300 click 1 click 1  # clicks type nothing at a menu
sleep 0.5
shows_shot 0004 || fail "clicks at the menu changed the window: $diff pixels differ"
xdotool key 2 Return
expect_shot 0005  # the final menu
wmctrl -i -c "$wid"
expect_exit 0

echo "SIGINT at a key wait"
start_kikaku
speed_up
expect_shot 0001
kill -INT "$pid"
expect_exit 130
stop_x

echo "at a factor of 1"
start_x 1024x768x24
start_kikaku
check_window 640x400
speed_up
expect_shot 0001
wmctrl -i -c "$wid"
expect_exit 0
stop_x

echo "full screen at a factor of 5 on 3840 x 2160"
start_x 3840x2160x24
start_kikaku
check_window 1920x1200
speed_up
expect_shot 0001
full_screen 3840x2160
await shows_whole_factor 0001 || fail "the full screen does not show shot 0001 in 5 x 5 squares"
[[ $factor == 5 ]] || fail "the full screen's factor is $factor, not 5"
kill -TERM "$pid"
expect_exit 143
stop_x

echo "full screen filled 768 rows high on 1366 x 768"
start_x 1366x768x24
start_kikaku
check_window 640x400
speed_up
full_screen 1366x768
picture_in 1366 768
[[ $picture == 1229x768+68+0 ]] || fail "picture_in gives $picture"
expect_shot 0001  # the centres of its pixels, from the top row to the bottom one
black_column 67 && black_column 1297 || fail "no black border left and right of the picture"
black_column 68 && fail "the picture does not begin at column 68"
import -window root "$work/full-screen-1366x768.png"
kill -TERM "$pid"
expect_exit 143

echo "passed"
