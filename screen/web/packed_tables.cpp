#include "packed_tables.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>

#include "screen/glyph_tables.h"
#include "screen/language_tables.h"

// Inflates one table and writes its values, little-endian, at `target`: 1 when they are
// exactly `count` values of `width` bytes, else 0. The planes and differences are undone
// here (packed_table.h). The memory's views are taken after the stream, which may grow it.
// clang-format off
EM_ASYNC_JS(int, kikaku_page_inflate, (const std::uint8_t* deflated, std::uint32_t size,
                                       void* target, std::uint32_t count, std::uint32_t width,
                                       std::uint32_t delta), {
  try {
    const bytes = HEAPU8.slice(deflated, deflated + size);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    const planes = new Uint8Array(await new Response(stream).arrayBuffer());
    if (planes.length !== count * width) return 0;
    const out = HEAPU8.subarray(target, target + count * width);
    const modulus = 2 ** (8 * width);
    let previous = 0;
    for (let i = 0; i < count; i++) {
      let value = 0;
      for (let plane = 0; plane < width; plane++) value = value * 256 + planes[plane * count + i];
      if (delta) value = (value + previous) % modulus;
      previous = value;
      for (let b = 0; b < width; b++) out[i * width + b] = Math.floor(value / 2 ** (8 * b)) & 255;
    }
    return 1;
  } catch (error) {
    return 0;
  }
});
// clang-format on

namespace screen::web::page {

bool unpack_tables() {
  const std::span<const PackedTable> lists[] = {glyph_tables::kPackedCp932Tables,
                                                glyph_tables::kPackedFontTables,
                                                language_tables::kPackedLanguageTables};
  for (const auto& list : lists) {
    for (const PackedTable& t : list) {
      if (!kikaku_page_inflate(t.deflated, t.deflated_size, t.target, t.count, t.width, t.delta))
        return false;
    }
  }
  return true;
}

}  // namespace screen::web::page
