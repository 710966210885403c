#!/usr/bin/env bash
# Checks the Debian package as a user gets it: lintian without errors or warnings, the
# AppStream metadata (and the catalog composed from it, in both languages), the desktop entry
# and the manual pages as their own validators see them, the committed icon sizes against
# their SVG; then installs it, runs a whole lesson
# with the installed kikaku-record, and purges it again. Installing needs root (or sudo),
# and replaces an installed kikaku package.
#
# Usage: tools/check_package.sh DEB
set -euo pipefail

deb=$(realpath "$1")
source_dir=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")
full_run='a b c <CR> a b c <CR> a b c <CR> a b c 2<CR>'

say() { printf 'check_package: %s\n' "$*" >&2; }
fail() {
  say "FAIL: $*"
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    fail "installing the package needs root or sudo"
  fi
}

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree/root"

# lintian refuses nothing as root but says so; that line is not a finding.
say "lintian"
lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2)

# dpkg-shlibdeps found the libraries; without them the package would install anywhere and
# start nowhere.
# What SDL opens only at run time on Wayland is declared by hand (tools/check_clean_root.sh
# shows the window needs it).
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *libsdl2-2.0-0* && $depends == *libpng16-16* && $depends == *libc6* ]] ||
  fail "the dependencies lack the programs' libraries: $depends"
[[ $depends == *libegl1* && $depends == *libgl1,* && $depends == *libdecor-0-plugin-1* ]] ||
  fail "the dependencies lack what the window opens on Wayland: $depends"

# Both validators succeed with pedantic findings, infos and hints, and print them: clean is
# their single line of success, and nothing at all.
say "appstreamcli, desktop-file-validate"
appstream_clean() {  # appstream_clean COMMAND PATH
  local findings
  findings=$(appstreamcli "$1" --pedantic --no-net "$2" 2>&1) || fail "appstreamcli $1: $findings"
  [[ $findings == *"Validation was successful." && $(wc -l <<<"$findings") == 1 ]] ||
    fail "appstreamcli $1: $findings"
}
appstream_clean validate "$tree/root/usr/share/metainfo/io.github.kikaku.kikaku.metainfo.xml"
appstream_clean validate-tree "$tree/root"
# The catalog a distribution composes from the package keeps every language: AppStream drops a
# translation that lacks a paragraph.
say "appstreamcli compose"
appstreamcli compose --no-net --origin kikaku --result-root "$tree/catalog" "$tree/root" \
  >"$tree/compose.log" 2>&1 || fail "appstreamcli compose: $(cat "$tree/compose.log")"
catalog=$tree/catalog.xml
zcat "$tree/catalog/usr/share/swcatalog/xml/kikaku.xml.gz" >"$catalog" ||
  fail "appstreamcli compose made no catalog: $(cat "$tree/compose.log")"
in_catalog() { xmllint --xpath "$1" "$catalog"; }
component='/components/component[id="io.github.kikaku.kikaku"]'
for field in name summary description; do
  [ "$(in_catalog "count($component/${field}[@xml:lang=\"ja\"])")" = 1 ] ||
    fail "the composed catalog has no Japanese $field"
done
english=$(in_catalog "count($component/description[not(@xml:lang)]/p)")
japanese=$(in_catalog "count($component/description[@xml:lang=\"ja\"]/p)")
[[ $english -gt 0 && $english == "$japanese" ]] ||
  fail "the composed description has $english English and $japanese Japanese paragraphs"

if ! findings=$(desktop-file-validate "$tree/root/usr/share/applications/kikaku.desktop" 2>&1) ||
  [ -n "$findings" ]; then
  fail "desktop-file-validate: $findings"
fi

say "man --warnings"
pages=("$tree"/root/usr/share/man/man1/kikaku-record.1.gz "$tree"/root/usr/share/man/man6/kikaku.6.gz)
for page in "${pages[@]}"; do
  [ -f "$page" ] || fail "no manual page $page"
  # man writes what groff warns about to standard error; the page itself is not wanted.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

say "the icons against their SVG"
"$source_dir/tools/make_icons.sh" "$tree/icons"
for png in "$tree"/icons/*.png; do
  size=$(basename "$png" .png)
  cmp -s "$png" "$tree/root/usr/share/icons/hicolor/${size}x$size/apps/kikaku.png" ||
    fail "the ${size}-pixel icon is not app/icons/kikaku.svg's rendering: run tools/make_icons.sh"
done

say "installing, a whole lesson, purging"
# apt's download user must be able to read the package, or apt says so at length.
cp "$deb" "$tree/" && chmod 755 "$tree" && chmod 644 "$tree/$(basename "$deb")"
apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=120)
as_root "${apt_get[@]}" install -y --no-install-recommends "$tree/$(basename "$deb")" >/dev/null
status=0
/usr/bin/kikaku-record --keys "$full_run" --shots "$tree/shots" || status=$?
version=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/kikaku --version) || status=$?
as_root "${apt_get[@]}" purge -y kikaku >/dev/null
[ "$status" -eq 0 ] || fail "the installed programs ended with status $status"
[ -f "$tree/shots/0017.png" ] || fail "the installed kikaku-record left no shot of the end"
[ ! -e /usr/bin/kikaku ] || fail "purging left /usr/bin/kikaku"
say "passed: $version, $(du -k "$deb" | cut -f1) KiB"
