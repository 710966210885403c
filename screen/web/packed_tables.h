#pragma once
// The tables that the web page's build stores deflated (screen/packed_table.h).

namespace screen::web::page {

// Inflates every packed table into its target with the browser's DecompressionStream,
// yielding to the browser meanwhile: false when one fails (a browser without the stream, or
// bytes that do not inflate to the table's size). Called once, before any glyph is read.
bool unpack_tables();

}  // namespace screen::web::page
