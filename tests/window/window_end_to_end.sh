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
work=$PWD/window_end_to_end.work
keys='a b c 2<CR>'
readonly timeout_s=20  # for each awaited picture or exit; the whole test takes seconds
# Under the address sanitizer: the system's display libraries (D-Bus, the GL driver) keep
# memory until the process ends, which the leak checker would report as kikaku's.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

for tool in Xvfb openbox xdotool wmctrl xprop import identify convert compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
started=()  # process ids, in the order started
cleanup() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Waits up to the timeout for the command to succeed.
await() {
  local deadline=$((SECONDS + timeout_s))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

start_x() {
  # Room for the first window at factor 2: 1280 x 800 fits in 90 % of 1600 x 1000.
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
  started+=($!)
  await grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start (see $work/xvfb.log)"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # The window must open on this server, never on the desktop the test runs from.
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  started+=($!)
  await wmctrl -m >/dev/null 2>&1 || fail "openbox did not start (see $work/openbox.log)"
}

record_shots() {
  local status=0
  "$record" --keys "$keys" --shots "$work/expected" 2>"$work/record.err" || status=$?
  # The keys run out at the final menu, whose shot is the last.
  [[ $status == 3 && -f $work/expected/0005.png ]] ||
    fail "kikaku-record ended with status $status: $(cat "$work/record.err")"
}

# Starts kikaku and sets `pid` and `wid`, its window.
start_kikaku() {
  "$kikaku" 2>"$work/kikaku.err" &
  pid=$!
  started+=("$pid")
  wid=$(timeout "$timeout_s" xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  [[ -n $wid ]] || fail "no window appeared: $(cat "$work/kikaku.err")"
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
}

title_has() {
  xprop -id "$wid" -notype _NET_WM_NAME | grep -qF "$1"
}

# Sets `size` to the window's, e.g. 1280x800, and compares it with WIDTHxHEIGHT.
window_is() {
  size=$(xdotool getwindowgeometry "$wid" | awk '/Geometry:/ { print $2 }')
  [[ $size == "$1" ]]
}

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

# Three doublings: the pace 8, shown in the title.
speed_up() {
  xdotool key ctrl+F12 ctrl+F12 ctrl+F12
  await title_has '8×' || fail "the title never showed the pace 8: $(xprop -id "$wid" _NET_WM_NAME)"
}

# The window's picture, brought back to 640 x 400 from its whole factor.
shoot() {
  local raw=$work/raw.png width height scale
  import -window "$wid" "png:$raw" 2>/dev/null || return 1
  read -r width height < <(identify -format '%w %h\n' "$raw") || return 1
  scale=$((width / 640 < height / 400 ? width / 640 : height / 400))
  ((scale >= 1)) || return 1
  convert "$raw" -crop "$((640 * scale))x$((400 * scale))+$(((width - 640 * scale) / 2))+$(((height - 400 * scale) / 2))" \
    +repage -sample '640x400!' "png24:$1"
}

# Waits until the window shows exactly the recorder's shot NAME.
expect_shot() {
  local name=$1 expected=$work/expected/$1.png actual=$work/actual.png
  local deadline=$((SECONDS + timeout_s)) diff=""
  while :; do
    if shoot "$actual"; then
      diff=$(compare -metric AE "$expected" "$actual" null: 2>&1)
      [[ $diff == 0 ]] && return 0
    fi
    if ((SECONDS >= deadline)); then
      mkdir -p "$work/failed"
      cp "$expected" "$work/failed/$name-expected.png"
      [[ -f $actual ]] && cp "$actual" "$work/failed/$name-actual.png"
      echo "FAIL: the window never showed shot $name; pixels differing: ${diff:-no picture}"
      echo "  expected: $work/failed/$name-expected.png"
      echo "  actual:   $work/failed/$name-actual.png"
      exit 1
    fi
    sleep 0.1
  done
}

exited() {
  local state
  state=$(ps -o stat= -p "$pid")
  [[ -z $state || $state == Z* ]]
}

# Waits for kikaku to end and checks its status.
expect_exit() {
  await exited || fail "kikaku did not end"
  local status=0
  wait "$pid" || status=$?
  [[ $status == "$1" ]] || fail "kikaku ended with status $status, not $1: $(cat "$work/kikaku.err")"
}

start_x
record_shots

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
