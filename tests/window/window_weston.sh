#!/usr/bin/env bash
# The real window on a Wayland compositor through SDL's own Wayland driver: weston, whose X11
# backend shows its output in a window of a virtual X server and gives it a seat that takes
# that server's keys. The window must show exactly kikaku-record's shots at the first key
# wait and after a key, show the same picture in full screen (F11, granted by weston) and
# back, and end with status 143 on SIGTERM and 129 on SIGHUP. Its pixels are read from the
# X server's screen, where weston's output lies at the top-left corner. weston itself never
# asks a window to close; the close button that libdecor's plugin draws (as on GNOME) does, and
# must end it with status 0.
#
# Usage: window_weston.sh KIKAKU KIKAKU_RECORD
# Exit 0 passed, 1 failed, 77 skipped (weston or the X tools are missing). What explains a
# failure is kept in window_weston.work/.
set -u -o pipefail

kikaku=$1
record=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# weston's output: no factor 2 fits in 90 % of it, so the first window is at factor 1, and in
# full screen the picture is at factor 2 with borders.
readonly output_width=1400 output_height=900
readonly background='#203040'

require_tools weston xwininfo
compgen -G '/usr/lib/*/libdecor/plugins-1/*.so' >/dev/null || {
  echo "skipped: no libdecor plugin is installed"
  exit 77
}
begin_work window_weston

# weston on its X11 backend, without a panel, animations or an on-screen keyboard, with a
# session directory of its own (CI has none); sets `WAYLAND_DISPLAY` and `weston_window`.
start_weston() {
  # A short path: a socket's must fit in 108 bytes.
  XDG_RUNTIME_DIR=$(mktemp -d) || fail "cannot make a session directory"
  export XDG_RUNTIME_DIR
  trap 'cleanup; rm -rf "$XDG_RUNTIME_DIR"' EXIT
  cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff${background#\#}
locking=false
animation=none
close-animation=none
startup-animation=none
[input-method]
path=
INI
  weston --backend=x11-backend.so --use-pixman --config="$work/weston.ini" --socket=kikaku-test \
    --width="$output_width" --height="$output_height" >"$work/weston.log" 2>&1 &
  started+=($!)
  await test -S "$XDG_RUNTIME_DIR/kikaku-test" || fail "weston did not start (see $work/weston.log)"
  await weston_window_found || fail "weston's output window did not appear (see $work/weston.log)"
  await pointer_parked || fail "weston's pointer stayed at the output's top-left corner"
  # The keys typed go to weston's window, whose seat hands them to the focused client.
  xdotool windowfocus --sync "$weston_window"
  export WAYLAND_DISPLAY=kikaku-test
}

# weston draws its pointer where it last was, at first the output's top-left corner: it is
# moved to the far corner, off any window, once weston follows the X server's pointer.
pointer_parked() {
  xdotool mousemove --window "$weston_window" $((output_width - 1)) $((output_height - 1))
  xdotool mousemove $((output_width + 10)) $((output_height + 10))
  [[ $(import -window root -crop 32x32+0+0 +repage -format '%k' info: 2>/dev/null) == 1 ]]
}

weston_window_found() {
  weston_window=$(xwininfo -root -children | awk '/"Weston Compositor/ { print $1; exit }')
  [[ -n $weston_window ]]
}

# kikaku through SDL's Wayland driver, without the decorations that libdecor's plugin would
# draw around the picture unless `decorated` is 1; sets `pid`.
decorated=0
start_wayland_kikaku() {
  env -u DISPLAY SDL_VIDEODRIVER=wayland SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR="$decorated" \
    "$kikaku" 2>"$work/kikaku.err" &
  pid=$!
  started+=("$pid")
}

# The colour of the title bar that libdecor's plugin draws over an active window.
readonly title_bar='#080706'

# Sets `bar` to the box of the decorated window's title bar in the output (WIDTH HEIGHT X Y);
# true once it is as wide as the picture.
title_bar_found() {
  bar=$(import -window root -crop "${output_width}x${output_height}+0+0" +repage ppm:- \
    2>/dev/null | convert - -fill white +opaque "$title_bar" -fill black -opaque "$title_bar" \
    -trim -format '%w %h %X %Y' info:) || return 1
  local width
  read -r width _ <<<"$bar"
  ((width >= 640))
}

# Clicks the close button at the title bar's right end (its buttons are 32 pixels wide).
click_close_button() {
  local width height x y
  read -r width height x y <<<"$bar"
  # weston follows the X server's pointer from when it enters weston's window.
  xdotool mousemove $((output_width + 10)) $((output_height + 10))
  xdotool mousemove --window "$weston_window" $((x + width - 16)) $((y + height / 2))
  xdotool click 1
}

fullscreen=0  # whether the window fills weston's output

# The picture of the window from the X server's screen, as lib.sh's shoot takes it: the
# output's pixels, with the pointer's corner painted over, and in them the window, which is
# all that is not the background (or, in full screen, the whole output).
shoot() {
  local output=$work/output.ppm raw=$work/raw.ppm box
  import -window root -crop "${output_width}x${output_height}+0+0" +repage "ppm:$output" \
    2>/dev/null || return 1
  box=${output_width}x${output_height}+0+0
  if ((!fullscreen)); then
    convert "$output" -fill "$background" \
      -draw "rectangle $((output_width - 8)),$((output_height - 8)) $output_width,$output_height" \
      "ppm:$output" || return 1
    box=$(convert "$output" -trim -format '%wx%h%X%Y' info:) || return 1
  fi
  convert "$output" -crop "$box" +repage "ppm:$raw" || return 1
  picture_of "$raw" "$1"
}

start_xvfb 1600x1000x24
unset SDL_VIDEODRIVER
record_shots 'a' 0002
start_weston

echo "the first key wait, a key, full screen and back"
start_wayland_kikaku
expect_shot 0001  # at the lesson's own pace: no title to read back here
xdotool key a
expect_shot 0002
xdotool key F11
fullscreen=1
expect_shot 0002
import -window root -crop "${output_width}x${output_height}+0+0" +repage "$work/full-screen.png"
xdotool key F11
fullscreen=0
expect_shot 0002

echo "SIGTERM at a key wait"
kill -TERM "$pid"
expect_exit 143 4

echo "SIGHUP at a key wait"
start_wayland_kikaku
expect_shot 0001
kill -HUP "$pid"
expect_exit 129 4

echo "closed through its close button"
decorated=1
start_wayland_kikaku
await title_bar_found || fail "no title bar appeared: $(cat "$work/kikaku.err")"
click_close_button
expect_exit 0 4

echo "passed"
