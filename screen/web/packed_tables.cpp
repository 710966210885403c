#include "packed_tables.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>
#include <vector>

#include "screen/glyph_tables.h"
#include "screen/language_tables.h"

// Inflates the `count` packed tables described at `tables` (PackedTable's six 32-bit fields
// each) all at once, the streams side by side, and writes each table's values,
// little-endian, at its target: 1 when every table is exactly its `count` values of `width`
// bytes, else 0. The planes and differences are undone here (packed_table.h) with 32-bit
// integer arithmetic, every value fitting in 4 bytes. The memory's views are taken after the
// streams, which may grow it.
// clang-format off
EM_ASYNC_JS(int, kikaku_page_inflate_all, (const std::uint32_t* tables, std::uint32_t count), {
  const inflate = async (deflated, size) => {
    const bytes = HEAPU8.slice(deflated, deflated + size);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  };
  const unplane = (planes, target, values, width, delta) => {
    const out = HEAPU8.subarray(target, target + values * width);
    const mask = width === 4 ? 0xFFFFFFFF : 2 ** (8 * width) - 1;
    let previous = 0;
    for (let i = 0; i < values; i++) {
      let value = 0;
      for (let plane = 0; plane < width; plane++) value = (value << 8) | planes[plane * values + i];
      if (delta) value = (value + previous) & mask;
      previous = value;
      for (let b = 0; b < width; b++) out[i * width + b] = value >>> (8 * b);
    }
  };
  try {
    const fields = [];
    for (let t = 0; t < count; t++) fields.push(Array.from(HEAPU32.subarray((tables >> 2) + 6 * t, (tables >> 2) + 6 * t + 6)));
    const inflated = await Promise.all(fields.map(([deflated, size]) => inflate(deflated, size)));
    for (let t = 0; t < count; t++) {
      const [, , target, values, width, delta] = fields[t];
      if (inflated[t].length !== values * width) return 0;
      unplane(inflated[t], target, values, width, delta);
    }
    return 1;
  } catch (error) {
    return 0;
  }
});
// Readies the `count` deferred tables at `tables` (fields as above, `deflated` null): their
// bytes are the page's glyphs.bin, which the loader fetches beside the program and offers as
// the promise Module.kikakuGlyphs. Module.kikakuDeferredTables() inflates them once, at the
// program's first yield, after the first picture, and ORs each value into its target, which
// holds zero wherever the deferred bytes hold a value. Bytes that fail (not arrived, of
// another size, not inflating to the table's) stop the program with the page's error, the
// yield never ending, so that no glyph is drawn blank.
EM_JS(void, kikaku_page_defer_tables, (const std::uint32_t* tables, std::uint32_t count,
                                       const char* failure), {
  const fields = [];
  for (let t = 0; t < count; t++) fields.push(Array.from(HEAPU32.subarray((tables >> 2) + 6 * t, (tables >> 2) + 6 * t + 6)));
  const message = UTF8ToString(failure);
  const unpack = async () => {
    const bytes = await Module.kikakuGlyphs;
    let at = 0;
    for (let t = 0; t < fields.length; t++) {
      const [, size, target, values, width] = fields[t];
      const stream = new Blob([bytes.subarray(at, at + size)]).stream().pipeThrough(new DecompressionStream('deflate'));
      const planes = new Uint8Array(await new Response(stream).arrayBuffer());
      if (planes.length !== values * width) throw new Error('short');
      const out = HEAPU8.subarray(target, target + values * width);
      for (let i = 0; i < values; i++) {
        for (let b = 0; b < width; b++) out[i * width + b] |= planes[(width - 1 - b) * values + i];
      }
      at += size;
    }
    if (at !== bytes.length) throw new Error('long');
  };
  let done = null;
  Module.kikakuDeferredTables = () => {
    done = done || unpack().catch(() => {
      Module.kikakuPage.failed(message);
      return new Promise(() => {});
    });
    return done;
  };
});
// clang-format on

namespace screen::web::page {

const char* const kUnpackFailed =
    "文字の表を展開できません。\tThe glyph tables could not be unpacked.";

namespace {

// The tables' fields as the scripts read them: six 32-bit words each.
std::vector<std::uint32_t> fields_of(std::span<const std::span<const PackedTable>> lists) {
  std::vector<std::uint32_t> fields;
  for (const auto& list : lists) {
    for (const PackedTable& t : list) {
      fields.insert(
          fields.end(),
          {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(t.deflated)),
           t.deflated_size, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(t.target)),
           t.count, t.width, t.delta});
    }
  }
  return fields;
}

}  // namespace

bool unpack_tables() {
  const std::span<const PackedTable> lists[] = {glyph_tables::kPackedCp932Tables,
                                                glyph_tables::kPackedFontTables,
                                                language_tables::kPackedLanguageTables};
  const std::vector<std::uint32_t> fields = fields_of(lists);
  if (kikaku_page_inflate_all(fields.data(), static_cast<std::uint32_t>(fields.size() / 6)) == 0)
    return false;
  const std::span<const PackedTable> deferred[] = {glyph_tables::kDeferredFontTables};
  const std::vector<std::uint32_t> deferred_fields = fields_of(deferred);
  kikaku_page_defer_tables(deferred_fields.data(),
                           static_cast<std::uint32_t>(deferred_fields.size() / 6), kUnpackFailed);
  return true;
}

}  // namespace screen::web::page
