#include "platform/Catalog.h"
#include "platform/Translate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Message {
    std::string original;     // "one\0many" for a plural message
    std::string translation;  // the forms separated by zero bytes
};

// A compiled catalog laid out as msgfmt lays it out: the header, the two
// tables of (length, offset) pairs, then the strings, each ending in a zero
// byte. No hash table (its size is 0), which readers may ignore anyway.
Bytes MakeMo(const std::vector<Message>& messages, bool bigEndian)
{
    const std::size_t count = messages.size();
    const std::size_t originals = 28, translations = originals + 8 * count;
    Bytes mo(translations + 8 * count, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            mo[at + (bigEndian ? 3 - i : i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(0, 0x950412de);
    put(8, static_cast<std::uint32_t>(count));
    put(12, static_cast<std::uint32_t>(originals));
    put(16, static_cast<std::uint32_t>(translations));
    auto add = [&](std::size_t entry, const std::string& s) {
        put(entry, static_cast<std::uint32_t>(s.size()));
        put(entry + 4, static_cast<std::uint32_t>(mo.size()));
        mo.insert(mo.end(), s.begin(), s.end());
        mo.push_back(0);
    };
    for (std::size_t i = 0; i < count; ++i) {
        add(originals + 8 * i, messages[i].original);
        add(translations + 8 * i, messages[i].translation);
    }
    return mo;
}

// Texts joined by zero bytes, as a plural message stores them.
std::string Forms(std::initializer_list<const char*> forms)
{
    std::string joined;
    bool first = true;
    for (const char* f : forms) {
        if (!first)
            joined += '\0';
        joined += f;
        first = false;
    }
    return joined;
}

std::vector<Message> SampleMessages(const std::string& language)
{
    return {
        {"", "Project-Id-Version: Raintree Arcus\nLanguage-Team: none\nLanguage: " + language +
                 "\nContent-Type: text/plain; charset=UTF-8\n"},
        {"Pause", "Pauza"},
        {"Level %d cleared", "Poziom %d ukończony"},
        {Forms({"%d drop", "%d drops"}), Forms({"form 0", "form 1", "form 2"})},
        {"Only in English", ""},  // an untranslated message compiled in
    };
}

Catalog ReadSample(const std::string& language, bool bigEndian = false)
{
    const Bytes mo = MakeMo(SampleMessages(language), bigEndian);
    Catalog catalog;
    EXPECT_TRUE(catalog.Read(mo.data(), mo.size()));
    return catalog;
}

}  // namespace

TEST(CatalogTest, FindsTranslationsAndTheLanguageInEitherByteOrder)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const Catalog catalog = ReadSample("pl", bigEndian);
        EXPECT_FALSE(catalog.Empty());
        EXPECT_EQ("pl", catalog.Language());
        ASSERT_NE(nullptr, catalog.Find("Pause"));
        EXPECT_STREQ("Pauza", catalog.Find("Pause"));
        EXPECT_STREQ("Poziom %d ukończony", catalog.Find("Level %d cleared"));
        // A miss: unknown texts, a near miss, the header's key and an empty translation.
        for (const char* miss : {"Paused", "pause", "", "Only in English", "Quit"})
            EXPECT_EQ(nullptr, catalog.Find(miss)) << miss;
        EXPECT_EQ(nullptr, catalog.Find(nullptr));
    }
}

TEST(CatalogTest, PicksThePluralFormOfTheLanguage)
{
    // Forms for 0, 1, 2, 5, 11, 21, 22, 112 (and 1000001 for a number past the
    // hundreds): Polish and Russian part at 21, French counts 0 as singular.
    const unsigned long numbers[] = {0, 1, 2, 5, 11, 21, 22, 112, 1000001};
    struct Case {
        const char* language;
        int forms[9];
    } cases[] = {
        {"pl", {2, 0, 1, 2, 2, 2, 1, 2, 2}},
        {"ru", {2, 0, 1, 2, 2, 0, 1, 2, 0}},
        {"fr", {0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"pt_BR", {0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"de", {1, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"", {1, 0, 1, 1, 1, 1, 1, 1, 1}},  // no language named: English rules
    };
    for (const Case& c : cases) {
        const Catalog catalog = ReadSample(c.language);
        for (std::size_t i = 0; i < std::size(numbers); ++i) {
            EXPECT_EQ(c.forms[i], catalog.PluralForm(numbers[i])) << c.language << " n=" << numbers[i];
            const std::string expected = "form " + std::to_string(c.forms[i]);
            ASSERT_NE(nullptr, catalog.FindPlural("%d drop", numbers[i]));
            EXPECT_EQ(expected, catalog.FindPlural("%d drop", numbers[i]))
                << c.language << " n=" << numbers[i];
        }
    }
}

TEST(CatalogTest, APluralFormTheCatalogLacksIsAMiss)
{
    // Two forms in a Russian catalog: the third form falls back to English.
    const Bytes mo = MakeMo({{"", "Language: ru\n"}, {Forms({"one", "many"}), Forms({"odin", "dva"})}},
                            false);
    Catalog catalog;
    ASSERT_TRUE(catalog.Read(mo.data(), mo.size()));
    EXPECT_STREQ("odin", catalog.FindPlural("one", 1));
    EXPECT_STREQ("dva", catalog.FindPlural("one", 3));
    EXPECT_EQ(nullptr, catalog.FindPlural("one", 5));
    EXPECT_EQ(nullptr, catalog.FindPlural("many", 1));  // found by the singular only
}

TEST(CatalogTest, DamagedBytesGiveAnEmptyCatalog)
{
    const Bytes good = MakeMo(SampleMessages("pl"), false);
    auto damaged = [&](std::size_t at, std::uint32_t v) {
        Bytes mo = good;
        for (int i = 0; i < 4; ++i)
            mo[at + i] = static_cast<unsigned char>(v >> (8 * i));
        return mo;
    };
    const std::uint32_t size = static_cast<std::uint32_t>(good.size());
    struct Case {
        const char* what;
        Bytes mo;
    } cases[] = {
        {"wrong magic", damaged(0, 0x950412df)},
        {"a later major revision", damaged(4, 0x00020000)},
        {"a count past the end", damaged(8, 0xffffffff)},
        {"the originals' table past the end", damaged(12, size - 4)},
        {"the translations' table far past the end", damaged(16, 0xfffffff0)},
        {"a string longer than the file", damaged(28 + 8, size)},
        {"a string offset that wraps", damaged(28 + 12, 0xffffffff)},
        {"a string without its zero byte", damaged(28 + 8, 6)},  // "Pause" is 5 bytes
    };
    for (const Case& c : cases) {
        Catalog catalog = ReadSample("de");  // a failed read also drops what was there
        EXPECT_FALSE(catalog.Read(c.mo.data(), c.mo.size())) << c.what;
        EXPECT_TRUE(catalog.Empty()) << c.what;
        EXPECT_EQ("", catalog.Language()) << c.what;
        EXPECT_EQ(nullptr, catalog.Find("Pause")) << c.what;
    }
    // Every cut of the file short of its end: the last string loses its zero
    // byte, or a table or the header reaches past the end.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        Catalog catalog;
        EXPECT_FALSE(catalog.Read(cut.data(), cut.size())) << "cut to " << length;
        EXPECT_TRUE(catalog.Empty()) << "cut to " << length;
    }
    Catalog none;
    EXPECT_FALSE(none.Read(nullptr, 100));
}

TEST(TranslateTest, UsesTheInstalledCatalogAndEnglishWithout)
{
    const char* const pause = "Pause";
    EXPECT_EQ(pause, Tr(pause));  // no catalog: the very same text
    EXPECT_STREQ("%d drop", TrPlural("%d drop", "%d drops", 1));
    EXPECT_STREQ("%d drops", TrPlural("%d drop", "%d drops", 0));

    SetCurrentCatalog(ReadSample("ru"));
    EXPECT_EQ("ru", CurrentCatalog().Language());
    EXPECT_STREQ("Pauza", Tr(pause));
    EXPECT_STREQ("Quit", Tr("Quit"));  // a miss stays English
    EXPECT_STREQ("form 0", TrPlural("%d drop", "%d drops", 21));
    EXPECT_STREQ("form 2", TrPlural("%d drop", "%d drops", 11));
    EXPECT_STREQ("%d lines", TrPlural("%d line", "%d lines", 21));

    SetCurrentCatalog(Catalog());
    EXPECT_EQ(pause, Tr(pause));
    EXPECT_TRUE(CurrentCatalog().Empty());
}

// The catalogs the build compiles into the resource folder: each reads, names
// its language and translates every text of the template.
TEST(CatalogTest, TheBuiltCatalogsReadAndTranslateTheGamesTexts)
{
    const char* binary = std::getenv("RAINTREE_BINARY_DIR");
    ASSERT_NE(nullptr, binary);
    for (const char* code : {"de", "fr", "es", "it", "pt_BR", "pl", "ru"}) {
        const std::string path = std::string(binary) + "/_800/locale/" + code + ".mo";
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file.good()) << path;
        const Bytes mo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Catalog catalog;
        ASSERT_TRUE(catalog.Read(mo.data(), mo.size())) << path;
        EXPECT_EQ(code, catalog.Language());
        for (const char* text :
             {"Start new game?", "Level %d cleared", "        F1 - Help window.", "Pause"}) {
            const char* translated = catalog.Find(text);
            ASSERT_NE(nullptr, translated) << code << ": " << text;
            // The number's place and the tips' leading blanks are kept.
            EXPECT_EQ(std::string(text).find("%d") != std::string::npos,
                      std::string(translated).find("%d") != std::string::npos)
                << code << ": " << translated;
            EXPECT_EQ(text[0] == ' ', translated[0] == ' ') << code << ": " << translated;
        }
    }
}
