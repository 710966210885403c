#pragma once
// Writes one generated table as C++ source: plain, as the native builds store their tables,
// or deflated for the web page's build (screen/packed_table.h), as a zero-filled target
// array that the page's loader inflates into and the PackedTable entry that describes it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct TableSource {
  std::string definitions;  // the array (and its deflated bytes), in an unnamed namespace
  std::string entry;        // the PackedTable initializer where packed, else empty
};

// An array `name` of `type` ("std::uint16_t"), each value fitting in `width` bytes; `delta`
// stores each packed value as its difference from the one before. Throws std::runtime_error
// when zlib fails.
TableSource table_source(std::string_view name, std::string_view type,
                         std::span<const std::uint32_t> values, unsigned width, bool delta,
                         bool packed);

// `values` as a packed table's bytes: planes, differences where `delta` asks, deflated.
// Throws std::runtime_error when zlib fails.
std::vector<std::uint8_t> packed_bytes(std::span<const std::uint32_t> values, unsigned width,
                                       bool delta);

// The definition of `list`, the span of a source's packed tables, from their entries.
std::string packed_list(std::string_view list, const std::string& entries);

}  // namespace tools
