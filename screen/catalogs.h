#pragma once
// The lesson's languages: the catalogs compiled in at build time from po/*.po, and the one
// language that the program's texts are shown in. Japanese is the source language: its texts
// are the ones in the code, and it needs no catalog.
//
// The program chooses its language once, before it runs (use()); every text it shows is then
// translate(language(), source).

#include <string>
#include <string_view>
#include <vector>

namespace screen::catalogs {

// The languages, Japanese first and then the catalogs' ("de", "en", ..., "zh_CN").
const std::vector<std::string_view>& languages();
bool supported(std::string_view language);
// The languages as one list for a message: "ja, de, en, ...".
std::string language_list();

// The translation of `source` (UTF-8) in `language`, or `source` itself for Japanese, for an
// unsupported language and for a text that the catalog lacks.
std::string_view translate(std::string_view language, std::string_view source);

// The language the program shows: "ja" until use() chooses a supported one.
void use(std::string_view language);
std::string_view language();

}  // namespace screen::catalogs
