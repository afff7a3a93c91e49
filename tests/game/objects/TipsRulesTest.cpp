/*
 * Exercises the rules that decide whether a tip may appear: count limits, spacing, priority, level
 * parity, the player's switch and demo mode. Tips run without a window, and tests read the outcome
 * from the display list, the per-tip records and the recorded sounds. Time passes only through
 * Tick, in milliseconds, so limits can be hit to the millisecond. The last tests write the counts
 * and clock to a save file and read them back, including one with values left out.
 */
#include "game/objects/Tips.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "game/RunningGame.h"
#include "game/objects/ObjectSettings.h"
#include "content/SoundTable.h"
#include "ServiceDoubles.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

// The rules of the tip table, without a window: Tips(nullptr) keeps the
// counts and the displays but draws nothing.
namespace {

// Only the demo flag matters here; tests flip it while the tips object keeps its pointer to this
// game.
class FakeGame : public RunningGame {
public:
    Tips* GetTips() override { return nullptr; }
    bool IsDemo() const override { return demo; }
    bool demo = false;
};

class TipsRules : public testing::Test {
protected:
    void SetUp() override
    {
        tips.NewLevel(0);
        // Tips of priority 1 wait until no tip of a smaller nonzero priority
        // is unseen; in this table that never holds any back.
        tips.Tick(200000);
    }
    // Looks at the bubbles on screen, not at the counts, so a refused request leaves this false.
    bool Showing(int id) const
    {
        for (const Tips::Display& d : tips.Displays())
            if (d.id == id)
                return true;
        return false;
    }
    void Show(int id, bool force = false) { tips.Show(id, 100, 100, nullptr, force); }
    // Lets every bubble end.
    void Dismiss() { tips.HideAll(); }

    // Declared before tips, which takes its address, so the game is built first and destroyed
    // last.
    FakeGame game;
    Tips tips{nullptr, &game};
    testkit::RecordingSound sounds;
};

}  // namespace

TEST_F(TipsRules, ShowingATipCountsItAndPlaysTheTipSound)
{
    Show(3);
    ASSERT_TRUE(Showing(3));
    EXPECT_EQ(1, sounds.Count(kSoundTips));
    const TipRecord* t = tips.Tip(3);
    EXPECT_EQ(1, t->shownInLevel);
    EXPECT_EQ(1, t->shownInGame);
    EXPECT_TRUE(t->showing);
    EXPECT_EQ(tips.Time(), t->lastShown);
    EXPECT_EQ(tips.Time(), tips.LastTipTime());
    EXPECT_TRUE(tips.Hide(3));
    EXPECT_FALSE(tips.Tip(3)->showing);
    // The bubble is already gone, so a second Hide has nothing to end and says so.
    EXPECT_FALSE(tips.Hide(3));
}

TEST_F(TipsRules, TableHoldsTheTexts)
{
    EXPECT_STREQ("        SPACE - pause game.", tips.Tip(13)->text);
    EXPECT_STREQ("        F1 - Help window.", tips.Tip(14)->text);
    EXPECT_STREQ("This drop cannot go to the tree now: its colour does not fit.", tips.Tip(12)->text);
    EXPECT_EQ(nullptr, tips.Tip(0)->text);
    // Ids on either side of the table give null, and forcing does not help them. Tip 0 above
    // differs: its record exists but has no text.
    EXPECT_EQ(nullptr, tips.Tip(19));
    EXPECT_EQ(nullptr, tips.Tip(-1));
    EXPECT_FALSE(tips.CanShow(19, true));
}

TEST_F(TipsRules, SwitchedOffOrDemonstrationShowsNothingEvenForced)
{
    EXPECT_TRUE(tips.Shown()) << "on until the player switches them off";
    tips.SetShown(false);
    Show(11, true);
    Show(4, true);
    EXPECT_TRUE(tips.Displays().empty());
    EXPECT_EQ(0, sounds.Count(kSoundTips));

    tips.SetShown(true);
    game.demo = true;
    Show(11, true);
    EXPECT_TRUE(tips.Displays().empty());
    game.demo = false;
    // The same call that was refused twice now succeeds, which shows that the switch and the demo
    // flag were what blocked it.
    Show(11, true);
    EXPECT_TRUE(Showing(11));
}

TEST_F(TipsRules, PriorityZeroAndForcedSkipLimitsSpacingAndTheOneBubbleRule)
{
    Show(2);
    ASSERT_TRUE(Showing(2));
    // Another tip right away is refused by the 17-second spacing and the bubble on screen...
    Show(4);
    EXPECT_FALSE(Showing(4));
    // ...but not a priority-0 tip, nor a forced one.
    Show(11);
    EXPECT_TRUE(Showing(11));
    Show(4, true);
    EXPECT_TRUE(Showing(4));
    // Tips 2, 11 and 4 are up together. The repeated request for 11 below keeps this at three but
    // still raises its count to 2.
    EXPECT_EQ(3u, tips.Displays().size());
    // A request for a tip whose bubble is up replaces it.
    Show(11);
    EXPECT_EQ(3u, tips.Displays().size());
    EXPECT_EQ(2, tips.Tip(11)->shownInLevel);
}

TEST_F(TipsRules, ParityHoldsEvenForForcedTips)
{
    // Tip 0 is only allowed on odd level indexes.
    EXPECT_FALSE(tips.CanShow(0, true));
    // SetUp chose level index 0, which is even; index 1 is the first that tip 0 accepts.
    tips.NewLevel(1);
    EXPECT_TRUE(tips.CanShow(0, true));
}

TEST_F(TipsRules, TipThreeOncePerLevelTwicePerGame)
{
    Show(3);
    ASSERT_TRUE(Showing(3));
    Dismiss();
    // 200 seconds exceed both the 17-second and the 100-second spacing, so only the level count
    // can refuse the next request.
    tips.Tick(200000);
    Show(3);
    EXPECT_FALSE(Showing(3)) << "maxPerLevel 1";

    // A new level clears the level count and the last-shown times, so the tip may appear at once
    // without a tick. The game count carries on and reaches 2 here.
    tips.NewLevel(1);
    Show(3);
    ASSERT_TRUE(Showing(3));
    Dismiss();

    tips.NewLevel(2);
    tips.Tick(200000);
    Show(3);
    EXPECT_FALSE(Showing(3)) << "maxPerGame 2";

    tips.Clear();
    Show(3);
    EXPECT_TRUE(Showing(3)) << "a new game starts the counts again";
}

TEST_F(TipsRules, AnyTipSpacingIsSeventeenSeconds)
{
    // Uses two different tips and dismisses the first, so neither the same-tip spacing nor the
    // one-bubble rule can interfere.
    Show(9);
    ASSERT_TRUE(Showing(9));
    Dismiss();
    tips.Tick(16000);
    EXPECT_FALSE(tips.CanShow(10, false));
    tips.Tick(999);
    EXPECT_FALSE(tips.CanShow(10, false));
    // 16000 + 999 + 1 = 17000 ms: the limit itself is already enough, while 16999 was not.
    tips.Tick(1);
    EXPECT_TRUE(tips.CanShow(10, false));
}

TEST_F(TipsRules, NewLevelRestartsTheSameTipSpacing)
{
    Show(2);
    Dismiss();
    // Twenty seconds satisfy the 17-second rule between tips, leaving only the longer wait for the
    // same tip.
    tips.Tick(20000);
    // Shown once of two per level, but 100 s have not passed.
    EXPECT_FALSE(tips.CanShow(2, false));
    tips.NewLevel(1);
    EXPECT_EQ(Tips::kNever, tips.Tip(2)->lastShown);
    EXPECT_EQ(Tips::kNever, tips.LastTipTime());
    EXPECT_TRUE(tips.CanShow(2, false));
}

TEST_F(TipsRules, BubblesAgeThenFadeAndEnd)
{
    Show(5);
    ASSERT_EQ(1u, tips.Displays().size());
    // The bubble stays solid for 6999 ms; the tick that reaches 7000 starts the fade at 1.
    tips.Tick(6999);
    EXPECT_EQ(0, tips.Displays()[0].fade);
    tips.Tick(1);
    EXPECT_EQ(1, tips.Displays()[0].fade);
    // 85 fading ticks of 3 take the fade past 254.
    for (int i = 0; i < 84; ++i)
        tips.Tick(20);
    ASSERT_EQ(1u, tips.Displays().size());
    // 1 + 84 × 3 = 253, still on screen. The next step gives 256, which ends the bubble and clears
    // the record's showing flag.
    EXPECT_EQ(253, tips.Displays()[0].fade);
    tips.Tick(20);
    EXPECT_TRUE(tips.Displays().empty());
    EXPECT_FALSE(tips.Tip(5)->showing);
}

TEST_F(TipsRules, SaveAndLoadKeepCountsAndClock)
{
    const std::string path = "/tmp/raintree-tips-test.sav";
    Show(3);
    tips.Tick(1500);
    // Resets tip 3's level count and last-shown time but keeps its game count, so its saved entry
    // mixes kept and reset values.
    tips.NewLevel(0);
    Show(11);
    // Moves the clock past the moment tip 11 appeared, so the saved time and last-tip time differ
    // and a mix-up would show.
    tips.Tick(20);
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    tips.Save(writer, "Game.");
    const auto& e = writer.Entries();
    ASSERT_EQ(3u + Tips::kTipCount, e.size());
    EXPECT_EQ("Game.Tips.Time", e[0].first);
    EXPECT_EQ("Game.Tips.TimeLastTip", e[1].first);
    EXPECT_EQ("Game.Tips.CurrLevel", e[2].first);
    // Three general values come first, so the entry of tip id sits at index 3 + id. Its numbers
    // are the game count, the level count and the last-shown time.
    EXPECT_EQ("Game.Tips.TipsNumber3", e[6].first);
    EXPECT_EQ("1 0 -9999999", e[6].second);
    ASSERT_TRUE(writer.Commit());

    Tips loaded(nullptr);
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(loaded.Load(reader, "Game."));
    std::remove(path.c_str());
    EXPECT_EQ(tips.Time(), loaded.Time());
    EXPECT_EQ(tips.LastTipTime(), loaded.LastTipTime());
    for (int id = 0; id < Tips::kTipCount; ++id) {
        EXPECT_EQ(tips.Tip(id)->shownInGame, loaded.Tip(id)->shownInGame) << id;
        EXPECT_EQ(tips.Tip(id)->shownInLevel, loaded.Tip(id)->shownInLevel) << id;
        EXPECT_EQ(tips.Tip(id)->lastShown, loaded.Tip(id)->lastShown) << id;
        // Bubbles are not restored: tip 11 was on screen when saved, yet no loaded record counts
        // as showing.
        EXPECT_FALSE(loaded.Tip(id)->showing);
    }
    // A nonzero value here proves that level counts really travel through the file; zeros alone
    // would match in a fresh object too.
    EXPECT_EQ(1, loaded.Tip(11)->shownInLevel);
}

TEST_F(TipsRules, LoadWithMissingOrShortValuesUsesDefaults)
{
    const std::string path = "/tmp/raintree-tips-short.sav";
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    // One number instead of three: it fills the game count, and the other two fall back to 0 and
    // kNever.
    writer.Put("Game.Tips.", "TipsNumber2", "4");
    ASSERT_TRUE(writer.Commit());
    Show(5);  // counts that the load replaces
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(tips.Load(reader, "Game."));
    EXPECT_TRUE(reader.IsOk()) << "the tips' values are optional";
    std::remove(path.c_str());
    EXPECT_EQ(4, tips.Tip(2)->shownInGame);
    EXPECT_EQ(0, tips.Tip(2)->shownInLevel);
    EXPECT_EQ(Tips::kNever, tips.Tip(2)->lastShown);
    // Tip 5 has no entry in the file, so its count of 1 must drop to the default rather than
    // survive the load.
    EXPECT_EQ(0, tips.Tip(5)->shownInGame);
}
