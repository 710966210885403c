#!/usr/bin/env bash
# Runs the Debian package on a clean Debian 12 (minbase) that holds nothing but what the package
# declares it depends on: installs it there with dpkg alone, which refuses it unless every
# dependency is already in place, then runs a whole lesson with kikaku-record, the window on
# X11 without a window manager and the window on Wayland under weston (with the title bar and
# close button of libdecor's plugin), and purges it again. The window tests are the source
# tree's own scripts, run on this machine's X server and weston against the clean root's
# programs, which reach their sockets through a shared /tmp.
#
# The root is made with mmdebstrap from apt's configured Debian mirror, or KIKAKU_DEBIAN_MIRROR
# (a URI such as http://deb.debian.org/debian), without Recommends: only Depends count. It is
# kept in BUILD_DIR/clean-root/ (default build/), and made again when the package's Depends,
# the mirror or this script change.
#
# The window test without a window manager also runs an X client of the tests' own that holds
# the screen like a window manager that never maps a window: the host's build of it,
# BUILD_DIR/default/tests/window/stuck_window_manager (an X client, which needs nothing of
# the root).
#
# Usage: tools/check_clean_root.sh DEB [BUILD_DIR]
# Exit 0 passed (or skipped, with one line, when the root must be made and no Debian mirror
# is reachable), 1 failed, 2 bad arguments. Needs root (or sudo) for mmdebstrap, mount and
# chroot. What explains a failure is kept in BUILD_DIR/clean-root/failed/.
set -euo pipefail

say() { printf 'check_clean_root: %s\n' "$*" >&2; }
fail() {
  say "FAIL: $*"
  exit 1
}

[ $# -ge 1 ] && [ -f "$1" ] || {
  echo "usage: tools/check_clean_root.sh DEB [BUILD_DIR]" >&2
  exit 2
}
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || fail "mounting and chroot need root or sudo"
  exec sudo "$0" "$@"
fi

readonly suite=bookworm
deb=$(realpath "$1")
source_dir=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")
cache=$(realpath -m "${2:-$source_dir/build}/clean-root")
stuck_window_manager=$(realpath -m "${2:-$source_dir/build}/default/tests/window/stuck_window_manager")
[ -x "$stuck_window_manager" ] ||
  fail "$stuck_window_manager is missing: build the default preset first"
root=$cache/root
full_run='a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>'
mkdir -p "$cache"
# One run at a time uses the root.
exec 9>"$cache/lock"
flock 9

# apt's Debian 12 sources on this machine, as mmdebstrap's one-line mirrors; Debian's own
# mirror where there are none.
mirrors() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null |
    awk -v suite="$suite" '$2 == suite || index($2, suite "-") == 1 { print "deb " $1 " " $2 " main" }' |
    sort -u | grep . || echo "deb http://deb.debian.org/debian/ $suite main"
}
if [ -n "${KIKAKU_DEBIAN_MIRROR:-}" ]; then
  mirror_lines=("deb $KIKAKU_DEBIAN_MIRROR $suite main")
else
  mapfile -t mirror_lines < <(mirrors)
fi

# What the root is made from: when it changes, the root is made again.
key=$({
  dpkg-deb --field "$deb" Depends
  printf '%s\n' "${mirror_lines[@]}"
  sha256sum <"${BASH_SOURCE[0]}"
} | sha256sum | cut -d' ' -f1)

# Mounts inside the roots that a killed run left, deepest first: never remove through them.
unmount_leftovers() {
  awk -v root="$cache/" 'index($2, root) == 1 { print $2 }' /proc/mounts | sort -r |
    while read -r point; do umount -R "$point" 2>/dev/null || true; done
  ! awk -v root="$cache/" 'index($2, root) == 1 { found = 1 } END { exit !found }' /proc/mounts ||
    fail "cannot unmount what is still mounted in $cache"
}
unmount_leftovers

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -R "${mounted[i]}" 2>/dev/null || true; done
  mounted=()
}
scratch=$(mktemp -d)
trap 'unmount_all; rm -rf "$scratch"' EXIT

# A mirror that answers for the suite, or nothing.
mirror_reachable() {
  local uri suite_of
  read -r _ uri suite_of _ <<<"${mirror_lines[0]}"
  curl --silent --fail --max-time 20 --output /dev/null "${uri%/}/dists/$suite_of/InRelease"
}

# The clean root, with the package's dependencies: mmdebstrap installs the package with what
# it depends on, and the package alone is purged again.
make_root() {
  local new=$cache/root.new log=$cache/mmdebstrap.log
  rm -rf --one-file-system "$new" "$root"
  say "making a clean Debian $suite root with the package's dependencies"
  mmdebstrap --variant=minbase --mode=root --quiet --include="$deb" \
    --hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount \
    --customize-hook='chroot "$1" dpkg --purge kikaku' \
    "$suite" "$new" "${mirror_lines[@]}" >"$log" 2>&1 ||
    fail "mmdebstrap could not make the root (see $log)"
  mv "$new" "$root"
  echo "$key" >"$cache/key"
}

if [ ! -d "$root" ] || [ "$(cat "$cache/key" 2>/dev/null)" != "$key" ]; then
  if ! mirror_reachable; then
    echo "check_clean_root: skipped: no Debian mirror is reachable (${mirror_lines[0]})"
    exit 0
  fi
  make_root
else
  say "the clean root made earlier with these dependencies"
fi

in_root() { chroot "$root" "$@"; }

bind() {  # bind SOURCE: SOURCE at its own path inside the root
  mount --rbind "$1" "$root$1"
  mounted+=("$root$1")
  mount --make-rslave "$root$1"
}
bind /proc
bind /dev
bind /tmp

# A run stopped before its purge left the package in the root.
in_root dpkg --purge kikaku >/dev/null 2>&1 || true
cp "$deb" "$scratch/kikaku.deb"
in_root dpkg --install "$scratch/kikaku.deb" >"$scratch/dpkg.log" 2>&1 ||
  fail "dpkg does not install the package on the clean root: $(grep -v '^(Reading' "$scratch/dpkg.log")"

# The programs as the window tests start them: each runs inside the root, as itself (chroot
# execs it, so the process a test signals is the program's own).
for program in kikaku kikaku-record; do
  printf '#!/bin/sh\nexec chroot "%s" /usr/bin/%s "$@"\n' "$root" "$program" >"$scratch/$program"
  chmod +x "$scratch/$program"
done

status=0
say "a whole lesson with kikaku-record"
"$scratch/kikaku-record" --keys "$full_run" --shots "$scratch/shots" || status=$?
[ "$status" -eq 0 ] && [ -f "$scratch/shots/0017.png" ] ||
  fail "kikaku-record ended with status $status and left no shot of the end"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$scratch/kikaku" --version) ||
  fail "kikaku --version failed"

# run_window SCRIPT [ARG...]: a window test of the source tree against the root's programs,
# with the script's further arguments; its work folder is kept on a failure.
run_window() {
  local name=$1 result=0
  shift
  say "$name"
  (cd "$scratch" && bash "$source_dir/tests/window/$name.sh" "$scratch/kikaku" \
    "$scratch/kikaku-record" "$@") >"$scratch/$name.log" 2>&1 || result=$?
  [ "$result" -eq 0 ] && return 0
  rm -rf "$cache/failed" && mkdir -p "$cache/failed"
  cp -r "$scratch/$name.log" "$scratch/$name.work" "$cache/failed/" 2>/dev/null || true
  say "FAIL: $name ended with status $result (see $cache/failed/):"
  grep -m 1 -A 4 -E '^(FAIL|skipped)' "$scratch/$name.log" | sed 's/^/  /' >&2
  exit 1
}
run_window window_without_manager "$stuck_window_manager"
run_window window_weston

in_root dpkg --purge kikaku >/dev/null
unmount_all
say "passed: $version on a clean Debian $suite, $(du -sm "$root" | cut -f1) MB"
