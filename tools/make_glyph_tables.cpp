// make_glyph_tables [--packed] UNIFONT_JP_HEX OUTPUT_DIRECTORY [TEXT...]
//
// Enumerates code page 932 through the C library's converter, takes each code's glyph from
// GNU Unifont's Japanese variant, and writes the text library's tables as C++ sources into
// OUTPUT_DIRECTORY; with --packed (the web page's build), the large ones deflated, and with
// TEXTs besides, only the glyphs those texts need (and the symbol rows) in the sources, the
// others in OUTPUT_DIRECTORY/glyphs.bin (tools/resident_glyphs.h). Exits with status 1 and a
// message on standard error when the converter, the font or a text is missing or unusable.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "cp932_converter.h"
#include "resident_glyphs.h"
#include "table_builder.h"
#include "table_writer.h"
#include "unifont_hex.h"

int main(int argc, char** argv) {
  const bool packed = argc >= 2 && std::string_view(argv[1]) == "--packed";
  const int first = packed ? 2 : 1;
  if (argc - first < 2 || (!packed && argc != 3)) {
    std::cerr << "usage: make_glyph_tables [--packed] UNIFONT_JP_HEX OUTPUT_DIRECTORY [TEXT...]\n";
    return 2;
  }
  char** files = argv + first;
  const std::vector<std::filesystem::path> texts(files + 2, argv + argc);
  try {
    const tools::Font font = tools::read_unifont_hex(files[0]);
    tools::Cp932Converter converter;
    const tools::GlyphTables tables = tools::build_glyph_tables(converter, font);
    const std::vector<bool> resident =
        texts.empty() ? std::vector<bool>{} : tools::resident_glyphs(tables, texts);
    tools::write_glyph_tables(tables, files[1], packed, resident);
  } catch (const std::exception& error) {
    std::cerr << "make_glyph_tables: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
