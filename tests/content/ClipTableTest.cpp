/*
 * Pins the contents of the clip table, whose rows are looked up by position, so that a moved row,
 * a wrong file or a changed number fails a check. One test walks the whole table and splits it
 * into reserved and filled rows, the next rebuilds the numbered file names from a pattern, and the
 * other two hold chosen rows and ClipId names to literal values. The tests only read the table and
 * share no other state, so they can run in any order. Apart from the null checks, a failure does
 * not end its test, so one run can list several wrong rows.
 */
#include "content/ClipTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A reserved row keeps its place in the numbering: taking one out would move the rows behind it to
// other ids, and both the plain numbers here and the ClipId names would then point at the wrong
// pictures.
TEST(ClipTable, ReservedRowsAreEmptyAndStayInPlace)
{
    const int reserved[] = {5, 68, 79, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 111, 112};
    int count = 0;
    for (int id = 0; id < kClipCount; ++id) {
        const ClipDef& def = kClipTable[id];
        // The null checks are ASSERTs because strncmp further down must not be given a null
        // pointer; an unused text is therefore an empty string, never null.
        ASSERT_NE(def.file, nullptr) << id;
        ASSERT_NE(def.maskFile, nullptr) << id;
        ASSERT_NE(def.script, nullptr) << id;
        // Every row of this game uses alignY 0 and no per-frame anchor texts.
        EXPECT_EQ(def.alignY, 0) << id;
        EXPECT_STREQ(def.anchorsText, "") << id;
        EXPECT_STREQ(def.anchorsText2, "") << id;
        if (IsReservedClip(def)) {
            ++count;
            EXPECT_STREQ(def.maskFile, "") << id;
            EXPECT_FALSE(ClipPreloads(def)) << id;
        } else {
            // Compares just the first eight characters, which is the length of the folder prefix;
            // a prefix of another length needs another count here.
            EXPECT_EQ(std::strncmp(def.file, "../_800/", 8), 0) << id;
            // The frame count is a divisor when the width of one frame is worked out from the
            // picture's width, as ControlRect does in the window panel test, so a filled row needs
            // at least 1.
            EXPECT_GE(def.frames, 1) << id;
            EXPECT_GT(def.period, 0) << id;
        }
    }
    // Works together with the list: the walk finds exactly 16 reserved rows and the 16 different
    // listed ids must all be among them, so a reserved row outside the list cannot go unnoticed.
    // Reserving or filling a row means changing both the list and this number.
    EXPECT_EQ(count, 16);
    for (int id : reserved)
        EXPECT_TRUE(IsReservedClip(kClipTable[id])) << id;
}

TEST(ClipTable, RangesAreExpandedWithTheNumberRunningWithTheId)
{
    // File numbers here start at 1 while i starts at 0: row 8 holds b1.jpg and row 59, the last of
    // the run, holds b52.jpg.
    for (int i = 0; i < 52; ++i) {
        const std::string expected = "../_800/Interface/MainWindow/b" + std::to_string(i + 1) + ".jpg";
        EXPECT_EQ(expected, kClipTable[8 + i].file);
    }
    // A run of seven rows whose file names differ only in the digit between stem and ext.
    struct Family {
        int first;
        const char* stem;
        const char* ext;
        int frames;
    };
    // The first ids lie seven apart, so the runs follow each other without a gap from row 153 to
    // row 208. Inserting a row in one run would shift all the later ones.
    const Family families[] = {
        {153, "../_800/Game/Born", ".tga", 10},      {160, "../_800/Game/DropLanding", ".tga", 6},
        {167, "../_800/Game/DropGround", ".jpg", 7}, {174, "../_800/Game/DropNone", ".tga", 1},
        {181, "../_800/Game/DropUnder", ".tga", 1},  {188, "../_800/Game/ActivedOK", ".tga", 5},
        {195, "../_800/Game/ActiveBad", ".tga", 5},  {202, "../_800/Game/DropTargetBorn", ".tga", 8},
    };
    for (const Family& f : families) {
        // The digit runs from 0 to 6 here, unlike the landscapes: for the run starting at 167, c =
        // 3 gives row 170 and DropGround3.jpg.
        for (int c = 0; c < 7; ++c) {
            const ClipDef& def = kClipTable[f.first + c];
            EXPECT_EQ(std::string(f.stem) + std::to_string(c) + f.ext, def.file);
            EXPECT_EQ(def.frames, f.frames) << f.first + c;
        }
    }
    // The loop above looks at file and frames only, so a mask name is sampled separately: row 170
    // is 167 + 3, and its mask has to carry the same 3 as its picture.
    EXPECT_STREQ(kClipTable[170].maskFile, "../_800/Game/DropGround3.gif");
    EXPECT_STREQ(kClipTable[121].file, "../_800/Interface/Map/rain3.jpg");
    EXPECT_STREQ(kClipTable[121].maskFile, "../_800/Interface/Map/rain3.gif");
    EXPECT_STREQ(kClipTable[152].file, "../_800/Game/Cloud6.tga");
    EXPECT_EQ(kClipTable[152].y, 53);
}

TEST(ClipTable, SpotRows)
{
    const ClipDef& font = kClipTable[0];
    EXPECT_STREQ(font.maskFile, "../_800/Game/fontSmallMask.gif");
    EXPECT_EQ(font.load, kClipPreload);

    // The intro's drop: 24 frames with its long script.
    const ClipDef& drop = kClipTable[7];
    EXPECT_EQ(drop.frames, 24);
    EXPECT_EQ(drop.x, 195);
    EXPECT_EQ(drop.y, 207);
    // The script is compared as exact text. The two literals are joined by the compiler, so the
    // comma ending the first one is part of the script.
    EXPECT_STREQ(drop.script, "0,1,2,3,4,5,6,7,8,9,10,s10,11,12,11,15,g13,11,12,13,14,13,12,11,"
                              "16,15,16,11,17,18,19,20,21,22,23,i");

    // Row 3 is not preloaded but shares its file with the preloaded row 74.
    EXPECT_EQ(kClipTable[3].load, kClipOnDemand);
    // EXPECT_STREQ compares the characters, so the two rows may hold separate copies of the name;
    // EXPECT_EQ on the pointers would compare addresses.
    EXPECT_STREQ(kClipTable[3].file, kClipTable[74].file);
    EXPECT_EQ(kClipTable[74].z, -1201);

    // The frame picture at the lower right sits at x 597 although its name says 598.
    EXPECT_EQ(kClipTable[66].x, 597);
    EXPECT_EQ(kClipTable[66].y, 318);

    // The rainbow arc is the one row that keeps its alpha values.
    const ClipDef& rain = kClipTable[146];
    EXPECT_EQ(rain.load, kClipPreloadAlpha);
    EXPECT_TRUE(ClipKeepsAlpha(rain));
    EXPECT_EQ(rain.x, -2);
    EXPECT_EQ(rain.y, -3);
    EXPECT_EQ(rain.z, -8);
    // Counting over the whole table shows that row 146 is alone: it was just found to keep its
    // alpha, so a total of 1 leaves no room for another row.
    int keepsAlpha = 0;
    for (int id = 0; id < kClipCount; ++id)
        keepsAlpha += ClipKeepsAlpha(kClipTable[id]) ? 1 : 0;
    EXPECT_EQ(keepsAlpha, 1);

    // Same file, different scripts.
    EXPECT_STREQ(kClipTable[129].file, kClipTable[130].file);
    EXPECT_STREQ(kClipTable[129].script, "2,1,0,s0");
    EXPECT_STREQ(kClipTable[130].script, "0,1,2,i,s2");

    EXPECT_EQ(kClipTable[126].period, 500);
    EXPECT_STREQ(kClipTable[126].script, "0,1,s1");
    EXPECT_EQ(kClipTable[131].period, 100);
    EXPECT_EQ(kClipTable[141].frames, 84);
    EXPECT_EQ(kClipTable[145].period, 120);
    EXPECT_EQ(kClipTable[202].alignX, 5);
    EXPECT_EQ(kClipTable[209].z, -2303);
    EXPECT_EQ(kClipTable[215].z, -5000);

    // Only row 0 of the first 15 rows (those processed at start-up) is preloaded.
    for (int id = 1; id < 15; ++id)
        EXPECT_FALSE(ClipPreloads(kClipTable[id])) << id;
    EXPECT_TRUE(ClipPreloads(kClipTable[0]));
}

// The names of ClipId point at their pictures: the first and last rows of
// every run, and the rows the art tool claims only by name.
TEST(ClipTable, NamedRowsHoldTheirPictures)
{
    // File names do not identify a row: both spare OK ids share btnOk.jpg, and the Yes and No
    // pictures serve the message window and the players page alike. The check therefore goes from
    // id to file, not the other way.
    const struct {
        ClipId id;
        const char* file;
    } rows[] = {
        {kClipIntroTitle, "../_800/Interface/Intro/vantorlogo_intro.jpg"},
        {kClipIntroTextFull, "../_800/Interface/Intro/IntroTextFull.jpg"},
        {kClipLandscapeFirst, "../_800/Interface/MainWindow/b1.jpg"},
        {kClipLandscapeLast, "../_800/Interface/MainWindow/b52.jpg"},
        {kClipSmallEmblem, "../_800/Interface/vantorlogo_small.tga"},
        {kClipFrameFirst, "../_800/Interface/MainWindow/bg_0_0.jpg"},
        {kClipFrameLast, "../_800/Interface/MainWindow/bg_598_318.jpg"},
        {kClipButtonMoreGames, "../_800/Interface/MainWindow/buttons/more_games.jpg"},
        {kClipSpareOkFirst, "../_800/Interface/btnOk.jpg"},
        {kClipSpareOkLast, "../_800/Interface/btnOk.jpg"},
        {kClipGameLogo, "../_800/Game/logo1.jpg"},
        {kClipSpareCheckBox, "../_800/Interface/Options/chckbox.jpg"},
        {kClipOptionsMusicFill, "../_800/Interface/Options/slider_fon.jpg"},
        {kClipOptionsSoundFill, "../_800/Interface/Options/slider_fon.jpg"},
        {kClipMessageHeaderQuit, "../_800/Interface/Message/HeaderQuit.jpg"},
        {kClipMessageYesQuit, "../_800/Interface/Yes.jpg"},
        {kClipMessageNoQuit, "../_800/Interface/No.jpg"},
        {kClipCloudFirst, "../_800/Game/Cloud1.tga"},
        {kClipCloudLast, "../_800/Game/Cloud6.tga"},
        {kClipDropBorn, "../_800/Game/Born0.tga"},
        {kClipDropLast, "../_800/Game/ActiveBad6.tga"},
        {kClipTargetMarkerFirst, "../_800/Game/DropTargetBorn0.tga"},
        {kClipTargetMarkerLast, "../_800/Game/DropTargetBorn6.tga"},
        {kClipFocusRing, "../_800/Interface/FocusRing.tga"},
        {kClipOptionsLanguage, "../_800/Interface/Options/language.jpg"},
        {kClipOptionsScaling, "../_800/Interface/Options/scaling.jpg"},
        {kClipMapStationTip, "../_800/Interface/Map/stationTip.tga"},
        {kClipColumnWarning, "../_800/Game/ColumnWarning.tga"},
        {kClipPlayersBackground, "../_800/Interface/Players/PlayersBG.jpg"},
        {kClipPlayersBack, "../_800/Interface/Players/btnBack.jpg"},
        {kClipPlayersYes, "../_800/Interface/Yes.jpg"},
        {kClipPlayersNo, "../_800/Interface/No.jpg"},
        {kClipButtonPlayers, "../_800/Interface/MainWindow/buttons/players.jpg"},
        {kClipNewBest, "../_800/Interface/MainWindow/NewBest.jpg"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(r.file, kClipTable[r.id].file) << r.id;
    // The total is written out on purpose as a literal, so adding or removing a row has to be
    // confirmed here.
    EXPECT_EQ(kClipCount, 234);

    const ClipTableView view = GameClipTable();
    // Compares addresses, not contents: the view has to refer to the table itself, and a copy with
    // equal rows would fail.
    EXPECT_EQ(view.rows, kClipTable);
    EXPECT_EQ(view.count, kClipCount);
    EXPECT_EQ(view.focusRingRow, kClipFocusRing);
}
