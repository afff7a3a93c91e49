/*
 * Checks the grid of drops as a whole: where new drops land, which may be picked, how strikes,
 * sinking and levelling reshape the columns, and how the field is saved and loaded. Row 0 is at
 * the top and row 9 at the bottom, so a taller column has a smaller top row. Tests build columns
 * from resting drops, start an action and then tick until the field is quiet. A fake game supplies
 * the ends the tree accepts and records its hints. Grid changes often come at once while the
 * pictures are still moving, so cells and positions are checked at different moments.
 */
#include "game/GameField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "content/ClipId.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameDrop.h"
#include "game/model/TipId.h"
#include "game/objects/Tips.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/Random.h"

using fieldtest::FakeGame;
using fieldtest::Step;
using fieldtest::Window;

namespace {

// Holds a field of ten columns with helpers to fill it, measure it and wait for it. Tests that
// need another width call Init again, which also empties the grid.
class GameFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seeded before anything is drawn, so each test starts from the same random sequence.
        SeedRandom(7);
        field.Init(&game, 10);
    }

    // Stacks drops of the given kinds in column c, the last one at the bottom.
    void Stack(int c, const std::vector<int>& kinds)
    {
        // Three kinds start at row 7 and end at row 9. The row comes from the number of kinds
        // alone, so the column has to be empty when this is called.
        int r = GameField::kRows - static_cast<int>(kinds.size());
        for (int kind : kinds) {
            // The drop takes over the field's animated setting, so a test that wants still drops
            // must call SetAnimated before it stacks them.
            std::unique_ptr<GameDrop> d(new GameDrop(Window(), field.IsAnimated(), &game));
            d->Place(field.OriginX() + GameField::kCellW * c, GameField::kTop + GameField::kCellH * r, kind,
                     false);
            // The grid takes over the drop here. A failed check leaves only this helper, not the
            // test that called it.
            ASSERT_TRUE(field.Put(c, r, std::move(d)));
            ++r;
        }
    }

    void Height(int c, int h, int kind = 0) { Stack(c, std::vector<int>(static_cast<size_t>(h), kind)); }

    // An empty column has its top row at 10, which makes the count 0.
    int Count(int c) const { return GameField::kRows - field.TopRow(c); }

    // Ticks until the field is quiet (nothing falling, striking, sinking or
    // moving) or the tick budget is spent; returns the ticks used.
    int Settle(int budget, int ms = 20)
    {
        // The step comes before the check, so the result is at least 1. A field that never settles
        // gives budget + 1, which callers catch by comparing with their limit.
        for (int i = 1; i <= budget; ++i) {
            Step(field, ms);
            if (Quiet())
                return i;
        }
        return budget + 1;
    }

    bool Quiet()
    {
        // The field's own flags are asked first, then each cell. The state has to be checked along
        // with the movement: a drop waiting out its delay does not move yet, but it is not resting
        // either.
        if (field.AnyFalling() || !field.StrikeDone() || !field.SettleDone())
            return false;
        for (int c = 0; c < field.Columns(); ++c)
            for (int r = 0; r < GameField::kRows; ++r)
                if (GameDrop* d = field.At(c, r))
                    if (d->State() != GameDrop::RESTING || d->IsMoving())
                        return false;
        return true;
    }

    // Declared before the field and so destroyed after it, since the field and its drops hold
    // pointers to the game.
    FakeGame game;
    GameField field{Window()};
};

TEST_F(GameFieldTest, DropsRainIntoTheFieldAndComeToRest)
{
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(field.AddDrop(100, 1, -1));
    EXPECT_TRUE(field.AnyFalling());
    // Drops still in the air already belong to their cells and are counted.
    EXPECT_EQ(field.CountDrops(), 25);

    EXPECT_LE(Settle(400), 400);
    // With minGap 1 the drops go to the emptiest columns: 25 drops in 10
    // columns make heights 2 and 3 only.
    for (int c = 0; c < 10; ++c) {
        EXPECT_GE(Count(c), 2);
        EXPECT_LE(Count(c), 3);
        for (int r = field.TopRow(c); r < GameField::kRows; ++r) {
            int x = 0;
            int y = 0;
            field.At(c, r)->Position(x, y);
            EXPECT_EQ(x, field.OriginX() + 45 * c);
            EXPECT_EQ(y, 210 + 35 * r);
        }
    }
    EXPECT_FALSE(field.NeedsLevelling());
}

TEST_F(GameFieldTest, GeometryFollowsTheColumnCount)
{
    struct Case {
        int columns;
        int originX;
    } cases[] = {{10, 60}, {11, 37}};
    // Both origins fit a field centred on x 285: (570 - 45 * 10) / 2 = 60, and (570 - 45 * 11) / 2
    // = 37 with the half pixel dropped.
    for (const Case& k : cases) {
        field.Init(&game, k.columns);
        EXPECT_EQ(field.OriginX(), k.originX);
        EXPECT_TRUE(field.Contains(k.originX, 210));
        // Ten rows of 35 from 210 end at 560, so 559 is the last y inside; right and bottom edges
        // are exclusive.
        EXPECT_TRUE(field.Contains(k.originX + 45 * k.columns - 1, 559));
        EXPECT_FALSE(field.Contains(k.originX - 1, 300));
        EXPECT_FALSE(field.Contains(k.originX + 45 * k.columns, 300));
        EXPECT_FALSE(field.Contains(k.originX + 10, 209));
        EXPECT_FALSE(field.Contains(k.originX + 10, 560));
        EXPECT_EQ(field.LandingRow(0), 9);
    }
}

TEST_F(GameFieldTest, LandingRowIsAboveTheTopDrop)
{
    Height(0, 3);
    Height(1, 10);
    // Three drops fill rows 7 to 9, which leaves row 6. A full column and a column outside the
    // grid both give -1.
    EXPECT_EQ(field.LandingRow(0), 6);
    EXPECT_EQ(field.LandingRow(1), -1);
    EXPECT_EQ(field.LandingRow(2), 9);
    EXPECT_EQ(field.LandingRow(-1), -1);
    EXPECT_EQ(field.LandingRow(10), -1);
}

// Finds a seed whose first draw picks column `want` of 10.
unsigned SeedForColumn(int want)
{
    // There is no upper limit, so want has to be 0 to 9 or the search never ends. The draw made
    // here has already moved the generator on, so callers must seed again with the result.
    for (unsigned s = 1;; ++s) {
        SeedRandom(s);
        if (RulesRandom().Next() % 10 == want)
            return s;
    }
}

TEST_F(GameFieldTest, FullColumnPassesTheDropToTheNearestColumnWithRoomLeftFirst)
{
    // Every column full except 3 and 5, both one step from column 4.
    for (int c = 0; c < 10; ++c)
        if (c != 3 && c != 5)
            Height(c, 10);
    // Seeded right before the call, so that the first draw inside it is the one that picks the
    // column.
    SeedRandom(SeedForColumn(4));
    ASSERT_TRUE(field.AddDrop(100, 100, 0));  // minGap 100: no preferred columns
    // Columns 3 and 5 are equally near to 4; the left one wins the tie.
    EXPECT_EQ(Count(3), 1);
    EXPECT_EQ(Count(5), 0);

    // From column 9 the nearest with room is 5 (distance 4) before 3 (distance 6).
    SeedRandom(SeedForColumn(9));
    ASSERT_TRUE(field.AddDrop(100, 100, 0));
    EXPECT_EQ(Count(5), 1);
    EXPECT_FALSE(field.IsFull());
}

TEST_F(GameFieldTest, AFullFieldRefusesTheDropAndStaysFullUntilInit)
{
    for (int c = 0; c < 10; ++c)
        Height(c, 10);
    EXPECT_FALSE(field.AddDrop(100, 1, -1));
    EXPECT_TRUE(field.IsFull());
    EXPECT_EQ(field.CountDrops(), 100);
    field.Init(&game, 10);
    EXPECT_FALSE(field.IsFull());
    EXPECT_TRUE(field.IsEmpty());
}

TEST_F(GameFieldTest, ABonusIsNeverBornOnABonus)
{
    // Only column 0 has room, and a bonus lies at its bottom.
    for (int c = 1; c < 10; ++c)
        Height(c, 10);
    Stack(0, {GameDrop::kBonusAddDrops});
    // The colour that replaces the bonus is drawn at random, so several seeds are tried.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        ASSERT_TRUE(field.AddDrop(100, 1, GameDrop::kBonusVertical));
        // The bonus lies in row 9, so the new drop belongs to row 8.
        const int kind = field.At(0, 8)->Kind();
        EXPECT_GE(kind, 0);
        EXPECT_LE(kind, 6);
        GameDrop* born = field.At(0, 8);
        field.Remove(born);  // the caller keeps the drop
        EXPECT_EQ(field.At(0, 8), nullptr);
        EXPECT_EQ(born->MainClip(), nullptr);
        // Remove hands back a bare pointer and has already taken the drop's clips away. Deleting
        // the drop here leaves the cell free for the next seed.
        delete born;
    }
    // On a colour drop the bonus is born as asked.
    std::unique_ptr<GameDrop> colour(new GameDrop(Window(), true, &game));
    colour->Place(field.OriginX(), 210 + 35 * 8, 2, false);
    ASSERT_TRUE(field.Put(0, 8, std::move(colour)));
    ASSERT_TRUE(field.AddDrop(100, 1, GameDrop::kBonusVertical));
    EXPECT_EQ(field.At(0, 7)->Kind(), GameDrop::kBonusVertical);
}

TEST_F(GameFieldTest, NewDropsAndTheDropsBelowCountAsCoveredUntilTheTopLayerIsMarked)
{
    Stack(0, {1, 2});
    // The top drop has kind 1, which lies in the range 1 to 5, so the call returns true as well as
    // setting the covers.
    EXPECT_TRUE(field.MarkTopLayer(1, 5));
    EXPECT_FALSE(field.At(0, 8)->Covered());
    EXPECT_TRUE(field.At(0, 9)->Covered());
    EXPECT_EQ(field.At(0, 8)->PictureBase(), kClipDropResting);
    EXPECT_EQ(field.At(0, 9)->PictureBase(), kClipDropCovered);

    // Kind 2 lies under kind 1: not a top drop.
    EXPECT_FALSE(field.MarkTopLayer(2, 2));
    EXPECT_TRUE(field.MarkTopLayer(RunningGame::kTreeEmpty, RunningGame::kTreeEmpty));
    EXPECT_FALSE(field.MarkTopLayer(RunningGame::kTreeFull, RunningGame::kTreeFull));

    // With the other columns full the new drop can only go to column 0, where row 7 is next.
    for (int c = 1; c < 10; ++c)
        Height(c, 10);
    ASSERT_TRUE(field.AddDrop(100, 1, 3));
    for (int r = 7; r < 10; ++r)
        EXPECT_TRUE(field.At(0, r)->Covered()) << r;
    // The range 0 to 0 does not take kind 3, yet the drop is uncovered: the marks follow the
    // position in the column, not the colour.
    field.MarkTopLayer(0, 0);
    EXPECT_FALSE(field.At(0, 7)->Covered());
}

TEST_F(GameFieldTest, HoverHighlightsByCoverAndColour)
{
    Stack(0, {4, 2});
    Stack(1, {3});
    // Hover judges by the cover marks, so they have to be set before the first call.
    field.MarkTopLayer(4, 4);
    field.Hover(0, 9, 2, 2);  // covered, although the tree takes colour 2
    EXPECT_EQ(field.At(0, 9)->State(), GameDrop::HOVER_BAD);
    field.Hover(0, 8, 3, 5);  // on top, colour not taken
    EXPECT_EQ(field.At(0, 8)->State(), GameDrop::HOVER_BAD);
    field.Hover(1, 9, 3, 5);
    EXPECT_EQ(field.At(1, 9)->State(), GameDrop::HOVER_OK);
    EXPECT_EQ(field.At(1, 9)->PictureBase(), kClipDropActiveOk);
    field.Hover(2, 9, 3, 5);  // empty cell: nothing happens

    // The highlight plays once, then the drop rests and the next hover lights it again.
    int ticks = 0;
    // The limit of 200 ticks keeps a highlight that never ends from hanging the test.
    while (field.At(1, 9)->State() == GameDrop::HOVER_OK && ticks < 200) {
        Step(field, 20);
        ++ticks;
    }
    EXPECT_EQ(field.At(1, 9)->State(), GameDrop::RESTING);
    field.Hover(1, 9, 3, 5);
    EXPECT_EQ(field.At(1, 9)->State(), GameDrop::HOVER_OK);
}

TEST_F(GameFieldTest, ACoveredDropIsNeverPickedAndTheThirdClickGivesAHint)
{
    // Column 0: colour 2 under colour 1. With a movable colour 2 elsewhere the
    // hint may point at it (tip 4); without one it is always tip 11.
    for (bool movableElsewhere : {true, false}) {
        // The second round uses the same field and game, so the drops and tips of the first have
        // to go.
        field.Init(&game, 10);
        game.tips->HideAll();
        Stack(0, {1, 2});
        if (movableElsewhere)
            Stack(6, {2});
        game.lower = 2;  // the tree takes colour 2
        game.upper = 2;
        field.MarkTopLayer(2, 2);
        int badClicks = 0;
        for (int click = 1; click <= 2; ++click) {
            // A click counts only on a highlighted drop, so the hover has to come first.
            field.Hover(0, 9, 2, 2);
            EXPECT_EQ(field.PickDrop(0, 9, badClicks), nullptr);
            EXPECT_EQ(badClicks, click);
            EXPECT_TRUE(game.tips->Displays().empty()) << click;
        }
        // From the third click on, every click shows one of the two tips.
        int pointed = 0;
        // No hover is needed in this loop: without a tick the highlight from above does not run
        // out. The tip is chosen at random, and ten clicks give the pointing tip enough chances to
        // appear at least once.
        for (int click = 3; click <= 12; ++click) {
            EXPECT_EQ(field.PickDrop(0, 9, badClicks), nullptr);
            ASSERT_EQ(game.tips->Displays().size(), 1u) << click;
            const int id = game.tips->Displays().front().id;
            EXPECT_TRUE(id == TipId::kUpperLayer || id == TipId::kCovered) << id;
            if (id == TipId::kUpperLayer)
                ++pointed;
            game.tips->HideAll();
        }
        if (movableElsewhere)
            EXPECT_GT(pointed, 0);
        else
            EXPECT_EQ(pointed, 0);
        EXPECT_EQ(field.At(0, 9)->Kind(), 2);
        // A click on a covered drop gives tips only; the hint of the tree belongs to wrong colours
        // on top.
        EXPECT_EQ(game.treeHints, 0);
    }
}

TEST_F(GameFieldTest, AWrongColourIsNeverPickedEvenOnTop)
{
    Stack(0, {5});
    game.lower = 2;
    game.upper = 4;
    field.MarkTopLayer(2, 4);
    int badClicks = 0;
    int hints = 0;
    for (int click = 1; click <= 12; ++click) {
        field.Hover(0, 9, 2, 4);
        ASSERT_EQ(field.At(0, 9)->State(), GameDrop::HOVER_BAD);
        EXPECT_EQ(field.PickDrop(0, 9, badClicks), nullptr);
        // Hiding the tip at once lets the next click be judged on its own, so each tip is counted
        // once.
        if (!game.tips->Displays().empty()) {
            EXPECT_EQ(game.tips->Displays().front().id, TipId::kMissingColour);
            game.tips->HideAll();
            ++hints;
        }
    }
    EXPECT_EQ(badClicks, 12);
    // Clicks 3 … 12 each give either tip 12 or the tree's hint, forced.
    EXPECT_EQ(hints + game.treeHints, 10);
    // The choice between tip and hint is random, and ten clicks are enough for both to turn up
    // with this seed.
    EXPECT_GT(hints, 0);
    EXPECT_GT(game.treeHints, 0);
    EXPECT_TRUE(game.lastHintForced);
    ASSERT_NE(field.At(0, 9), nullptr);
}

TEST_F(GameFieldTest, AnAcceptedTopDropIsTakenOutOfTheGrid)
{
    Stack(0, {4, 1});
    game.lower = 2;
    game.upper = 4;
    field.MarkTopLayer(2, 4);
    int badClicks = 0;
    // Resting, not highlighted: not picked.
    EXPECT_EQ(field.PickDrop(0, 8, badClicks), nullptr);
    field.Hover(0, 8, 2, 4);
    // The caller now owns the drop and its cell is empty. Neither this click nor the one on the
    // resting drop counts as a bad one.
    const std::unique_ptr<GameDrop> picked = field.PickDrop(0, 8, badClicks);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->Kind(), 4);
    EXPECT_EQ(field.At(0, 8), nullptr);
    EXPECT_EQ(badClicks, 0);
}

TEST_F(GameFieldTest, BonusesOnTopLeaveTogetherAndABonusUnderAColourStays)
{
    // Both bonuses in column 0 can leave because nothing but a bonus lies above them. The one in
    // column 1 is held down by colour 4.
    Stack(0, {GameDrop::kBonusVertical, GameDrop::kBonusHorizontal, 2});
    Stack(1, {4, GameDrop::kBonusAddDrops});
    std::list<std::unique_ptr<GameDrop>> flights;
    EXPECT_TRUE(field.ReleaseTopBonuses(flights));
    ASSERT_EQ(flights.size(), 2u);
    // Within a column the bonuses are listed from the top down.
    EXPECT_EQ(flights.front()->Kind(), GameDrop::kBonusVertical);
    EXPECT_EQ(flights.back()->Kind(), GameDrop::kBonusHorizontal);
    for (const std::unique_ptr<GameDrop>& d : flights) {
        EXPECT_EQ(d->State(), GameDrop::TO_CLOUD);
        EXPECT_TRUE(d->IsMoving());
    }
    EXPECT_EQ(field.At(0, 7), nullptr);
    EXPECT_EQ(field.At(0, 8), nullptr);
    EXPECT_EQ(field.At(0, 9)->Kind(), 2);
    EXPECT_EQ(field.At(1, 9)->Kind(), GameDrop::kBonusAddDrops);

    std::list<std::unique_ptr<GameDrop>> none;
    EXPECT_FALSE(field.ReleaseTopBonuses(none));
    EXPECT_TRUE(none.empty());
}

TEST_F(GameFieldTest, VerticalLightningStrikesTopFirst200MsApart)
{
    Stack(3, {0, 1, GameDrop::kBonusAddDrops, 3});
    Stack(4, {5});
    field.StrikeColumn(3);
    for (int r = 6; r <= 9; ++r) {
        EXPECT_EQ(field.At(3, r)->State(), GameDrop::DYING);
        // The top drop in row 6 waits 200 ms, the next 400, and the bottom one in row 9 waits 800.
        EXPECT_EQ(field.At(3, r)->DelayTimer().SignalVal(), 200 * (r - 5)) << r;
        EXPECT_EQ(field.At(3, r)->MistClip(), nullptr);
    }
    EXPECT_EQ(field.DetachedClips().size(), 4u);  // the vanishing mists
    EXPECT_FALSE(field.StrikeDone());

    // After 200 ms the top drop is gone; after 800 ms the column is empty.
    for (int t = 0; t < 10; ++t)
        Step(field, 20);
    Step(field, 20);
    EXPECT_EQ(field.At(3, 6), nullptr);
    EXPECT_NE(field.At(3, 7), nullptr);
    for (int t = 0; t < 30; ++t)
        Step(field, 20);
    EXPECT_TRUE(field.StrikeDone());
    EXPECT_EQ(Count(3), 0);
    EXPECT_EQ(Count(4), 1);
}

TEST_F(GameFieldTest, AbsorbedBottomDropLetsTheColumnFallLowestFirst)
{
    Stack(2, {0, 1, 2, 3});
    field.AbsorbBottomRow();
    EXPECT_EQ(field.At(2, 9)->State(), GameDrop::ABSORBING);
    EXPECT_EQ(field.At(2, 9)->DelayTimer().SignalVal(), 1);
    EXPECT_FALSE(field.SettleDone());

    int ticks = 0;
    // The top cell empties on the tick in which the column moves down in the grid. Stopping right
    // there catches the drops while they still wait to fall.
    while (field.At(2, 6) != nullptr && ticks < 500) {
        Step(field, 20);
        ++ticks;
    }
    ASSERT_EQ(field.At(2, 6), nullptr) << "the column never collapsed";
    // Rows 7 … 9 now hold the kinds 0, 1, 2, falling with delays 201, 101, 1.
    const int expected[3] = {201, 101, 1};
    for (int r = 7; r <= 9; ++r) {
        GameDrop* d = field.At(2, r);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Kind(), r - 7);
        EXPECT_EQ(d->State(), GameDrop::FALL_ONE);
        // The lowest drop starts first and each one above it 100 ms later, so no drop falls into
        // one that has not left yet.
        EXPECT_EQ(d->DelayTimer().SignalVal(), expected[r - 7]) << r;
    }
    EXPECT_LE(Settle(200), 200);
    for (int r = 7; r <= 9; ++r) {
        int x = 0;
        int y = 0;
        field.At(2, r)->Position(x, y);
        EXPECT_EQ(y, 210 + 35 * r);
    }
}

TEST_F(GameFieldTest, TheBottomRowSinksInRandomOrder300MsApart)
{
    for (int c = 0; c < 10; c += 2)
        Height(c, 2);
    field.AbsorbBottomRow();
    std::vector<int> delays;
    for (int c = 0; c < 10; c += 2) {
        // Only row 9 sinks; the drops above it rest until the gap opens.
        EXPECT_EQ(field.At(c, 8)->State(), GameDrop::RESTING);
        delays.push_back(field.At(c, 9)->DelayTimer().SignalVal());
    }
    std::vector<int> sorted = delays;
    // The order of the columns is random but the set of delays is not: 1 + 300 * n for n from 0 to
    // 4. Sorting makes the two comparable.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 301, 601, 901, 1201}));
}

TEST_F(GameFieldTest, LevellingMovesOneDropSidewaysFromTheHigherColumnPerStep)
{
    struct Case {
        int left;
        int right;
        int steps;
        int endLeft;
        int endRight;
    } cases[] = {
        {6, 2, 2, 4, 4},
        {2, 6, 2, 4, 4},
        {5, 2, 1, 4, 3},  // a difference of 3 is levelled by one step
        {3, 2, 0, 3, 2},
    };
    // Heights 6 and 2 become 5 and 3, then 4 and 4. A difference of 2 still calls for a step, a
    // difference of 1 does not, so 3 and 2 are left alone.
    for (const Case& k : cases) {
        field.Init(&game, 2);
        Height(0, k.left, 1);
        Height(1, k.right, 5);
        int steps = 0;
        while (field.NeedsLevelling() && steps < 10) {
            const int before = field.CountDrops();
            // The higher column has to be found before the step, which changes both heights.
            const int higher = Count(0) > Count(1) ? 0 : 1;
            const int higherCount = Count(higher);
            field.LevelStep();
            ++steps;
            // The drop changes columns in the grid at once, while its picture is still on the way,
            // so the total never dips.
            EXPECT_EQ(field.CountDrops(), before);
            EXPECT_EQ(Count(higher), higherCount - 1);
            EXPECT_LE(Settle(300), 300);
        }
        EXPECT_EQ(steps, k.steps) << k.left << "," << k.right;
        EXPECT_EQ(Count(0), k.endLeft);
        EXPECT_EQ(Count(1), k.endRight);
        // Every drop sits in its cell, packed from the bottom.
        for (int c = 0; c < 2; ++c)
            for (int r = field.TopRow(c); r < 10; ++r) {
                ASSERT_NE(field.At(c, r), nullptr);
                int x = 0;
                int y = 0;
                field.At(c, r)->Position(x, y);
                EXPECT_EQ(x, field.OriginX() + 45 * c);
                EXPECT_EQ(y, 210 + 35 * r);
            }
    }
}

TEST_F(GameFieldTest, CountingNumbersEachColumnFromTheTop)
{
    Height(0, 3);
    Height(4, 1);
    // The count is made before the numbers are read. Rows 7 to 9 of column 0 then carry 0, 1 and
    // 2, and a column of one drop starts again at 0.
    EXPECT_EQ(field.CountDrops(), 4);
    EXPECT_EQ(field.At(0, 7)->HeightIndex(), 0);
    EXPECT_EQ(field.At(0, 9)->HeightIndex(), 2);
    EXPECT_EQ(field.At(4, 9)->HeightIndex(), 0);
    EXPECT_EQ(field.ColumnCounter(0), 3);
    EXPECT_EQ(field.ColumnCounter(1), 0);
}

TEST_F(GameFieldTest, MovableDropPointFindsATopDropTheTreeTakes)
{
    // The vertical bonus lies on top too but is no candidate. MarkTopLayer is not called here, so
    // the search has to find the top drops from the grid.
    Stack(0, {2, 4});
    Stack(5, {6});
    Stack(7, {GameDrop::kBonusVertical});
    game.lower = 4;
    game.upper = 6;
    int x = 0;
    int y = 0;
    field.MovableDropPoint(false, x, y);  // colour 4 is covered: only column 5
    // This is the centre of the cell: 60 + 225 + 22 = 307 across and 210 + 315 + 17 = 542 down,
    // with halves rounded down.
    EXPECT_EQ(x, 60 + 45 * 5 + 22);
    EXPECT_EQ(y, 210 + 35 * 9 + 17);
    // With true the point is drawn at random within the cell, so only its bounds can be checked,
    // over 20 draws.
    for (int i = 0; i < 20; ++i) {
        field.MovableDropPoint(true, x, y);
        EXPECT_GE(x, 60 + 45 * 5);
        EXPECT_LT(x, 60 + 45 * 6);
        EXPECT_GE(y, 210 + 35 * 9);
        EXPECT_LT(y, 560);
    }
    EXPECT_EQ(field.RandomMovableDrop(), field.At(5, 9));

    game.lower = 0;
    game.upper = 1;
    field.MovableDropPoint(false, x, y);
    // -100 for both coordinates stands for no drop found.
    EXPECT_EQ(x, -100);
    EXPECT_EQ(y, -100);
    EXPECT_EQ(field.RandomMovableDrop(), nullptr);
}

TEST_F(GameFieldTest, AWonLevelSendsTopDropsToTheSkyUntilTheFieldIsEmpty)
{
    Height(0, 2);
    Height(3, 1);
    int rounds = 0;
    while (!field.IsEmpty() && rounds < 200) {
        field.RemoveRandomTopDrop();
        // Thirteen ticks of 20 ms are 260 ms, the first whole number of ticks past 250.
        for (int t = 0; t < 13; ++t)  // 250 ms
            Step(field, 20);
        ++rounds;
    }
    EXPECT_TRUE(field.IsEmpty());
    field.RemoveRandomTopDrop();  // nothing left: nothing happens
}

TEST_F(GameFieldTest, SavingAnEmpty11ColumnFieldWrites110EmptyPairs)
{
    field.Init(&game, 11);
    const std::string path = std::string(::testing::TempDir()) + "field_empty.sav";
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    field.Save(writer, "Game.");
    const auto& entries = writer.Entries();
    // 11 columns of 10 rows are written in full, empty cells included, and numbered 0 to 109.
    ASSERT_EQ(entries.size(), 110u);
    EXPECT_EQ(entries.front().first, "Game.GameField.DropNumber0");
    EXPECT_EQ(entries.back().first, "Game.GameField.DropNumber109");
    for (const auto& e : entries)
        EXPECT_EQ(e.second, "0 0") << e.first;
    EXPECT_TRUE(writer.Commit());
    std::remove(path.c_str());
}

TEST_F(GameFieldTest, ALoadedFieldIsTheSavedField)
{
    field.Init(&game, 11);
    Stack(0, {3, GameDrop::kBonusHorizontal, 6});
    Stack(10, {0});
    Stack(4, {GameDrop::kBonusAddDrops});
    const std::string path = std::string(::testing::TempDir()) + "field_round.sav";
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    field.Save(writer, "Game.");
    ASSERT_TRUE(writer.Commit());

    // A second field in the same window leaves the saved one untouched, so the two can be compared
    // cell by cell.
    GameField loaded(Window());
    loaded.Init(&game, 11);
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(loaded.Load(reader, "Game."));
    for (int c = 0; c < 11; ++c)
        for (int r = 0; r < 10; ++r) {
            const GameDrop* a = field.At(c, r);
            const GameDrop* b = loaded.At(c, r);
            // Settles first that both cells are empty or both are filled, so that neither pointer
            // below can be null.
            ASSERT_EQ(a == nullptr, b == nullptr) << c << "," << r;
            if (a == nullptr)
                continue;
            EXPECT_EQ(b->Kind(), a->Kind());
            EXPECT_EQ(b->State(), GameDrop::RESTING);
            // The save holds no cover marks of its own kind to compare with, so the expected value
            // comes from the column: all but its top drop are covered.
            EXPECT_EQ(b->Covered(), r != field.TopRow(c));
            int x = 0;
            int y = 0;
            b->Position(x, y);
            EXPECT_EQ(x, 37 + 45 * c);
            EXPECT_EQ(y, 210 + 35 * r);
            EXPECT_NE(b->MistClip(), nullptr);
        }
    std::remove(path.c_str());
}

TEST_F(GameFieldTest, LoadingStopsAtAMissingKeyOrAKindNoDropHas)
{
    struct Case {
        const char* name;
        int brokenIndex;
        bool drop;
        int kind;
        int loadedBefore;
    } cases[] = {
        {"missing key", 5, false, 0, 3},
        {"kind 7", 4, true, 7, 3},
        {"kind 11", 4, true, 11, 3},
        {"negative kind", 4, true, -3, 3},
    };
    for (const Case& k : cases) {
        const std::string path = std::string(::testing::TempDir()) + "field_broken.sav";
        SaveWriter writer;
        ASSERT_TRUE(writer.Open(path));
        for (int i = 0; i < 100; ++i) {
            // Leaves this one key out of the file while the later ones are still written, so
            // loading meets a gap and not the end of the data.
            if (i == k.brokenIndex && !k.drop)
                continue;
            // The first number tells whether the cell holds a drop, the second gives its kind.
            // Cells 0 to 2 hold good drops of kind 1, the broken cell holds the bad kind, and the
            // rest are empty.
            SavePoint v = {i < 3 || i == k.brokenIndex ? 1 : 0, i == k.brokenIndex ? k.kind : 1};
            char key[32];
            std::snprintf(key, sizeof key, "DropNumber%d", i);
            writer.Put("Game.GameField.", key, v);
        }
        ASSERT_TRUE(writer.Commit());
        field.Init(&game, 10);
        SaveReader reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_FALSE(field.Load(reader, "Game.")) << k.name;
        // What was read before the broken entry stays in the field: the three good drops are not
        // taken back.
        EXPECT_EQ(field.CountDrops(), k.loadedBefore) << k.name;
        std::remove(path.c_str());
    }
}

TEST_F(GameFieldTest, WithoutAnimationEverythingSettlesWithinAFewTicks)
{
    // Set before the columns are built, because each drop takes over the setting when it is made.
    field.SetAnimated(false);
    // Uneven columns, a column being struck, the bottom row sinking, a
    // levelling step under way and new drops falling, all at once.
    Height(0, 7, 1);
    Height(1, 2, 2);
    Height(2, 5, 3);
    Height(3, 4, 4);
    Height(5, 1, 5);
    field.StrikeColumn(2);
    field.AbsorbBottomRow();
    ASSERT_TRUE(field.NeedsLevelling());
    field.LevelStep();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(field.AddDrop(100, 1, -1));

    // The budget is larger than the limit, so a slow run reports how many ticks it really took.
    EXPECT_LE(Settle(20), 6);
    EXPECT_TRUE(Quiet());

    // Levelling to the end takes a few ticks per step as well.
    int steps = 0;
    // The limit of 40 steps ends the loop if levelling should keep moving drops to and fro.
    while (field.NeedsLevelling() && steps < 40) {
        field.LevelStep();
        EXPECT_LE(Settle(5), 3) << "step " << steps;
        ++steps;
    }
    EXPECT_FALSE(field.NeedsLevelling());
    EXPECT_TRUE(field.DetachedClips().empty());
}

TEST_F(GameFieldTest, ClearTakesEveryPictureOutOfTheWindow)
{
    // The window is shared with other tests, so the count is a baseline and not expected to be
    // zero.
    const size_t before = Window()->Clips().size();
    Height(0, 3);
    // The strike passes the mists from the drops to the field's own list, so both kinds of owner
    // have something to give up.
    field.StrikeColumn(0);
    ASSERT_FALSE(field.DetachedClips().empty());
    EXPECT_GT(Window()->Clips().size(), before);
    field.Init(&game, 10);
    EXPECT_TRUE(field.DetachedClips().empty());
    // Drops, mists and halo balls (back in their pool) have left the window.
    EXPECT_EQ(Window()->Clips().size(), before);
}

// A column two drops from the top (eight of ten) and higher carries the warning
// over its two top cells, behind the drops, one still frame; a lower column
// none. It goes when the column drops under eight, and with a new level.
TEST_F(GameFieldTest, ColumnsNearTheTopAreWarnedUntilTheyShrink)
{
    // Columns 2, 3, 4 and 6 reach eight or more, which gives four warnings; the sevens in columns
    // 1 and 9 sit just below the limit.
    const int heights[10] = {0, 7, 8, 9, 10, 3, 8, 0, 1, 7};
    for (int c = 0; c < 10; ++c)
        Height(c, heights[c]);
    Step(field, 20);
    // Taken by reference, so the later checks see the current state, even after the new Init at
    // the end.
    const ColumnWarnings& warnings = field.Warnings();
    EXPECT_EQ(warnings.Count(), 4);
    for (int c = 0; c < 10; ++c) {
        const LClip* w = warnings.At(c);
        ASSERT_EQ(w != nullptr, heights[c] >= 8) << "column " << c;
        if (w == nullptr)
            continue;
        EXPECT_DOUBLE_EQ(w->X(), field.OriginX() + GameField::kCellW * c) << c;
        EXPECT_DOUBLE_EQ(w->Y(), GameField::kTop) << c;
        EXPECT_EQ(w->PicW(), GameField::kCellW) << c;
        EXPECT_EQ(w->PicH(), 2 * GameField::kCellH) << c;
        EXPECT_GT(w->Z(), GameDrop::kDepthDrop) << c;  // behind the drops
        EXPECT_EQ(w->Mode(), CLIP_STOPPED) << c;       // one still frame: it cannot blink
        EXPECT_TRUE(w->IsVisible()) << c;
        EXPECT_TRUE(std::find(Window()->Clips().begin(), Window()->Clips().end(), w) !=
                    Window()->Clips().end())
            << c;
    }
    // Lightning empties column 3; column 2 hands its top drop to the tree.
    field.StrikeColumn(3);
    // Nine drops 200 ms apart need 1800 ms, or 90 ticks; 120 leaves some to spare.
    for (int t = 0; t < 120 && !field.StrikeDone(); ++t)  // nine drops, 200 ms apart
        Step(field, 20);
    ASSERT_EQ(Count(3), 0);
    game.lower = 0;
    game.upper = 0;
    // Height stacked kind 0, so a tree that takes 0 to 0 accepts the top drop. In a column of
    // eight that is row 2.
    field.MarkTopLayer(0, 0);
    field.Hover(2, 2, 0, 0);
    int badClicks = 0;
    // The drop is kept alive here to the end of the test, yet the column already counts seven,
    // since the grid no longer holds it.
    const std::unique_ptr<GameDrop> picked = field.PickDrop(2, 2, badClicks);
    ASSERT_NE(picked, nullptr);
    Step(field, 20);
    EXPECT_EQ(warnings.At(2), nullptr);
    EXPECT_EQ(warnings.At(3), nullptr);
    EXPECT_NE(warnings.At(4), nullptr);
    EXPECT_NE(warnings.At(6), nullptr);
    EXPECT_EQ(warnings.Count(), 2);

    field.Init(&game, 11);
    EXPECT_EQ(warnings.Count(), 0);
}

}  // namespace
