#!/bin/sh
# Writes the catalogs' template from the sources: the lesson's texts, its steps' words and the
# window's title (marked translated(), step_word() and catalogs::translate()), the desktop entry's name, generic name and
# comment, the metainfo's name and summary, the page's lesson in words and answers
# (app/lesson_words.cpp, app/kikaku_web_main.cpp) and the page's own texts
# (tools/page_words.mjs).
#   tools/make_pot.sh [OUTPUT]   (po/kikaku.pot unless given)
set -eu
cd "$(dirname "$0")/.."
out=${1:-po/kikaku.pot}
common="--from-code=UTF-8 --add-location=file --sort-by-file --package-name=kikaku --msgid-bugs-address=https://github.com/kikaku/kikaku/issues --add-comments=TRANSLATORS:"
# shellcheck disable=SC2086  # the options are words
xgettext $common -o "$out" -L C++ -ktranslated -kstep_word -ktranslate:2 demo/texts.cpp demo/steps.cpp \
  screen/sdl/window_title.cpp app/lesson_words.cpp app/kikaku_web_main.cpp
# shellcheck disable=SC2086
xgettext $common -j -o "$out" -L Desktop -k -kName -kGenericName -kComment app/kikaku.desktop.in
# shellcheck disable=SC2086
xgettext $common -j -o "$out" --its=po/metainfo.its app/io.github.kikaku.kikaku.metainfo.xml.in
page=$(mktemp)
trap 'rm -f "$page"' EXIT
node tools/page_words.mjs >"$page"
# shellcheck disable=SC2086
xgettext $common -j -o "$out" -L PO "$page"
