#pragma once
// The tables that the web page's build stores deflated (screen/packed_table.h).

namespace screen::web::page {

// Inflates every packed table into its target with the browser's DecompressionStream,
// yielding to the browser meanwhile: false when one fails (a browser without the stream, or
// bytes that do not inflate to the table's size). Called once, before any glyph is read.
// The glyphs the program does not carry (glyph_tables::kDeferredFontTables) are readied to
// be ORed in at its first yield, from the page's glyphs.bin.
bool unpack_tables();

// What the program says when a table cannot be unpacked: its Japanese, a tab, its English.
extern const char* const kUnpackFailed;

}  // namespace screen::web::page
