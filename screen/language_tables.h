#pragma once
// The tables the build generates from the catalogs (po/*.po, compiled by msgfmt) and from GNU
// Unifont (tools/make_language_tables.cpp writes them), read by catalogs.cpp and
// unicode_font.cpp. This header fixes their layout for both the generator and the readers.

#include <cstddef>
#include <cstdint>
#include <span>

#include "screen/packed_table.h"

namespace screen::language_tables {

// One translated text: the source (Japanese, or the English of the desktop entry and the
// metainfo) and its translation, both UTF-8.
struct Message {
  const char* source;
  const char* translation;
};

// One language's catalog, its messages sorted by source bytes. `language` is the catalog's
// name (po/LANGUAGE.po): "de", "pt_BR", ...
struct Catalog {
  const char* language;
  const Message* messages;
  std::size_t count;
};

// The catalogs, sorted by language.
extern const Catalog kCatalogs[];
extern const std::size_t kCatalogCount;

// The glyphs of characters written in UTF-8: the Latin, Greek and Cyrillic blocks and every
// character of every catalog, sorted by code point. Each takes kUnicodeCells[i] cells (its
// East Asian Width: 2 for a wide character, else 1) and 16 rows of kUnicodeRows, bit 15 the
// leftmost pixel: a one-cell glyph uses bits 15..8.
extern const std::uint32_t* const kUnicodeCodePoints;
extern const std::uint8_t* const kUnicodeCells;
extern const std::uint16_t* const kUnicodeRows;
extern const std::size_t kUnicodeGlyphCount;

// The glyph tables above where the web page's build stores them deflated (packed_table.h);
// empty in the native builds, which store them plain.
extern const std::span<const PackedTable> kPackedLanguageTables;

}  // namespace screen::language_tables
