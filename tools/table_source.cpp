/*
 * Turns a column of numbers into C++ source text, either a plain hexadecimal array or an
 * uninitialized-looking static target, zero at start, with deflated bytes and an entry describing
 * them. Packed values pass through planes() and then deflate(). The caller joins its tables'
 * entries for packed_list(), whose text must come after the definitions, since the entries name
 * their arrays.
 */
#include "table_source.h"

#include <zlib.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace tools {
namespace {

// The values as planes of bytes, highest first, each value its difference from the one
// before where `delta` asks for it.
std::vector<std::uint8_t> planes(std::span<const std::uint32_t> values, unsigned width,
                                 bool delta) {
  std::vector<std::uint8_t> out(values.size() * width);
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A falling value wraps around: 5 then 3 at width 2 stores 0xFFFE, and adding that modulo
    // 0x10000 gives 3 again.
    const std::uint32_t value = delta ? values[i] - previous : values[i];
    previous = values[i];
    for (unsigned plane = 0; plane < width; ++plane) {
      // Without delta, 0x1234 and 0x5678 at width 2 become 12 56 34 78: the high bytes together,
      // then the low ones.
      out[plane * values.size() + i] = static_cast<std::uint8_t>(value >> 8 * (width - 1 - plane));
    }
  }
  return out;
}

std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& bytes) {
  // Room for the worst case; compress2 replaces `size` with the length it used, to which the
  // buffer is then cut.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib cannot deflate a table");
  }
  out.resize(size);
  return out;
}

// Values many to a line, in hexadecimal when `hex`, so that the sources stay small.
template <typename T>
void write_values(std::ostream& out, std::span<const T> values, bool hex) {
  constexpr std::size_t kPerLine = 16;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (hex && values[i] != 0) {
      out << "0x" << std::hex << std::uppercase << values[i] << std::dec;
    } else {
      // Widened because a stream prints a std::uint8_t as a character; the hexadecimal branch does
      // not widen, so byte tables must pass `hex` as false.
      out << std::uint32_t{values[i]};
    }
    out << ((i + 1) % kPerLine == 0 || i + 1 == values.size() ? ",\n" : ",");
  }
}

}  // namespace

std::vector<std::uint8_t> packed_bytes(std::span<const std::uint32_t> values, unsigned width,
                                       bool delta) {
  return deflate(planes(values, width, delta));
}

TableSource table_source(std::string_view name, std::string_view type,
                         std::span<const std::uint32_t> values, unsigned width, bool delta,
                         bool packed) {
  std::ostringstream out;
  out << "\nnamespace {\n";
  if (!packed) {
    out << "constexpr " << type << ' ' << name << "[] = {\n";
    write_values(out, values, true);
    out << "};\n}  // namespace\n";
    return {out.str(), {}};
  }
  const std::vector<std::uint8_t> deflated = packed_bytes(values, width, delta);
  out << type << ' ' << name << '[' << values.size() << "];\n"
      << "constexpr std::uint8_t " << name << "_deflated[] = {\n";
  write_values(out, std::span<const std::uint8_t>(deflated), false);
  out << "};\n}  // namespace\n";
  std::ostringstream entry;
  // The order is deflated bytes, their count, target, value count, width and delta, and must match
  // the fields of PackedTable.
  entry << "    {" << name << "_deflated, " << deflated.size() << ", " << name << ", "
        << values.size() << ", " << width << ", " << (delta ? 1 : 0) << "},\n";
  return {out.str(), entry.str()};
}

std::string packed_list(std::string_view list, const std::string& entries) {
  std::ostringstream out;
  out << "\nconst std::span<const PackedTable> " << list;
  // C++ allows no array of size zero, so a source without packed tables gets an empty span and no
  // kPacked.
  if (entries.empty()) {
    out << "{};\n";
  } else {
    out << "{kPacked};\n";
    return "\nnamespace {\nconstexpr PackedTable kPacked[] = {\n" + entries +
           "};\n}  // namespace\n" + out.str();
  }
  return out.str();
}

}  // namespace tools
