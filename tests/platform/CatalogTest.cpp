#include "platform/Catalog.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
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

// Counts the lines of text that hold part.
int LinesWith(const std::string& text, const std::string& part)
{
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.substr(start, end - start).find(part) != std::string::npos)
            ++lines;
        start = end + 1;
    }
    return lines;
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

// A translation that printf would read otherwise than its English text is
// left out, with a log line naming the language and the English text.
TEST(CatalogTest, KeepsATranslationAsAFormatOnlyWithTheEnglishConversions)
{
    struct Case {
        std::string english;
        std::string translation;  // the forms separated by zero bytes
        bool kept;
    } cases[] = {
        {"Level %d cleared", "Poziom %d ukończony", true},
        {"%s could not save everything before closing.%s", "%s konnte nicht alles sichern.%s", true},
        {"%s of %s", "%2$s de %1$s", true},  // positional, turned round
        {"Loaded %d%%", "%d %% geladen", true},
        {"Level %d", "Poziom %3d", true},  // a width reads nothing
        {"Name: %.20s", "Nazwa: %s", true},
        {"Pause", "Pau%%za", true},
        {"Error loading file %s. Please reinstall.", "Fehler %s %s %s", false},  // extra
        {"%s could not save everything before closing.%s", "%s konnte nicht alles sichern.",
         false},                                       // missing
        {"%s is level %d", "%d to poziom %s", false},  // turned round
        {"Level %d", "Poziom %n", false},
        {"File %s", "Datei %d", false},
        {"Level %d", "Poziom %ld", false},
        {"Level %d", "Poziom %*d", false},  // a '*' width takes an argument
        {"File %s", "%1$s %2$s", false},
        {"Pause", "Pauza %s", false},  // a conversion where the English has none
        {"Pause", "Pauza 100%", false},
        {"Full at 100%", "%s", false},  // an English that is no format reads nothing
        // A crafted catalog may give a message without a plural several
        // forms, and FindPlural would hand out any of them.
        {"Only %s", Forms({"Nur %s", "%s%s"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english + " -> " + c.translation);
        const Bytes mo = MakeMo({{"", "Language: de\n"}, {"Quit", "Beenden"}, {c.english, c.translation}},
                                false);
        Catalog catalog;
        testing::internal::CaptureStderr();
        const bool read = catalog.Read(mo.data(), mo.size());
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(read);
        EXPECT_STREQ("Beenden", catalog.Find("Quit"));
        const char* found = catalog.Find(c.english.c_str());
        if (c.kept) {
            EXPECT_STREQ(c.translation.c_str(), found);
            EXPECT_EQ("", log);
        } else {
            EXPECT_EQ(nullptr, found);
            EXPECT_EQ(nullptr, catalog.FindPlural(c.english.c_str(), 2));
            EXPECT_EQ(0u, log.find("Catalog \"de\": the translation of \"" + c.english + "\" is not used: "))
                << log;
            EXPECT_EQ(1, LinesWith(log, "Catalog")) << log;
        }
    }
}

TEST(CatalogTest, APluralFormMayReadTheSingularsOrThePluralsConversions)
{
    struct Case {
        std::string original;  // "one\0many"
        std::string forms;
        bool kept;
    } cases[] = {
        {Forms({"%d drop", "%d drops"}), Forms({"%d kropla", "%d krople", "%d kropli"}), true},
        // A form for the one number it stands for may leave the number out.
        {Forms({"%d drop", "%d drops"}), Forms({"jedna kropla", "%d krople", "%d kropli"}), true},
        {Forms({"One drop", "%d drops"}), Forms({"Jedna kropla", "%d krople", "%d kropli"}), true},
        {Forms({"One drop", "%d drops"}), Forms({"%d kropla", "%d krople", "%d kropli"}), true},
        // ...but only from the end: the first argument cannot be skipped.
        {Forms({"%d drops in %s", "%d drops in %s"}), Forms({"%d w %s", "w %s"}), false},
        {Forms({"%d drop", "%d drops"}), Forms({"%d kropla", "%s krople", "%d kropli"}), false},
        {Forms({"%d drop", "%d drops"}), Forms({"%d kropla", "%d krople", "%d %s kropli"}), false},
        {Forms({"One drop", "%d drops"}), Forms({"Jedna kropla", "%d krople", "%n"}), false},
    };
    for (const Case& c : cases) {
        const std::string one = c.original.substr(0, c.original.find('\0'));
        const Bytes mo = MakeMo({{"", "Language: pl\n"}, {c.original, c.forms}}, false);
        Catalog catalog;
        testing::internal::CaptureStderr();
        const bool read = catalog.Read(mo.data(), mo.size());
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(read);
        EXPECT_EQ(c.kept, catalog.FindPlural(one.c_str(), 5) != nullptr) << one << ": " << c.forms;
        EXPECT_EQ(c.kept ? 0 : 1,
                  LinesWith(log, "Catalog \"pl\": the translation of \"" + one + "\" is not used"))
            << log;
    }
}

// The real path of a message: the catalog installed as the current one and
// the message box formatting the translation of its text.
TEST(CatalogTest, AMessageWithAnUnsafeTranslationShowsTheEnglishText)
{
    const char* const format = "Error loading file %s. Please reinstall.";
    const Bytes mo = MakeMo({{"", "Language: de\n"}, {format, "Fehler %s %s %s %s %s %s %s %s %s %s"}},
                            false);
    Catalog catalog;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(catalog.Read(mo.data(), mo.size()));
    SetCurrentCatalog(std::move(catalog));
    EXPECT_EQ(format, Tr(format));
    ShowMessage(format, "../_800/x.jpg");  // printf would read nine arguments that are not there
    const std::string log = testing::internal::GetCapturedStderr();
    SetCurrentCatalog(Catalog());
    EXPECT_EQ(
        1, LinesWith(log, "Catalog \"de\": the translation of \"Error loading file %s. Please reinstall.\""))
        << log;
    EXPECT_EQ(1, LinesWith(log, "Error loading file ../_800/x.jpg. Please reinstall.")) << log;
}

TEST(CatalogTest, TheLogLineKeepsAnUntrustedTextOnOneLine)
{
    const std::string english = std::string("Bad \"%s\"\n\x1b[2J") + std::string(300, 'w');
    const Bytes mo = MakeMo({{"", "Language: x\"y\n"}, {english, "%s%s"}}, false);
    Catalog catalog;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(catalog.Read(mo.data(), mo.size()));
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string start = "Catalog \"x\\\"y\": the translation of \"Bad \\\"%s\\\"\\n\\x1b[2Jwww";
    EXPECT_EQ(0u, log.find(start)) << log;
    EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_NE(std::string::npos, log.find("w...\" is not used")) << log;
    EXPECT_LT(log.size(), 250u) << log;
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
        testing::internal::CaptureStderr();
        const bool read = catalog.Read(mo.data(), mo.size());
        // Our own translations keep the conversions of their English texts.
        EXPECT_EQ("", testing::internal::GetCapturedStderr()) << path;
        ASSERT_TRUE(read) << path;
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
