// make_language_tables [--packed] [--program TEMPLATE_POT] OUTPUT_CPP UNIFONT_JP_HEX UNIFONT_HEX
//                      CATALOG.mo...
//
// Reads the compiled catalogs (msgfmt's .mo files, each named after its language), takes the
// glyph of every character they hold and of the Latin, Greek and Cyrillic blocks from GNU
// Unifont's Japanese variant, or from Unifont itself where the variant has none, and writes
// the tables of screen/language_tables.h as one C++ source. A character takes the cells its
// East Asian Width gives, as the C library's wcwidth() tells in the C.UTF-8 locale. Exits
// with status 1 and a message on standard error for a catalog or a font it cannot use. With
// --packed (the web page's build), the glyph tables are written deflated. With --program,
// only the messages that the template (po/kikaku.pot) finds in the program's C++ sources are
// kept, and the glyphs of their translations: the page's own words (web/, words.js) and the
// desktop entry's stay out of the web page's program.

#include <array>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table_source.h"
#include "unifont_hex.h"

namespace {

using Messages = std::map<std::string, std::string>;  // source -> translation, byte order

std::uint32_t word(const std::string& data, std::size_t at, bool swapped) {
  if (at + 4 > data.size()) throw std::runtime_error("truncated");
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(data[at + static_cast<std::size_t>(i)]);
    value |= std::uint32_t{byte} << (swapped ? 24 - 8 * i : 8 * i);
  }
  return value;
}

std::string string_at(const std::string& data, std::size_t table, std::uint32_t i, bool swapped) {
  const std::uint32_t length = word(data, table + 8 * std::size_t{i}, swapped);
  const std::uint32_t offset = word(data, table + 8 * std::size_t{i} + 4, swapped);
  if (std::size_t{offset} + length > data.size()) throw std::runtime_error("truncated");
  return data.substr(offset, length);
}

// The messages of a .mo file (GNU gettext's format), without its header entry.
Messages read_mo(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  try {
    const std::uint32_t magic = word(data, 0, false);
    const bool swapped = magic == 0xDE120495u;
    if (!swapped && magic != 0x950412DEu) throw std::runtime_error("not a .mo file");
    const std::uint32_t count = word(data, 8, swapped);
    const std::size_t sources = word(data, 12, swapped);
    const std::size_t translations = word(data, 16, swapped);
    Messages messages;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string source = string_at(data, sources, i, swapped);
      if (source.empty()) continue;
      messages.emplace(std::move(source), string_at(data, translations, i, swapped));
    }
    return messages;
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

// The code points of a UTF-8 text, which msgfmt has checked.
void add_code_points(std::set<char32_t>& out, const std::string& utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto first = static_cast<std::uint8_t>(utf8[pos]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    if ((first & 0xC0) == 0x80 || pos + length > utf8.size())
      throw std::runtime_error("a catalog holds malformed UTF-8");
    char32_t c = length == 1 ? first : first & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i)
      c = c << 6 | (static_cast<std::uint8_t>(utf8[pos + i]) & 0x3Fu);
    out.insert(c);
    pos += length;
  }
}

// The text of a template's quoted line ("..."), its escapes undone.
std::string unquoted(std::string_view line) {
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  if (open == std::string_view::npos || close <= open) throw std::runtime_error("not quoted");
  std::string out;
  for (std::size_t i = open + 1; i < close; ++i) {
    if (line[i] != '\\' || i + 1 == close) {
      out += line[i];
      continue;
    }
    const char escaped = line[++i];
    out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
  }
  return out;
}

// The sources of the template's messages that a C++ file of the program refers to.
std::set<std::string> program_messages(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  std::set<std::string> kept;
  bool referred = false;  // the entry's references name a C++ file
  std::optional<std::string> source;
  const auto end_entry = [&] {
    if (referred && source && !source->empty()) kept.insert(*source);
    referred = false;
    source.reset();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#:")) {
      if (source) end_entry();
      std::istringstream places(line.substr(2));
      for (std::string place; places >> place;) {
        const std::string file = place.substr(0, place.find(':'));
        if (file.ends_with(".cpp") || file.ends_with(".h")) referred = true;
      }
    } else if (line.starts_with("msgid ")) {
      source = unquoted(line);
    } else if (line.starts_with("\"") && source) {
      *source += unquoted(line);
    } else if (line.empty()) {
      end_entry();
    } else if (line.starts_with("msgstr") && source) {
      // The source is whole; continuation lines now belong to the translation.
      if (referred && !source->empty()) kept.insert(*source);
      referred = false;
      source.reset();
    }
  }
  end_entry();
  if (kept.empty()) throw std::runtime_error(path.string() + ": names no program message");
  return kept;
}

struct Glyph {
  char32_t code_point;
  int cells;
  std::array<std::uint16_t, 16> rows;
};

// The glyph of `c` in the cells wcwidth() gives it, or nothing where no font has one that
// fits them (a wide glyph for a one-cell character) or the character takes no cell.
std::optional<Glyph> glyph_of(char32_t c, const tools::Font& japanese, const tools::Font& font) {
  const int cells = ::wcwidth(static_cast<wchar_t>(c));
  if (cells < 1) return std::nullopt;
  auto found = japanese.find(c);
  if (found == japanese.end() || found->second.width > 8 * cells) found = font.find(c);
  if (found == font.end() || found->second.width > 8 * cells) return std::nullopt;
  Glyph glyph{c, cells, found->second.rows};
  // An 8-pixel glyph of a wide character is centred in its 16 pixels.
  if (cells == 2 && found->second.width == 8) {
    for (auto& row : glyph.rows) row = static_cast<std::uint16_t>(row >> 4);
  }
  return glyph;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Octal escapes of three digits never run into the digit that follows.
      const char digits[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                             static_cast<char>('0' + (byte >> 3 & 7)),
                             static_cast<char>('0' + (byte & 7)), '\0'};
      out += digits;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The code points, cells and rows of the glyphs, plain or packed, and the list of the packed.
std::string glyph_tables(const std::vector<Glyph>& glyphs, bool packed) {
  std::vector<std::uint32_t> code_points;
  std::vector<std::uint32_t> cells;
  std::vector<std::uint32_t> rows;
  for (const Glyph& g : glyphs) {
    code_points.push_back(static_cast<std::uint32_t>(g.code_point));
    cells.push_back(static_cast<std::uint32_t>(g.cells));
    rows.insert(rows.end(), g.rows.begin(), g.rows.end());
  }
  struct Table {
    std::string_view name, type, declaration;
    const std::vector<std::uint32_t>& values;
    unsigned width;
    bool delta;
  };
  const Table tables[] = {
      {"code_points", "std::uint32_t", "std::uint32_t* const kUnicodeCodePoints", code_points, 4,
       true},
      {"cells", "std::uint8_t", "std::uint8_t* const kUnicodeCells", cells, 1, false},
      {"rows", "std::uint16_t", "std::uint16_t* const kUnicodeRows", rows, 2, false}};
  std::string out;
  std::string entries;
  for (const Table& t : tables) {
    const tools::TableSource source =
        tools::table_source(t.name, t.type, t.values, t.width, t.delta, packed);
    out += source.definitions + "const " + std::string(t.declaration) + "{" + std::string(t.name) +
           "};\n";
    entries += source.entry;
  }
  return out + tools::packed_list("kPackedLanguageTables", entries);
}

void write_tables(std::ostream& out, const std::map<std::string, Messages>& catalogs,
                  const std::vector<Glyph>& glyphs, bool packed) {
  out << "// Generated by tools/make_language_tables from po/*.po and GNU Unifont. Do not edit.\n\n"
         "#include \"screen/language_tables.h\"\n\n#include <iterator>\n\n"
         "namespace screen::language_tables {\nnamespace {\n\n";
  std::size_t n = 0;
  for (const auto& [language, messages] : catalogs) {
    out << "constexpr Message kMessages" << n++ << "[] = {\n";
    for (const auto& [source, translation] : messages)
      out << "    {" << quoted(source) << ", " << quoted(translation) << "},\n";
    out << "};\n";
  }
  out << "\n}  // namespace\n\nconst Catalog kCatalogs[] = {\n";
  n = 0;
  for (const auto& [language, messages] : catalogs) {
    out << "    {" << quoted(language) << ", kMessages" << n << ", std::size(kMessages" << n
        << ")},\n";
    ++n;
  }
  out << "};\nconst std::size_t kCatalogCount = " << catalogs.size() << ";\n\n";
  out << glyph_tables(glyphs, packed)
      << "\nconst std::size_t kUnicodeGlyphCount = " << glyphs.size()
      << ";\n\n}  // namespace screen::language_tables\n";
}

// The Latin blocks (with Latin Extended Additional, for Vietnamese), Greek and Cyrillic.
constexpr std::pair<char32_t, char32_t> kBlocks[] = {
    {0x0020, 0x024F}, {0x1E00, 0x1EFF}, {0x0370, 0x03FF}, {0x0400, 0x04FF}};

}  // namespace

int main(int argc, char** argv) {
  const bool packed = argc > 1 && std::string_view(argv[1]) == "--packed";
  if (packed) {
    --argc;
    ++argv;
  }
  const char* program = nullptr;
  if (argc > 2 && std::string_view(argv[1]) == "--program") {
    program = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 4) {
    std::cerr << "usage: make_language_tables [--packed] [--program TEMPLATE_POT] OUTPUT_CPP "
                 "UNIFONT_JP_HEX UNIFONT_HEX CATALOG.mo...\n";
    return 2;
  }
  try {
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
      throw std::runtime_error("the C library has no C.UTF-8 locale, for wcwidth()");
    const tools::Font japanese = tools::read_unifont_hex(argv[2]);
    const tools::Font font = tools::read_unifont_hex(argv[3]);
    std::map<std::string, Messages> catalogs;
    std::set<char32_t> characters;
    for (const auto& [first, last] : kBlocks) {
      for (char32_t c = first; c <= last; ++c) characters.insert(c);
    }
    const std::optional<std::set<std::string>> kept =
        program ? std::optional(program_messages(program)) : std::nullopt;
    for (int i = 4; i < argc; ++i) {
      const std::filesystem::path path = argv[i];
      Messages messages = read_mo(path);
      if (kept)
        std::erase_if(messages, [&](const auto& entry) { return !kept->contains(entry.first); });
      for (const auto& [source, translation] : messages) add_code_points(characters, translation);
      catalogs.emplace(path.stem().string(), std::move(messages));
    }
    std::vector<Glyph> glyphs;
    for (const char32_t c : characters) {
      if (auto glyph = glyph_of(c, japanese, font)) glyphs.push_back(*glyph);
    }
    std::ofstream out(argv[1]);
    write_tables(out, catalogs, glyphs, packed);
    if (!out.flush()) throw std::runtime_error(std::string(argv[1]) + ": cannot be written");
  } catch (const std::exception& error) {
    std::cerr << "make_language_tables: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
