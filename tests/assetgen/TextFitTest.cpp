// Every text of every picture with words, in every language, against the room
// the art tool gave it: the tool logs how it set each text (../_800.fitlog
// beside the data tree), and here each language of po/ must have every
// picture English has, with no text wider or taller than its room and none
// smaller than its readable minimum. Labels of one row of controls (the side
// buttons, a dialog's buttons, the options' lines, the map's legend) share
// one size in each language: the largest at which all of them fit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// No text of the 800 x 600 picture is set smaller than this, in pixels.
constexpr double kSmallestText = 9;

struct Row {
    std::string language, picture, group, text;
    double size = 0, minSize = 0, width = 0, maxWidth = 0, height = 0, maxHeight = 0, ownSize = 0;
};

std::vector<Row> ReadFitLog(const std::string& path)
{
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Row r;
        std::string lines;
        fields >> r.language >> r.picture >> r.size >> r.minSize >> r.width >> r.maxWidth >> r.height >>
            r.maxHeight >> lines >> r.group >> r.ownSize;
        std::getline(fields >> std::ws, r.text);
        rows.push_back(r);
    }
    return rows;
}

// The picture's path without its language folder.
std::string EnglishPath(const Row& r)
{
    return r.language == "en" ? r.picture : r.picture.substr(r.language.size() + 1);
}

std::set<std::string> CatalogLanguages()
{
    std::set<std::string> codes;
    const char* source = std::getenv("RAINTREE_SOURCE_DIR");
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(source ? source : "..") + "/po", ec))
        if (entry.path().extension() == ".po")
            codes.insert(entry.path().stem().string());
    return codes;
}

TEST(TextFit, EveryTextFitsItsRoomInEveryLanguage)
{
    const std::vector<Row> rows = ReadFitLog("../_800.fitlog");
    ASSERT_FALSE(rows.empty()) << "no fit log beside the data tree";
    std::map<std::string, std::set<std::string>> pictures;  // language -> English paths
    for (const Row& r : rows) {
        pictures[r.language].insert(EnglishPath(r));
        SCOPED_TRACE(r.language + " " + r.picture + ": \"" + r.text + "\"");
        // Half a pixel of slack: widths are measured, the rooms are layout numbers.
        EXPECT_LE(r.width, r.maxWidth + 0.5) << "wider than its room at " << r.size << " px";
        if (r.maxHeight > 0) {
            EXPECT_LE(r.height, r.maxHeight + 0.5) << "taller than its room at " << r.size << " px";
        }
        EXPECT_GE(r.size, r.minSize) << "smaller than can be read";
        EXPECT_GE(r.minSize, kSmallestText) << "allowed to shrink below " << kSmallestText << " px";
        EXPECT_GE(r.size, kSmallestText) << "smaller than " << kSmallestText << " px";
    }
    ASSERT_FALSE(pictures["en"].empty());
    for (const std::string& code : CatalogLanguages()) {
        SCOPED_TRACE(code);
        EXPECT_EQ(pictures[code], pictures["en"]) << "pictures with words missing in this language";
    }
}

// Each group's labels, per language, are set at one size, and that size is
// the smallest of the sizes they would have on their own: no larger size
// fits them all, and none is given away.
TEST(TextFit, LabelsOfOneGroupShareTheLargestSizeThatFitsThemAll)
{
    const std::vector<Row> rows = ReadFitLog("../_800.fitlog");
    ASSERT_FALSE(rows.empty()) << "no fit log beside the data tree";
    std::map<std::string, std::vector<Row>> groups;  // language + group -> its labels
    std::set<std::string> englishGroups;
    for (const Row& r : rows) {
        if (r.group == "-")
            continue;
        groups[r.language + " " + r.group].push_back(r);
        if (r.language == "en")
            englishGroups.insert(r.group);
    }
    // The rows of controls the game shows, each with more than one label.
    for (const char* expected : {"side-buttons", "dialog-buttons", "options-lines", "map-legend"})
        EXPECT_EQ(englishGroups.count(expected), 1u) << "no group " << expected << " in the fit log";
    for (const auto& [name, labels] : groups) {
        SCOPED_TRACE(name);
        EXPECT_GE(labels.size(), 2u) << "a group of one label";
        double smallestOwn = labels.front().ownSize;
        for (const Row& r : labels)
            smallestOwn = std::min(smallestOwn, r.ownSize);
        for (const Row& r : labels) {
            EXPECT_EQ(r.size, labels.front().size) << "\"" << r.text << "\" is set at another size";
            EXPECT_NEAR(r.size, std::max(smallestOwn, r.minSize), 0.01)
                << "\"" << r.text << "\": not the largest size at which the whole group fits";
        }
    }
}

}  // namespace
