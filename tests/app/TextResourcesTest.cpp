// The text resources read at start-up, from loose files beside the run
// folder (no pack is open).
#include "app/TextResources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TestKit.h"
#include "platform/BuildSettings.h"
#include "platform/Translate.h"
#include "resources/LPackFile.h"
#include "windows/Globals.h"

namespace fs = std::filesystem;

namespace {

// base/run is the working folder, base/_800 the loose data.
class TextResourcesTest : public testing::Test {
protected:
    // LoadVersion writes into Globals, so each test starts from default settings and its own run
    // folder.
    void SetUp() override
    {
        folder_ = std::make_unique<testkit::RunFolder>("text");
        Globals = GlobalSettings();
        ASSERT_FALSE(LPackFile::IsOpen()) << "these tests read loose files";
    }
    void TearDown() override
    {
        folder_.reset();
        Globals = GlobalSettings();
    }
    // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, so the file
    // is flushed and closed when the statement ends, before a loader reads it. It does not create
    // folders: the parent of name must exist.
    void WriteData(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_->DataFile(name), std::ios::binary) << bytes;
    }

    std::unique_ptr<testkit::RunFolder> folder_;
};

TEST_F(TextResourcesTest, VersionTextIsKeptByteForByte)
{
    // No ver.txt exists yet: the load fails and the version is still the default.
    EXPECT_FALSE(LoadVersion());
    EXPECT_EQ("1.0", Globals.Version);

    WriteData("ver.txt", "1.1\n");
    EXPECT_TRUE(LoadVersion());
    EXPECT_EQ("1.1\n", Globals.Version);
    // The explicit length 10 counts the zero byte and the tail; without it the string would stop
    // at the zero, after 5 bytes.
    WriteData("ver.txt", std::string("2.0\r\n\0tail", 10));
    EXPECT_TRUE(LoadVersion());
    EXPECT_EQ(std::string("2.0\r\n\0tail", 10), Globals.Version);
}

TEST_F(TextResourcesTest, MissingVersionFileIsLogged)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadVersion());
    EXPECT_EQ("Error load from file [../_800/ver.txt]\n", testing::internal::GetCapturedStderr());
}

TEST_F(TextResourcesTest, LinksFileGivesTheFifthLinesAddress)
{
    // The old value shows that a failed load overwrites its argument with the default address
    // instead of leaving it alone.
    std::string url = "leftover";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadLinks(url));
    EXPECT_EQ("Error load from file [../_800/links.txt]\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(kDefaultSiteUrl, url);

    // Blank lines do not count: the fifth address stands on the sixth line of the file. It ends at
    // the space, so " x" is dropped.
    WriteData("links.txt", "https://1/\nhttps://2/\n\nhttps://3/\nhttps://4/\nhttps://five/ x\nhttps://6/\n");
    EXPECT_TRUE(LoadLinks(url));
    EXPECT_EQ("https://five/", url);

    // Only four lines have text here. The load still returns true, and the default replaces the
    // address left in url by the previous call.
    WriteData("links.txt", "https://1/\n\n\nhttps://2/\nhttps://3/\nhttps://4/\n\n");
    EXPECT_TRUE(LoadLinks(url));
    EXPECT_EQ(kDefaultSiteUrl, url) << "fewer than five non-blank lines";
}

}  // namespace

// The language: a catalog the build compiled, read from the loose folder;
// a missing or damaged one leaves the texts English.
TEST_F(TextResourcesTest, LoadLanguageInstallsTheCatalogOrEnglish)
{
    const char* binary = std::getenv("RAINTREE_BINARY_DIR");
    ASSERT_NE(nullptr, binary);
    std::ifstream built(std::string(binary) + "/_800/locale/de.mo", std::ios::binary);
    ASSERT_TRUE(built.good()) << "the build compiles po/de.po";
    const std::string de((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
    // The output stream cannot create the locale folder, so it has to be there before the two
    // catalogs are written.
    fs::create_directories(fs::path(folder_->DataFile("locale/de.mo")).parent_path());
    WriteData("locale/de.mo", de);
    WriteData("locale/pl.mo", de.substr(0, de.size() / 2));

    EXPECT_TRUE(LoadLanguage("de"));
    EXPECT_STREQ("Beenden", Tr("Quit"));
    EXPECT_EQ("de", CurrentCatalog().Language());

    // German is still installed at this point, so reading "Quit" after the failed load proves that
    // a damaged catalog removes the previous one too.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadLanguage("pl"));  // cut in half
    EXPECT_STREQ("Quit", Tr("Quit"));
    EXPECT_FALSE(LoadLanguage("fr"));  // not there
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("Damaged catalog [../_800/locale/pl.mo]")) << log;
    EXPECT_NE(std::string::npos, log.find("Error load from file [../_800/locale/fr.mo]")) << log;
    EXPECT_TRUE(CurrentCatalog().Empty());

    // German goes in again so that "en" has a catalog to remove. English loads successfully
    // although this test writes no catalog for it, and leaves the current one empty.
    EXPECT_TRUE(LoadLanguage("de"));
    EXPECT_TRUE(LoadLanguage("en"));
    EXPECT_STREQ("Quit", Tr("Quit"));
    EXPECT_TRUE(CurrentCatalog().Empty());
}
