// make_glyph_tables [--packed] UNIFONT_JP_HEX OUTPUT_DIRECTORY
//
// Enumerates code page 932 through the C library's converter, takes each code's glyph from
// GNU Unifont's Japanese variant, and writes the text library's tables as C++ sources into
// OUTPUT_DIRECTORY; with --packed (the web page's build), the large ones deflated. Exits with
// status 1 and a message on standard error when the converter or the font is missing or unusable.

#include <exception>
#include <iostream>
#include <string_view>

#include "cp932_converter.h"
#include "table_builder.h"
#include "table_writer.h"
#include "unifont_hex.h"

int main(int argc, char** argv) {
  const bool packed = argc == 4 && std::string_view(argv[1]) == "--packed";
  if (argc != 3 && !packed) {
    std::cerr << "usage: make_glyph_tables [--packed] UNIFONT_JP_HEX OUTPUT_DIRECTORY\n";
    return 2;
  }
  char** files = argv + (packed ? 2 : 1);
  try {
    const tools::Font font = tools::read_unifont_hex(files[0]);
    tools::Cp932Converter converter;
    tools::write_glyph_tables(tools::build_glyph_tables(converter, font), files[1], packed);
  } catch (const std::exception& error) {
    std::cerr << "make_glyph_tables: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
