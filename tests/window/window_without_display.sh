#!/usr/bin/env bash
# Without a display kikaku must say so in one line and exit 1, rather than run in SDL's
# invisible fallback and wait for keys nobody can type: with no DISPLAY at all, and with a
# DISPLAY that names no server; in a desktop session's environment and outside any session
# (no XDG_RUNTIME_DIR, where the Wayland library would add a line of its own).
#
# Usage: window_without_display.sh KIKAKU
set -u -o pipefail

kikaku=$1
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

expect_refusal "kikaku: cannot open a window: no display (DISPLAY is not set)"
expect_refusal "kikaku: cannot open a window: no display (cannot connect to DISPLAY=$no_server)" \
  DISPLAY="$no_server"
session=""
expect_refusal "kikaku: cannot open a window: no display (DISPLAY is not set)"
expect_refusal "kikaku: cannot open a window: no display (cannot connect to DISPLAY=$no_server)" \
  DISPLAY="$no_server"
echo "passed"
