// The language a native program takes from its locale, as gettext's programs do.

#include "screen/native/locale_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace screen::native {
namespace {

TEST(LocaleLanguage, NamesTheCatalogOfALocale) {
  // Encoding and modifier do not count: "de_AT.UTF-8@euro" gives "de". A region can: "zh" and
  // "zh_SG" share "zh_CN", "zh_TW" gets nothing, and "pt_PT" settles for "pt_BR". An empty result
  // means that no catalog fits, as for "C" and "POSIX".
  const std::map<std::string, std::string> cases{{"de_DE.UTF-8", "de"},
                                                 {"de_AT.UTF-8@euro", "de"},
                                                 {"en_GB", "en"},
                                                 {"zh_CN.UTF-8", "zh_CN"},
                                                 {"zh", "zh_CN"},
                                                 {"zh_SG", "zh_CN"},
                                                 {"zh_TW.UTF-8", ""},
                                                 {"pt_BR.UTF-8", "pt_BR"},
                                                 {"pt_PT", "pt_BR"},
                                                 {"ja_JP.UTF-8", "ja"},
                                                 {"ko_KR.UTF-8", "ko"},
                                                 {"C", ""},
                                                 {"C.UTF-8", ""},
                                                 {"POSIX", ""},
                                                 {"ar_EG.UTF-8", ""},
                                                 {"", ""},
                                                 // Language tags, as the page's address has them.
                                                 {"pt-BR", "pt_BR"},
                                                 {"zh-CN", "zh_CN"},
                                                 {"de-AT", "de"}};
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(language_of_locale(locale), language) << locale;
  }
}

TEST(LocaleLanguage, TakesLanguageThenLcAllLcMessagesAndLang) {
  struct Case {
    // A name missing here is an unset variable; a name with an empty value is set but empty. The
    // rows use both.
    std::map<std::string, std::string> environment;
    std::string language;
  };
  // LANGUAGE is a list tried in order: "ar:vi:de" gives "vi", since "ar" has no catalog. When
  // nothing in it fits, the locale variables decide, so "ar" with an Indonesian LANG gives "id".
  // An empty LC_ALL is passed over, and "ja" is the answer when no language results.
  const Case cases[] = {
      {{}, "ja"},
      {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "ru"},
      {{{"LC_ALL", "tr_TR.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "tr"},
      {{{"LANGUAGE", "ar:vi:de"}, {"LANG", "fr_FR.UTF-8"}}, "vi"},
      {{{"LANGUAGE", "ar"}, {"LANG", "id_ID.UTF-8"}}, "id"},
      // The first locale variable set decides, also for a language without a catalog.
      {{{"LC_ALL", "ar_EG.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "ja"},
      {{{"LC_ALL", ""}, {"LANG", "es_ES.UTF-8"}}, "es"},
      {{{"LANG", "C"}}, "ja"},
  };
  for (const Case& c : cases) {
    // Stands in for getenv, so the variables of the process running the test cannot sway the
    // result. The pointer belongs to the row's map, which outlives the call.
    const auto variable = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(language_from_environment(variable), c.language) << c.language;
  }
}

}  // namespace
}  // namespace screen::native
