/*
 * Looks up texts in the compiled-in catalogs and holds the one language chosen for the whole
 * process. use() stores only a name that languages() lists and otherwise falls back to the source
 * language. A text without a translation comes back unchanged, so a lookup has no failure to
 * handle.
 */
#include "catalogs.h"

#include <algorithm>

#include "language_tables.h"

namespace screen::catalogs {
namespace {

namespace lt = language_tables;

constexpr std::string_view kSource = "ja";

const lt::Catalog* find(std::string_view language) {
  const lt::Catalog* begin = lt::kCatalogs;
  const lt::Catalog* end = lt::kCatalogs + lt::kCatalogCount;
  const lt::Catalog* found = std::find_if(
      begin, end, [&](const lt::Catalog& catalog) { return catalog.language == language; });
  return found == end ? nullptr : found;
}

std::string_view& chosen() {
  static std::string_view language = kSource;
  return language;
}

}  // namespace

const std::vector<std::string_view>& languages() {
  static const std::vector<std::string_view> kLanguages = [] {
    std::vector<std::string_view> out{kSource};
    for (std::size_t i = 0; i < lt::kCatalogCount; ++i) {
      if (lt::kCatalogs[i].language != kSource) out.emplace_back(lt::kCatalogs[i].language);
    }
    return out;
  }();
  return kLanguages;
}

bool supported(std::string_view language) {
  const auto& all = languages();
  return std::find(all.begin(), all.end(), language) != all.end();
}

std::string language_list() {
  std::string out;
  for (const std::string_view language : languages()) {
    if (!out.empty()) out += ", ";
    out += language;
  }
  return out;
}

// The result views either the caller's `source` or the catalog's text, so a temporary passed as
// `source` must outlive it.
std::string_view translate(std::string_view language, std::string_view source) {
  // Japanese shows the code's own texts, whatever its catalog (kept for the desktop entry
  // and the metainfo) says.
  if (language == kSource) return source;
  const lt::Catalog* catalog = find(language);
  if (!catalog) return source;
  const lt::Message* begin = catalog->messages;
  const lt::Message* end = begin + catalog->count;
  // The binary search needs the catalog's messages sorted by source in byte order; out of order,
  // existing translations would be missed.
  const lt::Message* found =
      std::lower_bound(begin, end, source, [](const lt::Message& message, std::string_view key) {
        return std::string_view(message.source) < key;
      });
  if (found == end || found->source != source) return source;
  return found->translation;
}

void use(std::string_view language) {
  const auto& all = languages();
  const auto found = std::find(all.begin(), all.end(), language);
  // Stores the view from the list, not the argument, whose characters may be gone after the call.
  chosen() = found == all.end() ? kSource : *found;
}

std::string_view language() {
  return chosen();
}

}  // namespace screen::catalogs
