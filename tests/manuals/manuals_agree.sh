#!/usr/bin/env bash
# The manuals against the programs: the options in each program's --help, its manual page
# and the README's section on it are the same, and each is one the program takes; kikaku's
# keys in --help, the page's KEYS and the README's table of keys are the same keys; the exit
# statuses and the environment variables of --help and of the page agree; and every key
# name kikaku-record's page lists is in its --help and is one the program takes (the README
# names no other).
#
# Usage: manuals_agree.sh KIKAKU KIKAKU_RECORD SOURCE_DIR
# Exit 0 passed, 1 failed; each difference is printed as the two lists.
set -u -o pipefail

kikaku=$1
record=$2
source_dir=$3
readme=$source_dir/README.md
failures=0

# The names, one a line, sorted and unique.
names() { sort -u; }

# A manual page's source with \- as -, and its section NAME (.SH NAME to the next .SH).
page_text() { sed 's/\\-/-/g' "$1"; }
page_section() {
  page_text "$1" | awk -v name="$2" '
    /^\.SH / { sub(/^\.SH +/, ""); gsub(/"/, ""); inside = ($0 == name); next }
    inside'
}
# The tags of a section's .TP entries, without their macros, quotes and escapes.
page_tags() {
  page_section "$1" "$2" | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' |
    sed -E 's/^\.[A-Z]+ +//; s/"//g; s/\\f[A-Z]//g; s/\\\(lq|\\\(rq//g'
}

# The lines of a --help section that begins with the line HEADING, to the next empty line.
help_section() {
  awk -v heading="$2" '$0 == heading { inside = 1; next } /^$/ { inside = 0 } inside' <<<"$1"
}
# The first column of such a section: what its lines hold before the description.
help_column() {
  help_section "$1" "$2" | sed -nE 's/^  ([^ ].*[^ ]|[^ ])  +.*/\1/p'
}

# The README's section under "## TITLE", to the next "## ".
readme_section() {
  awk -v title="## $1" '/^## / { inside = ($0 == title); next } inside' "$readme"
}
# The first cells of its table's rows, without the code marks.
readme_table_keys() {
  readme_section "$1" | awk -F'|' '/^\| / && NR > 0 { print $2 }' | tr -d '`'
}

options() { grep -oE -- '--[a-z][a-z-]*' | names; }
keys() { grep -oE '(Ctrl\+|Alt\+)?[A-Z0-9][A-Za-z0-9]*|any key|click|closing the window' | names; }
numbers() { grep -oE '[0-9]+' | names; }
variables() { grep -oE '[A-Z][A-Z_]{2,}' | names; }
key_names() { grep -oE '<[A-Za-z][A-Za-z0-9-]*>' | names; }

# same WHAT A_NAME A B_NAME B [NONE]: A and B are the same lists, and not empty unless NONE
# is given (so that a parse that finds nothing in either never passes).
same() {
  if [ "$3" != "$5" ] || { [ -z "$3" ] && [ $# -lt 6 ]; }; then
    echo "FAIL: $1 differ"
    echo "  $2: $(tr '\n' ' ' <<<"$3")"
    echo "  $4: $(tr '\n' ' ' <<<"$5")"
    failures=$((failures + 1))
  fi
}

# Every option PROGRAM's documents name is one it takes: an unknown one is refused by name,
# and what follows it keeps the program from running.
taken_options() {
  local program=$1 option errors
  shift
  for option in "$@"; do
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \
      timeout 10 "$program" "$option" A3-turn --not-an-option 2>&1 >/dev/null)
    if [[ $errors == *"unknown argument $option"* || $errors == *"unknown argument \"$option\""* ]]; then
      echo "FAIL: $(basename "$program") does not take $option"
      failures=$((failures + 1))
    fi
  done
}

kikaku_help=$("$kikaku" --help) || { echo "FAIL: kikaku --help"; exit 1; }
record_help=$("$record" --help) || { echo "FAIL: kikaku-record --help"; exit 1; }
kikaku_page=$source_dir/app/man/kikaku.6.in
record_page=$source_dir/app/man/kikaku-record.1.in

echo "kikaku: options, keys, exit statuses, environment"
help_options=$(options <<<"$kikaku_help")
same "kikaku's options" "--help" "$help_options" kikaku.6 "$(page_text "$kikaku_page" | options)"
same "kikaku's options" "--help" "$help_options" "README (Keys)" "$(readme_section Keys | options)"
mapfile -t listed <<<"$help_options"
taken_options "$kikaku" "${listed[@]}"
help_keys=$(help_column "$kikaku_help" "keys:" | keys)
same "kikaku's keys" "--help" "$help_keys" "kikaku.6 KEYS" "$(page_tags "$kikaku_page" KEYS | keys)"
same "kikaku's keys" "--help" "$help_keys" "README (Keys)" "$(readme_table_keys Keys | keys)"
same "kikaku's exit statuses" "--help" "$(help_column "$kikaku_help" "exit status:" | numbers)" \
  kikaku.6 "$(page_tags "$kikaku_page" "EXIT STATUS" | numbers)"
same "kikaku's environment" "--help" "$(help_column "$kikaku_help" "environment:" | variables)" \
  kikaku.6 "$(page_tags "$kikaku_page" ENVIRONMENT | variables)"

echo "kikaku-record: options, key names, exit statuses, environment"
help_options=$(options <<<"$record_help")
same "kikaku-record's options" "--help" "$help_options" \
  kikaku-record.1 "$(page_text "$record_page" | options)"
same "kikaku-record's options" "--help" "$help_options" \
  "README (Tools)" "$(readme_section Tools | options)"
mapfile -t listed <<<"$help_options"
taken_options "$record" "${listed[@]}"
page_names=$(page_section "$record_page" OPTIONS | key_names)
same "kikaku-record's key names" "--help" "$(key_names <<<"$record_help")" \
  kikaku-record.1 "$page_names"
unlisted=$(comm -23 <(readme_section Tools | key_names) <(echo "$page_names"))
same "the README's key names and kikaku-record.1's" "only in the README" "$unlisted" \
  expected "" none
mapfile -t listed <<<"$page_names"
for name in "${listed[@]}"; do
  "$record" --keys "$name" >/dev/null 2>&1
  if [ $? -eq 2 ]; then
    echo "FAIL: kikaku-record refuses the key name $name"
    failures=$((failures + 1))
  fi
done
same "kikaku-record's exit statuses" "--help" \
  "$(help_column "$record_help" "exit status:" | numbers)" \
  kikaku-record.1 "$(page_tags "$record_page" "EXIT STATUS" | numbers)"
same "kikaku-record's environment" "--help" \
  "$(help_column "$record_help" "environment:" | variables)" \
  kikaku-record.1 "$(page_tags "$record_page" ENVIRONMENT | variables)" none

[ "$failures" -eq 0 ] || exit 1
echo "passed"
