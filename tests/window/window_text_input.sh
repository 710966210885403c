#!/usr/bin/env bash
# Runs the window's text input tests (the program given) on a virtual X server of its own,
# 1024 x 768, where the window opens at factor 1.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"

command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
begin_work window_text_input
start_xvfb 1024x768x24
"$1"
