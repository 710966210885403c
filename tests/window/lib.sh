# Helpers for driving the real window under a virtual X server with a window manager, and for
# comparing what it shows with kikaku-record's shots. Sourced by the window tests and by
# tools/measure_window.sh, after they set `kikaku` and `record` (the two programs).
#
# Order of use: require_tools, begin_work NAME, start_x, record_shots, then start_kikaku and
# the helpers that act on its window `wid` and process `pid`. Every process started here is
# ended when the script exits.

timeout_s=20  # for each awaited picture, size or exit; a whole case takes seconds
# Under the address sanitizer: the system's display libraries (D-Bus, the GL driver) keep
# memory until the process ends, which the leak checker would report as kikaku's.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Exits 77 (skipped) unless every X tool the window tests use is installed.
require_tools() {
  local tool
  for tool in Xvfb openbox xdotool wmctrl xprop import identify convert compare "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

started=()  # process ids, in the order started

cleanup() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
  wait 2>/dev/null
}

# Makes an empty working directory `work` named NAME.work in the current one, where the
# logs and pictures that explain a failure stay.
begin_work() {
  work=$PWD/$1.work
  rm -rf "$work"
  mkdir -p "$work"
  trap cleanup EXIT
}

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

# start_x [SCREEN]: a virtual X server with a screen of SCREEN (WIDTHxHEIGHTxDEPTH) and a
# window manager. By default there is room for the first window at factor 2: 1280 x 800 fits
# in 90 % of 1600 x 1000; KIKAKU_XVFB_SCREEN=1024x768x24 gives factor 1.
start_x() {
  start_xvfb "$@"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  window_manager=$!
  started+=($!)
  await wmctrl -m >/dev/null 2>&1 || fail "openbox did not start (see $work/openbox.log)"
}

# start_xvfb [SCREEN]: the virtual X server of start_x alone, without a window manager.
start_xvfb() {
  window_manager=""
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1:-${KIKAKU_XVFB_SCREEN:-1600x1000x24}}" -nolisten tcp -noreset \
    3>"$work/display" \
    2>"$work/xvfb.log" &
  x_server=$!
  started+=($!)
  await grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start (see $work/xvfb.log)"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # The window must open on this server, never on the desktop the test runs from.
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
}

# Ends the X server that start_x started, and its window manager, before the next start_x.
stop_x() {
  kill $window_manager "$x_server" 2>/dev/null
  wait $window_manager "$x_server" 2>/dev/null
}

# record_shots KEYS LAST: the recorder's shots for the key script KEYS in $work/expected,
# where the keys run out at a menu whose shot is LAST (e.g. 0005).
record_shots() {
  local status=0
  "$record" --keys "$1" --shots "$work/expected" 2>"$work/record.err" || status=$?
  [[ $status == 3 && -f $work/expected/$2.png ]] ||
    fail "kikaku-record ended with status $status: $(cat "$work/record.err")"
}

# start_kikaku [ARGUMENT...]: starts kikaku and sets `pid` and `wid`, its window.
start_kikaku() {
  "$kikaku" "$@" 2>"$work/kikaku.err" &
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

# pace_keys KEY COUNT TITLE: presses KEY (ctrl+F11 or ctrl+F12) COUNT times and waits for
# the title to show the pace TITLE (e.g. 8×).
pace_keys() {
  local keys=() i
  for ((i = 0; i < $2; i++)); do keys+=("$1"); done
  xdotool key "${keys[@]}"
  await title_has "$3" || fail "the title never showed the pace $3: $(xprop -id "$wid" _NET_WM_NAME)"
}

# Three doublings: the pace 8, shown in the title.
speed_up() {
  pace_keys ctrl+F12 3 '8×'
}

# picture_in WIDTH HEIGHT: sets `picture` (WxH+X+Y) and `factor` (the whole factor, or 0)
# to where a window of that size shows the picture, as the table of sizes that the C++ and
# the page's tests share says (tests/picture_sizes.csv); fails for a size it has no case for.
picture_sizes=$(dirname "${BASH_SOURCE[0]}")/../picture_sizes.csv
picture_in() {
  local row
  row=$(awk -F, -v w="$1" -v h="$2" '$1 == w && $2 == h { print $5 "x" $6 "+" $3 "+" $4, $7 }' \
    "$picture_sizes")
  [[ -n $row ]] || return 1
  picture=${row% *} factor=${row#* }
}

# The window's picture in $1, brought back to 640 x 400 by taking the pixel at the centre of
# every picture pixel (what -sample takes), which the window keeps exact at any factor.
# -sample reckons in floating point: a centre that falls exactly on a screen pixel's edge
# (at 768 / 400, every 25th row) would land in the pixel before it, so it samples a hair
# past the centres.
shoot() {
  import -window "$wid" "ppm:$work/raw.ppm" 2>/dev/null || return 1
  picture_of "$work/raw.ppm" "$1"
}

# picture_of WINDOW OUT: the picture in the image WINDOW (of the window's pixels), as shoot
# takes it, in OUT.
picture_of() {
  local width height
  read -r width height < <(identify -format '%w %h\n' "$1") || return 1
  picture_in "$width" "$height" || return 1
  convert "$1" -crop "$picture" +repage -define sample:offset=50.0001x50.0001 \
    -sample '640x400!' "png24:$2"
}

# Whether the window shows the recorder's shot NAME exactly at a whole factor: every
# picture pixel a square of that many screen pixels, on black borders.
shows_whole_factor() {
  local raw=$work/raw.ppm width height
  import -window "$wid" "ppm:$raw" 2>/dev/null || return 1
  read -r width height < <(identify -format '%w %h\n' "$raw") || return 1
  picture_in "$width" "$height" || return 1
  ((factor > 0)) || return 1
  convert "$work/expected/$1.png" -scale "$((factor * 100))%" -background black -gravity center \
    -extent "${width}x${height}" "ppm:$work/expected-whole.ppm"
  [[ $(compare -metric AE "$work/expected-whole.ppm" "$raw" null: 2>&1) == 0 ]]
}

# Whether the window shows exactly the recorder's shot NAME now; sets `diff` to the number of
# pixels that differ.
shows_shot() {
  diff=""
  shoot "$work/actual.png" || return 1
  diff=$(compare -metric AE "$work/expected/$1.png" "$work/actual.png" null: 2>&1)
  [[ $diff == 0 ]]
}

# Waits until the window shows exactly the recorder's shot NAME.
expect_shot() {
  local name=$1 deadline=$((SECONDS + timeout_s))
  until shows_shot "$name"; do
    if ((SECONDS >= deadline)); then
      mkdir -p "$work/failed"
      cp "$work/expected/$name.png" "$work/failed/$name-expected.png"
      [[ -f $work/actual.png ]] && cp "$work/actual.png" "$work/failed/$name-actual.png"
      echo "FAIL: the window never showed shot $name; pixels differing: ${diff:-no picture}"
      echo "  expected: $work/failed/$name-expected.png"
      echo "  actual:   $work/failed/$name-actual.png"
      [[ -n ${pid:-} ]] && exited && echo "  kikaku had ended: $(cat "$work/kikaku.err")"
      exit 1
    fi
    sleep 0.1
  done
}

# Waits until the window shows a picture other than the recorder's shot NAME: a key it was
# given has been taken, an animation has begun.
expect_change_from() {
  await not_shot "$1" || fail "the window still shows shot $1"
}

not_shot() {
  ! shows_shot "$1" && [[ -n $diff ]]
}

exited() {
  local state
  state=$(ps -o stat= -p "$pid")
  [[ -z $state || $state == Z* ]]
}

# expect_exit STATUS [SECONDS]: waits up to SECONDS (default the timeout) for kikaku to end,
# and checks its status.
expect_exit() {
  local timeout_s=${2:-$timeout_s}
  await exited || fail "kikaku did not end within $timeout_s s"
  local status=0
  # bash reports a process that a signal killed (rather than one that ended on its own with
  # 128 + the signal's number) on its standard error.
  wait "$pid" 2>"$work/wait.err" || status=$?
  [[ $status == "$1" ]] || fail "kikaku ended with status $status, not $1: $(cat "$work/kikaku.err")"
  [[ ! -s $work/wait.err ]] || fail "kikaku did not end on its own: $(cat "$work/wait.err")"
}
