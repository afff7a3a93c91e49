#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "GameFlowSupport.h"

#include "engine/LClip.h"
#include "game/GamePanel.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "content/LevelTable.h"
#include "game/objects/GameTarget.h"

using gameflow::Fixture;

namespace {

constexpr int kAllMods = 0xc0 | 0x3 | 0x300;  // Ctrl, Shift and Alt

void ClickCloud(Fixture& f)
{
    const GameCloud& cloud = f.game->Background().Cloud();
    f.game->OnClick(cloud.CentreX(), cloud.CentreY());
}

// A drop of kind put at rest into cell (c, r) of the field.
void PutDrop(Fixture& f, int c, int r, int kind)
{
    GameField& field = f.game->Field();
    std::unique_ptr<GameDrop> d(new GameDrop(field.Engine(), true, f.game.get()));
    d->Place(field.OriginX() + c * GameField::kCellW, GameField::kTop + r * GameField::kCellH, kind, false);
    ASSERT_TRUE(field.Put(c, r, std::move(d)));
}

}  // namespace

// "e" strikes column 4 and "r" absorbs the bottom row in any state but the
// two lightnings and ADD_DROPS; with a modifier held they do nothing.
struct KeyCase {
    int key;
    int modifiers;
    bool duringFill;      // pressed during the first filling instead of the player's turn
    bool duringAddDrops;  // pressed while a cloud click's drops come
    GameState expected;   // state right after the key (NONE: unchanged)
};

class LightningKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LightningKeyTest, KeyFiresLightning)
{
    const KeyCase c = GetParam();
    Fixture f(21);
    if (c.duringFill) {
        f.game->SetState(GameState::NEW_GAME);
        f.Tick();
        f.CloseMap();
        ASSERT_TRUE(f.RunUntil([&] { return f.game->Field().CountDrops() >= 30; }, 20000));
        ASSERT_EQ(f.game->State(), GameState::INITIAL_FILL);
    } else {
        ASSERT_TRUE(f.StartToPlayerTurn());
        if (c.duringAddDrops) {
            ClickCloud(f);
            ASSERT_EQ(f.game->State(), GameState::ADD_DROPS);
        }
    }
    const int before = f.game->Field().CountDrops();
    const GameState stateBefore = f.game->State();
    f.game->OnKeyDown(c.key, c.modifiers);
    EXPECT_EQ(f.game->State(), c.expected == GameState::NONE ? stateBefore : c.expected);
    if (c.expected == GameState::LIGHTNING_VERTICAL) {
        EXPECT_TRUE(f.game->LightningVertical()->IsVisible());
        EXPECT_EQ(static_cast<int>(f.game->LightningVertical()->X()),
                  f.game->Field().OriginX() + 4 * GameField::kCellW);
        const int inColumn = GameField::kRows - f.game->Field().TopRow(4);
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() != GameState::LIGHTNING_VERTICAL; }, 20000));
        EXPECT_EQ(f.game->Field().CountDrops(), before - inColumn);
    } else if (c.expected == GameState::LIGHTNING_HORIZONTAL) {
        EXPECT_TRUE(f.game->LightningHorizontal()->IsVisible());
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() != GameState::LIGHTNING_HORIZONTAL; }, 20000));
        EXPECT_EQ(f.game->Field().CountDrops(), before - f.game->Field().Columns());
    }
}

INSTANTIATE_TEST_SUITE_P(GameFlow, LightningKeyTest,
                         ::testing::Values(KeyCase{'e', 0, false, false, GameState::LIGHTNING_VERTICAL},
                                           KeyCase{'r', 0, false, false, GameState::LIGHTNING_HORIZONTAL},
                                           KeyCase{'e', 0, true, false, GameState::LIGHTNING_VERTICAL},
                                           KeyCase{'r', 0, true, false, GameState::LIGHTNING_HORIZONTAL},
                                           KeyCase{'e', 0, false, true, GameState::NONE},
                                           KeyCase{'r', 0, false, true, GameState::NONE},
                                           KeyCase{'e', 0xc0, false, false, GameState::NONE},
                                           KeyCase{'x', 0, false, false, GameState::NONE}));

// Ctrl+Shift+Alt+1 skips the level and shows its number until the player's
// turn; Ctrl+Shift+Alt+2 goes one level back.
TEST(GameFlow, DeveloperKeysSkipLevels)
{
    Fixture f(22);
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->OnKeyDown('1', kAllMods);
    EXPECT_EQ(f.game->State(), GameState::NEXT_LEVEL);
    EXPECT_EQ(f.game->Level(), 1);
    EXPECT_TRUE(f.game->Panel().LevelBox()->IsVisible());
    f.Tick();
    EXPECT_EQ(f.host.maps.back(), 1);
    f.CloseMap();
    EXPECT_EQ(f.game->Field().Columns(), LevelTable::Row(1).columns);
    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
    f.Tick();
    EXPECT_FALSE(f.game->Panel().LevelBox()->IsVisible());

    f.game->OnKeyDown('1', 0xc0 | 0x3);  // Alt missing
    EXPECT_EQ(f.game->Level(), 1);
    f.game->OnKeyDown('2', kAllMods);
    EXPECT_EQ(f.game->State(), GameState::NEXT_LEVEL);
    EXPECT_EQ(f.game->Level(), 0);
    EXPECT_FALSE(f.game->Panel().LevelBox()->IsVisible());
}

// Without the developer setting (a player's game) the developer keys are
// keys like any other: no lightning, no level skipped.
TEST(GameFlow, DeveloperKeysNeedTheDeveloperSetting)
{
    Fixture f(22);
    f.settings.developerKeys = false;
    f.Recreate();
    ASSERT_TRUE(f.StartToPlayerTurn());
    const int drops = f.game->Field().CountDrops();
    for (const std::pair<int, int>& key :
         {std::pair<int, int>{'e', 0}, {'r', 0}, {'1', kAllMods}, {'2', kAllMods}}) {
        SCOPED_TRACE(key.first);
        EXPECT_EQ(f.game->OnKeyDown(key.first, key.second), 0);
        f.Run(1000);
        EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
        EXPECT_EQ(f.game->Level(), 0);
        EXPECT_EQ(f.game->Field().CountDrops(), drops);
    }
}

// Past the sixth level the map shows the next station, and the level is
// played with the sixth row again.
TEST(GameFlow, LevelsPastTheTableReplayTheLastRow)
{
    Fixture f(27);
    f.game->SetState(GameState::NEW_GAME);
    f.Tick();
    for (int i = 0; i < LevelTable::Count(); ++i) {
        f.CloseMap();
        f.game->OnKeyDown('1', kAllMods);
        f.Tick();
    }
    EXPECT_EQ(f.host.maps.back(), LevelTable::Count());
    f.CloseMap();
    EXPECT_EQ(f.game->Level(), LevelTable::Count() - 1);
    EXPECT_EQ(f.game->Field().Columns(), LevelTable::Row(LevelTable::Count() - 1).columns);
    EXPECT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
}

// The birds sing now and then, each time one of the seven ambient sounds.
TEST(GameFlow, AmbientSounds)
{
    Fixture f(28);
    f.Run(Game::kAmbientMaxMs * 3);
    int ambient = 0;
    for (int id : gameflow::Sounds()) {
        if (id >= 14 && id <= 20)
            ++ambient;
    }
    EXPECT_GE(ambient, 2);
    EXPECT_GT(f.game->AmbientTimer().SignalVal(), 0);
    EXPECT_LT(f.game->AmbientTimer().SignalVal(), Game::kAmbientMaxMs);
}

// The level is won only when a rainbow spark's path has ended with Percent
// at 100: lightning that brings the drops down to the target is not enough,
// the win comes with the next completed rainbow segment.
TEST(GameFlow, WinOnlyWhenTheSparkPathEnds)
{
    Fixture f(23);
    ASSERT_TRUE(f.StartToPlayerTurn());
    const int target = f.game->TargetDrops();
    while (f.game->Field().CountDrops() > target) {
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
        f.game->OnKeyDown('e', 0);
        ASSERT_TRUE(f.RunUntil(
            [&] {
                return f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES;
            },
            60000));
    }
    EXPECT_EQ(f.game->Percent(), 100);
    EXPECT_FALSE(f.Entered(GameState::RAINBOW_SEGMENT));
    f.Run(5000);
    EXPECT_FALSE(f.Entered(GameState::PRE_END_LEVEL_GOOD));

    // Play on: the win follows the first rainbow segment whose spark has
    // ended (drops added by the refill may delay it by further segments).
    int segments = 0;
    f.game->SetStateListener([&](GameState, GameState to) {
        f.states.push_back(to);
        if (to == GameState::RAINBOW_SEGMENT)
            ++segments;
        if (to == GameState::PRE_END_LEVEL_GOOD) {
            EXPECT_GE(segments, 1);
        }
    });
    ASSERT_TRUE(f.RunUntil(
        [&] {
            f.PlayOnce();
            return f.game->State() == GameState::PRE_END_LEVEL_GOOD;
        },
        30 * 60 * 1000));
    EXPECT_EQ(f.game->Percent(), 100);
}

// The field's full flag stays set until the next level start: once an add
// failed, the next wave to finish loses the level although drops have left.
TEST(GameFlow, FullFlagIsSticky)
{
    Fixture f(24);
    ASSERT_TRUE(f.StartToPlayerTurn());
    GameField& field = f.game->Field();
    while (field.AddDrop(0, 1, 0)) {
    }
    ASSERT_TRUE(field.IsFull());
    f.Run(3000);
    ASSERT_EQ(f.game->State(), GameState::PLAYER_TURN);
    f.game->OnKeyDown('e', 0);
    ASSERT_TRUE(f.RunUntil(
        [&] { return f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES; },
        60000));
    EXPECT_LT(field.CountDrops(), field.Columns() * GameField::kRows);
    EXPECT_TRUE(field.IsFull());
    ClickCloud(f);
    ASSERT_EQ(f.game->State(), GameState::ADD_DROPS);
    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() != GameState::ADD_DROPS; }, 60000));
    EXPECT_TRUE(f.game->LostFlag());
    EXPECT_TRUE(f.Entered(GameState::PRE_END_LEVEL_BAD));
}

// A bonus that reaches the cloud while a lightning or an ADD_DROPS wave
// runs is lost without effect. Two bonuses leave together; the one nearer
// the cloud fires first, the other arrives during its effect.
struct BonusLostCase {
    int first;             // kind of the bonus that fires
    GameState firstState;  // the state it brings
};

class BonusLostTest : public ::testing::TestWithParam<BonusLostCase> {};

TEST_P(BonusLostTest, SecondBonusIsDiscarded)
{
    const BonusLostCase c = GetParam();
    Fixture f(25);
    ASSERT_TRUE(f.StartToPlayerTurn());
    GameField& field = f.game->Field();
    int x = 0, y = 0;
    field.MovableDropPoint(false, x, y);
    const int moveColumn = (x - field.OriginX()) / GameField::kCellW;
    const int c1 = moveColumn == 0 ? 1 : 0;  // the first bonus, one row higher
    const int c2 = moveColumn == 2 ? 3 : 2;  // the vertical bonus
    const int top1 = field.TopRow(c1);
    PutDrop(f, c1, top1 - 1, 0);
    PutDrop(f, c1, top1 - 2, c.first);
    PutDrop(f, c2, field.TopRow(c2) - 1, GameDrop::kBonusVertical);

    // A drop sent to the tree lets the bonuses on top leave at once.
    f.game->OnMouseMove(x, y);
    f.Tick();
    f.game->OnClick(x, y);
    ASSERT_EQ(f.game->State(), GameState::DROP_TO_TREE);
    ASSERT_EQ(f.game->FlightList().size(), 2u);
    ASSERT_TRUE(f.RunUntil([&] { return f.game->FlightList().empty(); }, 20000));
    EXPECT_TRUE(f.Entered(c.firstState));
    EXPECT_FALSE(f.Entered(GameState::LIGHTNING_VERTICAL));
}

INSTANTIATE_TEST_SUITE_P(GameFlow, BonusLostTest,
                         ::testing::Values(BonusLostCase{GameDrop::kBonusHorizontal,
                                                         GameState::LIGHTNING_HORIZONTAL},
                                           BonusLostCase{GameDrop::kBonusAddDrops, GameState::ADD_DROPS}));

// With no top drop the tree takes, ADD_ONE_DROP brings drops of the tree's
// free-end colours, one at a time, until a move exists.
TEST(GameFlow, AddOneDropBringsAcceptableColours)
{
    Fixture f(27);
    ASSERT_TRUE(f.StartToPlayerTurn());
    GameField& field = f.game->Field();
    // The tree holds colour 3: it takes 2 or 4 next.
    auto onTree = std::make_unique<GameDrop>(field.Engine(), true, f.game.get());
    onTree->Place(100, 100, 3, false);
    ASSERT_TRUE(f.game->Tree().Accept(onTree));
    // Tops of colours 0 and 6 only.
    field.Init(f.game.get(), field.Columns());
    for (int col = 0; col < field.Columns(); ++col) {
        PutDrop(f, col, 9, 1);
        PutDrop(f, col, 8, col % 2 == 0 ? 0 : 6);
    }
    f.Run(2000);
    // Drops that come while the game does not animate take random colours,
    // so the cloud's drop may leave no move.
    f.game->SetAnimated(false);
    std::set<GameDrop*> seen;
    for (int col = 0; col < field.Columns(); ++col) {
        for (int row = 0; row < GameField::kRows; ++row) {
            if (field.At(col, row) != nullptr)
                seen.insert(field.At(col, row));
        }
    }
    std::vector<int> newKinds;  // the cloud's one drop, then the one-drop waves
    ASSERT_EQ(f.game->State(), GameState::PLAYER_TURN);
    ClickCloud(f);
    ASSERT_EQ(f.game->State(), GameState::ADD_DROPS);
    for (int t = 0; t < 500 && f.game->State() != GameState::PLAYER_TURN; ++t) {
        f.Tick();
        for (int col = 0; col < field.Columns(); ++col) {
            for (int row = 0; row < GameField::kRows; ++row) {
                GameDrop* d = field.At(col, row);
                if (d != nullptr && seen.insert(d).second)
                    newKinds.push_back(d->Kind());
            }
        }
    }
    ASSERT_TRUE(f.Entered(GameState::ADD_ONE_DROP));
    ASSERT_GE(newKinds.size(), 2u);
    EXPECT_NE(newKinds[0], 2);
    EXPECT_NE(newKinds[0], 4);
    for (size_t i = 1; i < newKinds.size(); ++i)
        EXPECT_TRUE(newKinds[i] == 2 || newKinds[i] == 4) << newKinds[i];
    EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
}

// A click that comes in the same frame as the move onto a drop (a tap, a
// quick hand) does what the same click after a pause does: a movable drop
// leaves for the tree, a covered one lights up as a bad click and stays.
struct QuickClickCase {
    const char* name;
    bool covered;     // the drop under the top one of its column
    bool pauseFirst;  // one tick between the move and the click
};

class QuickClickTest : public ::testing::TestWithParam<QuickClickCase> {};

TEST_P(QuickClickTest, MoveAndClickInOneFrameCountAsAPausedClick)
{
    const QuickClickCase c = GetParam();
    Fixture f(31);
    ASSERT_TRUE(f.StartToPlayerTurn());
    GameField& field = f.game->Field();
    int x = 0, y = 0;
    field.MovableDropPoint(false, x, y);
    ASSERT_NE(x, GameField::kNoPoint);
    const int column = (x - field.OriginX()) / GameField::kCellW;
    int row = field.TopRow(column);
    if (c.covered) {
        ++row;
        ASSERT_NE(field.At(column, row), nullptr) << "column " << column << " has one drop";
        y = GameField::kTop + row * GameField::kCellH + GameField::kCellH / 2;
    }
    // The pointer was elsewhere long enough for every hover look to end.
    f.game->OnMouseMove(0, 0);
    f.Run(2000);
    ASSERT_EQ(f.game->State(), GameState::PLAYER_TURN);
    const GameDrop* drop = field.At(column, row);
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(drop->State(), GameDrop::HOVER_OK);
    ASSERT_NE(drop->State(), GameDrop::HOVER_BAD);

    f.game->OnMouseMove(x, y);
    if (c.pauseFirst)
        f.Tick();
    f.game->OnClick(x, y);

    if (c.covered) {
        EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
        EXPECT_EQ(field.At(column, row), drop);
        EXPECT_EQ(drop->State(), GameDrop::HOVER_BAD);
    } else {
        EXPECT_EQ(f.game->State(), GameState::DROP_TO_TREE);
        EXPECT_EQ(field.At(column, row), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(GameInput, QuickClickTest,
                         ::testing::Values(QuickClickCase{"MovableQuick", false, false},
                                           QuickClickCase{"MovablePaused", false, true},
                                           QuickClickCase{"CoveredQuick", true, false},
                                           QuickClickCase{"CoveredPaused", true, true}),
                         [](const ::testing::TestParamInfo<QuickClickCase>& p) { return p.param.name; });
