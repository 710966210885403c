#!/usr/bin/env bash
# Back, Skip, a step to start at and autoplay in the real window under a virtual X server: at
# every read the window must show exactly the pixels of kikaku-record's shot of the same key
# script, with Ctrl+Left and Ctrl+Right for <C-Left> and <C-Right>.
#
# Usage: window_steps.sh KIKAKU KIKAKU_RECORD
# Exit 0 passed, 1 failed, 77 skipped (the X tools are missing). On a mismatch the last
# picture of the window and the expected one are kept in window_steps.work/failed/.
set -u -o pipefail

kikaku=$1
record=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools
begin_work window_steps

start_x 1600x1200x24
# Shots 1 to 5: A3-turn; A3-slide after a skipped turning; A3-turn again (Back); A3-slide
# (Skip at a key wait); A3-enlarge.
record_shots 'a [<C-Right>] <C-Left> <C-Right> c' 0005
# The shot of the step A4-slide, from a plain run.
"$record" --keys 'a b c 1<CR> a' --shots "$work/plain" 2>/dev/null
cp "$work/plain/0006.png" "$work/expected/A4-slide.png" || fail "no shot of A4-slide"

echo "Ctrl+Right during an animation and at a key wait, Ctrl+Left at a key wait"
start_kikaku
speed_up
expect_shot 0001
xdotool key a ctrl+Right
expect_shot 0002
xdotool key ctrl+Left
expect_shot 0003
xdotool key ctrl+Right
expect_shot 0004
xdotool key c
expect_shot 0005
wmctrl -i -c "$wid"
expect_exit 0

echo "Shift+Right and Shift+Left step frames, the title says which; Pause goes on"
start_kikaku
expect_shot 0001
xdotool key a
sleep 0.3
xdotool key shift+Right
await title_has ' / ' || fail "the title never named a frame: $(xprop -id "$wid" _NET_WM_NAME)"
frame=$(xprop -id "$wid" -notype _NET_WM_NAME | sed -n 's/.*回転 · \([0-9]*\) \/ .*/\1/p')
[[ -n $frame ]] || fail "no frame of the turning in the title: $(xprop -id "$wid" _NET_WM_NAME)"
while ((frame < 3)); do
  xdotool key shift+Right
  frame=$((frame + 1))
  await title_has "回転 · $frame / " || fail "Shift+Right did not show frame $frame"
done
xdotool key shift+Left shift+Left
want=$((frame - 2))
await title_has "回転 · $want / " || fail "two frames back is not frame $want: $(xprop -id "$wid" _NET_WM_NAME)"
# The recorder's shot of that frame: frame 1, then one step on for each frame after it.
keys='a [<S-Right>]'
for ((i = 1; i < want; i++)); do keys+=' <S-Right>'; done
name=$(printf '%04d-frame-%02d' $((want + 1)) "$want")
"$record" --keys "$keys" --shots "$work/frames" 2>/dev/null
cp "$work/frames/$name.png" "$work/expected/frame.png" || fail "no shot $name of the recorder"
expect_shot frame
xdotool key Pause
expect_shot 0002
! title_has '回転 ·' || fail "the title still names a frame"
wmctrl -i -c "$wid"
expect_exit 0

echo "--step A4-slide starts there"
start_kikaku --step A4-slide
expect_shot A4-slide
xdotool key ctrl+Left ctrl+Left ctrl+Left ctrl+Left ctrl+Left
expect_shot 0001  # five steps back: A3-turn
kill -TERM "$pid"
expect_exit 143

echo "--autoplay goes on by itself until a key answers a read"
start_kikaku --autoplay
# At 2x autoplay goes on after 1.5 s: time enough for the key after a shot is seen, even on
# a busy machine (at 8x, 0.375 s was not always).
pace_keys ctrl+F12 1 '2×'
expect_shot 0001
expect_shot 0002  # no key: autoplay went on
xdotool key b
expect_shot 0005
sleep 2  # at 2x autoplay would have gone on after 1.5 s
expect_shot 0005
kill -INT "$pid"
expect_exit 130

echo "passed"
