#!/usr/bin/env bash
# The catalogs: each of po/LINGUAS passes msgfmt --check, translates every message of
# po/kikaku.pot (none missing, none left fuzzy or empty), and the template is the one the code
# makes (tools/make_pot.sh), its creation date aside.
# Usage: catalogs_check.sh SOURCE_DIR WORK_DIR
set -u -o pipefail
source_dir=$1
work=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work"
for language in $(cat "$source_dir/po/LINGUAS"); do
  po=$source_dir/po/$language.po
  msgfmt --check -o /dev/null "$po" || fail "msgfmt --check $language.po"
  msgcmp "$po" "$source_dir/po/kikaku.pot" || fail "$language.po lacks translations"
done
"$source_dir/tools/make_pot.sh" "$work/kikaku.pot" || fail "tools/make_pot.sh"
if ! diff <(grep -v '^"POT-Creation-Date:' "$source_dir/po/kikaku.pot") \
  <(grep -v '^"POT-Creation-Date:' "$work/kikaku.pot"); then
  fail "po/kikaku.pot is not what the code makes: run tools/make_pot.sh"
fi
((failures == 0))
