#pragma once
// The language a native program shows, from its locale as gettext's programs take it: the
// first of LANGUAGE's entries (a list split by colons) that is supported, else LC_ALL, else
// LC_MESSAGES, else LANG, the first of those that is set and not empty. "C", "POSIX", an
// unset locale and every unsupported language are Japanese, the lesson's own.

#include <functional>
#include <string_view>

namespace screen::native {

// The supported language (one of catalogs::languages()) that a locale name stands for, or
// "" for none: "de_DE.UTF-8@euro" is "de", "zh_CN.UTF-8" and "zh" are "zh_CN", "pt_PT" is
// "pt_BR"; an exact code ("pt_BR") stands for itself.
std::string_view language_of_locale(std::string_view locale);

// The language the environment asks for; `variable` reads one variable (nullptr when unset).
std::string_view language_from_environment(const std::function<const char*(const char*)>& variable);

}  // namespace screen::native
