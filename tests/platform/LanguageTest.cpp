/*
 * Checks how the game's language is chosen from environment variables and that the table of
 * languages is consistent. Choose feeds a map to LanguageFromEnvironment in place of the real
 * environment, so the results do not depend on the machine running the tests. The second test
 * walks kLanguages itself and so covers entries added later.
 */
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A map keeps an unset variable (no entry) apart from one set to an empty string.
struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    const char* expected;
};

std::string Choose(const std::map<std::string, std::string>& variables)
{
    // An absent name gives nullptr, as getenv does. The returned pointer points into the caller's
    // map, which outlives the call.
    return LanguageFromEnvironment([&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

}  // namespace

TEST(LanguageTest, FollowsTheEnvironmentAsGettextDoes)
{
    const EnvironmentCase cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "ru_RU.UTF-8@latin"}}, "ru"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        // Portugal's Portuguese is not Brazil's: gettext would not take it either.
        {{{"LANG", "pt_PT.UTF-8"}}, "en"},
        {{{"LANG", "xx_YY"}}, "en"},
        // The first set variable decides, even when the game does not speak it.
        {{{"LC_ALL", "de_AT"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, "de"},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, "fr"},
        {{{"LC_MESSAGES", "sv_SE"}, {"LANG", "es_ES"}}, "en"},
        {{{"LC_ALL", ""}, {"LANG", "it_IT.UTF-8"}}, "it"},
        // LANGUAGE comes first, its first language the game speaks wins.
        {{{"LANGUAGE", "pl"}, {"LANG", "de_DE.UTF-8"}}, "pl"},
        {{{"LANGUAGE", "sv:nl:ru_RU"}, {"LANG", "de_DE.UTF-8"}}, "ru"},
        {{{"LANGUAGE", "de"}}, "de"},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, "de"},
        {{{"LANGUAGE", "en:de"}}, "en"},
        {{{"LANGUAGE", ":es:"}}, "es"},
        // Only the list counts once it is set, as in gettext.
        {{{"LANGUAGE", "sv:nl"}, {"LANG", "it_IT.UTF-8"}}, "en"},
        {{{"LANGUAGE", ""}, {"LANG", "pl_PL.UTF-8"}}, "pl"},
    };
    for (const EnvironmentCase& c : cases) {
        // Spells out the variables of the case, since a failure would otherwise show only the two
        // language codes.
        std::string shown;
        for (const auto& variable : c.variables) {
            shown += variable.first + "=" + variable.second + " ";
        }
        EXPECT_EQ(Choose(c.variables), c.expected) << shown;
    }
}

TEST(LanguageTest, KnowsEachShippedLanguageOnce)
{
    // English has to stay the first entry of the table.
    EXPECT_STREQ(kLanguages[0].code, kEnglish);
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_TRUE(IsKnownLanguage(kLanguages[i].code));
        // A code must survive its own lookup: pt_BR, for example, may not be shortened to pt.
        EXPECT_EQ(LanguageOfLocale(kLanguages[i].code), kLanguages[i].code);
        for (int j = i + 1; j < kLanguageCount; ++j) {
            EXPECT_STRNE(kLanguages[i].code, kLanguages[j].code);
        }
    }
    EXPECT_FALSE(IsKnownLanguage(""));
    // A bare pt is not accepted as a short form of pt_BR.
    EXPECT_FALSE(IsKnownLanguage("pt"));
    EXPECT_FALSE(IsKnownLanguage("../de"));
}
