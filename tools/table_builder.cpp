/*
 * Decodes each one-byte code and then each valid pair of lead and trail bytes, looks the code
 * point up in the font, and records the code point and a glyph index, with kNone where there is
 * none. A GlyphStore appends new bitmaps to tables.glyphs and hands back the index of those it
 * already holds. The one-byte pass must come first, since single_glyph_count is taken between the
 * two and marks where the double-byte glyphs begin. A last pass compares the encoding rule with
 * the converter for the code points found.
 */
#include "table_builder.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "screen/cp932.h"

namespace tools {
namespace {

namespace gt = screen::glyph_tables;
using Rows = GlyphTables::Rows;

std::string hex(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // The loop runs at least once, so that zero gives "0" and not an empty text.
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

// Stores the glyphs in the order glyph_tables.h fixes: those of the one-byte codes, each
// distinct bitmap once, then one for each code point of the double-byte grid.
class GlyphStore {
 public:
  explicit GlyphStore(std::vector<Rows>& glyphs) : glyphs_(glyphs) {}

  std::uint16_t add_single(const Rows& rows) {
    // The index offered is the size before the push, which is the place push_back then fills; a
    // bitmap seen before keeps its first index.
    const auto [it, added] = by_rows_.try_emplace(rows, next_index());
    if (added) glyphs_.push_back(rows);
    return it->second;
  }

  std::uint16_t add_double(std::uint16_t code_point, const Rows& rows) {
    // Keyed by code point, not bitmap: two characters that look alike keep separate glyphs, and a
    // bitmap already stored for a one-byte code is stored again.
    const auto [it, added] = by_code_point_.try_emplace(code_point, next_index());
    if (added) glyphs_.push_back(rows);
    return it->second;
  }

 private:
  std::uint16_t next_index() const {
    // kNone means "no glyph" in the tables, so the highest index that may be given out is kNone -
    // 1.
    if (glyphs_.size() >= gt::kNone) throw std::runtime_error("too many glyphs for 16 bits");
    return static_cast<std::uint16_t>(glyphs_.size());
  }

  // Borrowed: the vector must outlive the store, and nothing else may append to it meanwhile,
  // because indices come from its size.
  std::vector<Rows>& glyphs_;
  std::map<Rows, std::uint16_t> by_rows_;
  std::map<std::uint16_t, std::uint16_t> by_code_point_;
};

std::uint16_t code_point_entry(std::optional<char32_t> code_point, const std::string& code) {
  if (!code_point) return gt::kNone;
  // A code point equal to kNone is refused too, as it would read as a code that decodes to
  // nothing.
  if (*code_point >= gt::kNone) {
    throw std::runtime_error("code 0x" + code + " decodes to U+" + hex(*code_point) +
                             ", outside the Basic Multilingual Plane");
  }
  return static_cast<std::uint16_t>(*code_point);
}

std::optional<Rows> single_rows(const FontGlyph& glyph) {
  if (glyph.width != 8) return std::nullopt;
  return glyph.rows;
}

Rows double_rows(const FontGlyph& glyph) {
  if (glyph.width == 16) return glyph.rows;
  Rows centred{};
  for (std::size_t i = 0; i < centred.size(); ++i) {
    // An 8-pixel row has its pixels in the high byte, so 0xFF00 becomes 0x0FF0, with four blank
    // pixels on either side.
    centred[i] = static_cast<std::uint16_t>(glyph.rows[i] >> 4);
  }
  return centred;
}

// A code whose character the font lacks gets kNone here but keeps its entry in the code point
// table, so it can still be decoded.
std::uint16_t glyph_entry(std::uint16_t code_point, const Font& font, bool one_byte,
                          GlyphStore& store) {
  if (code_point == gt::kNone) return gt::kNone;
  const auto found = font.find(code_point);
  if (found == font.end()) return gt::kNone;
  if (!one_byte) return store.add_double(code_point, double_rows(found->second));
  const std::optional<Rows> rows = single_rows(found->second);
  return rows ? store.add_single(*rows) : gt::kNone;
}

void add_singles(GlyphTables& tables, Cp932Converter& converter, const Font& font,
                 GlyphStore& store) {
  for (int b = 0; b < 256; ++b) {
    // Built from a count and a character, so that byte 0 gives a text of length one.
    const std::string code(1, static_cast<char>(b));
    const std::uint16_t code_point =
        code_point_entry(converter.decode(code), hex(static_cast<std::uint32_t>(b)));
    const auto i = static_cast<std::size_t>(b);
    tables.single_code_points[i] = code_point;
    tables.single_glyphs[i] = glyph_entry(code_point, font, true, store);
  }
}

void add_doubles(GlyphTables& tables, Cp932Converter& converter, const Font& font,
                 GlyphStore& store) {
  // Cells whose pair the loops below skip, or whose code does not decode, stay or become kNone.
  tables.double_code_points.assign(gt::kGridSize, gt::kNone);
  tables.double_glyphs.assign(gt::kGridSize, gt::kNone);
  for (int lead = 0; lead < 256; ++lead) {
    if (!screen::cp932::is_lead(static_cast<std::uint8_t>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      if (!screen::cp932::is_trail(static_cast<std::uint8_t>(trail))) continue;
      // The braces make a text of these two bytes; parentheses would take the first as a count.
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const std::uint16_t code_point = code_point_entry(
          converter.decode(code), hex(static_cast<std::uint32_t>(lead * 256 + trail)));
      const std::size_t i =
          gt::grid_index(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
      tables.double_code_points[i] = code_point;
      tables.double_glyphs[i] = glyph_entry(code_point, font, false, store);
    }
  }
}

// The converter's code for `code_point`, checked to decode back to it.
std::uint16_t encoding_of(char32_t code_point, Cp932Converter& converter) {
  const std::optional<std::string> text = converter.encode(code_point);
  // More than two bytes would not fit the 16-bit code returned. Decoding again catches one-way
  // mappings, where the converter accepts a character but its code stands for another.
  if (!text || text->size() > 2 || converter.decode(*text) != code_point) {
    throw std::runtime_error("U+" + hex(code_point) +
                             " decodes from code page 932 but does not encode back to it");
  }
  std::uint16_t code = 0;
  for (const char byte : *text) {
    // The first byte ends up highest: 0x82 0xA0 becomes 0x82A0, the same form as the codes that
    // grid_code gives.
    code = static_cast<std::uint16_t>(code << 8 | static_cast<std::uint8_t>(byte));
  }
  return code;
}

// The program encodes each code point that some code decodes to as glyph_tables::encodes_as
// chooses among those codes; this checks that the choice is the converter's own. (Only such
// code points are encodable: the converter's one-way mappings, U+00A5 to 0x5C, U+203E to
// 0x7E and the like, would change a text rather than carry it.)
void check_encodings(const GlyphTables& tables, Cp932Converter& converter) {
  std::map<std::uint16_t, std::uint16_t> chosen;
  const auto add = [&](std::uint16_t code_point, std::uint16_t code) {
    if (code_point == gt::kNone) return;
    const auto [it, added] = chosen.try_emplace(code_point, code);
    // The first code seen for a code point stands until encodes_as prefers a later one, so each
    // duplicate is weighed against the best so far. One-byte codes are offered before the grid's.
    if (!added && gt::encodes_as(code, it->second)) it->second = code;
  };
  for (std::size_t b = 0; b < tables.single_code_points.size(); ++b) {
    add(tables.single_code_points[b], static_cast<std::uint16_t>(b));
  }
  for (std::size_t i = 0; i < tables.double_code_points.size(); ++i) {
    add(tables.double_code_points[i], gt::grid_code(i));
  }
  for (const auto& [code_point, code] : chosen) {
    const std::uint16_t converters = encoding_of(code_point, converter);
    if (converters != code) {
      throw std::runtime_error("U+" + hex(code_point) + " encodes as 0x" + hex(converters) +
                               ", not as the rule's 0x" + hex(code));
    }
  }
}

}  // namespace

GlyphTables build_glyph_tables(Cp932Converter& converter, const Font& font) {
  GlyphTables tables;
  GlyphStore store(tables.glyphs);
  add_singles(tables, converter, font, store);
  // The store appends straight to tables.glyphs, so at this point its size counts the distinct
  // one-byte bitmaps alone.
  tables.single_glyph_count = tables.glyphs.size();
  add_doubles(tables, converter, font, store);
  check_encodings(tables, converter);
  return tables;
}

}  // namespace tools
