#include "locale_language.h"

#include <algorithm>
#include <string>

#include "screen/catalogs.h"

namespace screen::native {
namespace {

constexpr std::string_view kSource = "ja";

// The part of a locale name before its encoding (".UTF-8") and modifier ("@euro").
std::string_view without_encoding(std::string_view locale) {
  return locale.substr(0, locale.find_first_of(".@"));
}

// A supported language named exactly `code`, as the catalogs spell it.
std::string_view exact(std::string_view code) {
  for (const std::string_view language : catalogs::languages()) {
    if (language == code) return language;
  }
  return {};
}

}  // namespace

std::string_view language_of_locale(std::string_view locale) {
  // A language tag as the web writes it ("pt-BR") names the locale pt_BR.
  std::string tag(without_encoding(locale));
  std::ranges::replace(tag, '-', '_');
  const std::string_view name = tag;
  if (name.empty() || name == "C" || name == "POSIX") return {};
  if (const std::string_view found = exact(name); !found.empty()) return found;
  const std::string_view base = name.substr(0, name.find('_'));
  // Chinese means Simplified Chinese, and Portuguese the Brazilian kind, wherever only the
  // base language is asked for or the territory has no catalog of its own.
  if (base == "zh" && name != "zh_TW" && name != "zh_HK" && name != "zh_MO") return exact("zh_CN");
  if (base == "pt") return exact("pt_BR");
  return exact(base);
}

std::string_view language_from_environment(
    const std::function<const char*(const char*)>& variable) {
  const auto value = [&](const char* name) {
    const char* text = variable(name);
    return std::string_view(text ? text : "");
  };
  std::string_view list = value("LANGUAGE");
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (const std::string_view found = language_of_locale(list.substr(0, colon)); !found.empty())
      return found;
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string_view locale = value(name);
    if (locale.empty()) continue;
    const std::string_view found = language_of_locale(locale);
    return found.empty() ? kSource : found;
  }
  return kSource;
}

}  // namespace screen::native
