#!/usr/bin/env bash
# Without a display kikaku must say so in one line and exit 1, rather than run in SDL's
# invisible fallback and wait for keys nobody can type: with no DISPLAY at all, and with a
# DISPLAY that names no server; in a desktop session's environment and outside any session
# (no XDG_RUNTIME_DIR, where the Wayland library would add a line of its own). Its arguments
# are read before the window opens, so --help and --version work without a display, and a bad
# argument is refused as such; --help and --version stand alone, and fail with one line when
# standard output cannot take them.
#
# Usage: window_without_display.sh KIKAKU VERSION
set -u -o pipefail

kikaku=$1
version=$2
# Under the address sanitizer: the system's display libraries (D-Bus, the GL driver) keep
# memory until the process ends, which the leak checker would report as kikaku's.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
err=$PWD/window_without_display.err
# A session directory of its own, as a desktop session has, so that no display library
# complains about a missing one.
runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT

# A display name that names no server: it has no display number.
no_server=no-display-number

# expect_refusal EXPECTED_LINE [VARIABLE=VALUE...], in a session's environment, or outside
# any session when `session` is empty.
session=$runtime_dir
expect_refusal() {
  local expected=$1 status=0
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
    ${session:+XDG_RUNTIME_DIR="$session"} "$@" timeout 10 "$kikaku" 2>"$err" || status=$?
  if [[ $status != 1 || $(cat "$err") != "$expected" ]]; then
    echo "FAIL with ${*:-no display variable}${session:+ in a session}: exit status $status (1 expected), standard error:"
    cat "$err"
    echo "expected: $expected"
    exit 1
  fi
}

# expect_arguments STATUS STREAM EXPECTED ARGUMENT...: without a display, kikaku with the
# arguments ends with STATUS, STREAM (out or err) holds the lines EXPECTED, and the other
# stream stays empty. For --help only the first lines of its text are compared.
expect_arguments() {
  local expected_status=$1 stream=$2 expected=$3 status=0
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime_dir" \
    timeout 10 "$kikaku" "$@" >"$out" 2>"$err" || status=$?
  local shown=$out quiet=$err lines=-0
  [[ $stream == err ]] && shown=$err quiet=$out
  [[ $1 == --help ]] && lines=$(wc -l <<<"$expected")
  if [[ $status != "$expected_status" || $(head -n "$lines" "$shown") != "$expected" ||
    -s $quiet ]]; then
    echo "FAIL with arguments $*: exit status $status ($expected_status expected)"
    echo "standard output:" && cat "$out"
    echo "standard error:" && cat "$err"
    echo "expected on standard $stream: $expected"
    exit 1
  fi
}

out=$PWD/window_without_display.out
usage="usage: kikaku [--autoplay] [--step NAME] [--lang LANG]
       kikaku --help | --version"
expect_arguments 0 out "$usage" --help
expect_arguments 0 out "kikaku $version" --version
expect_arguments 2 err "kikaku: --version takes no other argument" --version --bogus
expect_arguments 2 err "kikaku: --help takes no other argument" --autoplay --help
expect_arguments 2 err "kikaku: unknown argument --bogus
$usage" --bogus --help
expect_arguments 2 err "kikaku: unknown argument -
$usage" -
steps="A3-turn, A3-slide, A3-enlarge, A3-menu, A4-turn, A4-slide, A4-enlarge, A4-menu, \
A5-turn, A5-slide, A5-enlarge, A5-menu, A6-turn, A6-slide, A6-enlarge, final"
expect_arguments 2 err "kikaku: unknown step \"A7-turn\"; the steps are $steps" --step A7-turn
expect_arguments 2 err "kikaku: --step needs a step's name
$usage" --autoplay --step

# Standard output that cannot take the help or the version: status 1 and one line.
for arg in --help --version; do
  status=0
  "$kikaku" "$arg" >/dev/full 2>"$err" || status=$?
  if [[ $status != 1 || $(cat "$err") != "kikaku: cannot write to standard output: No space left on device" ]]; then
    echo "FAIL with $arg to a full device: exit status $status (1 expected), standard error:"
    cat "$err"
    exit 1
  fi
done

expect_refusal "kikaku: cannot open a window: no display (DISPLAY is not set)"
expect_refusal "kikaku: cannot open a window: no display (cannot connect to DISPLAY=$no_server)" \
  DISPLAY="$no_server"
session=""
expect_refusal "kikaku: cannot open a window: no display (DISPLAY is not set)"
expect_refusal "kikaku: cannot open a window: no display (cannot connect to DISPLAY=$no_server)" \
  DISPLAY="$no_server"
echo "passed"
