// Play by keyboard: the focus keys and Enter against the same moves made
// with the pointer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include "GameFlowSupport.h"

#include "engine/FocusRing.h"
#include "engine/LClip.h"
#include "game/GameBackground.h"
#include "game/GameCloud.h"
#include "game/GameConstants.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/KeyFocus.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"

using gameflow::Fixture;

namespace {

constexpr unsigned kSeed = 4242;

// What a player sees of the game: every drop's state, the score, the game's
// state, the tree's free ends, the tips on screen and the sounds played.
std::string Look(Fixture& f)
{
    std::string s = "state " + std::to_string(StateNumber(f.game->State())) + " score " +
                    std::to_string(f.game->Score());
    GameField& field = f.game->Field();
    s += " drops";
    for (int r = 0; r < kFieldRows; ++r)
        for (int c = 0; c < field.Columns(); ++c) {
            const GameDrop* d = field.At(c, r);
            s += d == nullptr ? " ." : " " + std::to_string(d->State());
        }
    int lower = 0, upper = 0;
    f.game->Tree().FreeEnds(lower, upper);
    s += " tree " + std::to_string(lower) + "," + std::to_string(upper) + " tips";
    for (const Tips::Display& d : f.game->GetTips()->Displays())
        s += " " + std::to_string(d.id) + "/" + std::to_string(d.fade);
    s += " sounds";
    for (int id : gameflow::Sounds())
        s += " " + std::to_string(id);
    return s;
}

enum class By { kKeys, kPointer };

std::vector<bool> Filled(Game& game)
{
    std::vector<bool> filled;
    for (int c = 0; c < game.Field().Columns(); ++c)
        filled.push_back(game.Field().TopRow(c) < kFieldRows);
    return filled;
}

bool CloudThere(Game& game)
{
    return game.Background().Cloud().Clip() != nullptr;
}

// Where a hand following the focus rules would rest the pointer: the centre
// of the focused column's top cell, or of the cloud.
bool PointOf(Game& game, const KeyFocus& plan, int& x, int& y)
{
    if (!plan.Shown())
        return false;
    if (plan.Where() == KeyFocus::Place::kCloud) {
        x = game.Background().Cloud().CentreX();
        y = game.Background().Cloud().CentreY();
        return CloudThere(game);
    }
    const int c = plan.Column();
    if (c < 0)
        return false;
    x = game.Field().OriginX() + kCellWidth * c + kCellWidth / 2;
    y = kFieldTop + kCellHeight * game.Field().TopRow(c) + kCellHeight / 2;
    return true;
}

// A new game to its first player's turn; then, each in the player's turn,
// the moves (arrow keys, or SDLK_RETURN: a click) with ticks after each, and
// the look after every tick. By keys they are pressed; by the pointer a
// hand keeps its own plan with the same focus rules, rests the pointer on
// the planned drop or the cloud before every tick, and clicks there.
std::vector<std::string> Play(By by, const std::vector<int>& moves)
{
    Fixture f(kSeed);
    EXPECT_TRUE(f.StartToPlayerTurn());
    gameflow::ClearSounds();
    f.game->OnMouseMove(700, 100);  // the pointer rests on the frame, off the field
    KeyFocus plan;
    std::vector<std::string> looks;
    for (int key : moves) {
        EXPECT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 20000));
        int x = 0, y = 0;
        if (by == By::kKeys) {
            EXPECT_EQ(f.game->OnKeyDown(key, 0), 1);
            EXPECT_TRUE(f.game->Focus().Shown());
        } else if (key != SDLK_RETURN) {
            plan.OnKey(key, Filled(*f.game), CloudThere(*f.game));
        } else if (!plan.Shown()) {
            plan.OnKey(SDLK_DOWN, Filled(*f.game), false);  // Enter first shows the focus
        } else if (PointOf(*f.game, plan, x, y)) {
            f.game->OnLeftDown(x, y);
        }
        for (int t = 0; t < 15; ++t) {
            if (by == By::kPointer) {
                plan.Follow(Filled(*f.game), CloudThere(*f.game));
                if (PointOf(*f.game, plan, x, y))
                    f.game->OnMouseMove(x, y);
            }
            f.Tick();
            looks.push_back(Look(f));
        }
    }
    return looks;
}

}  // namespace

// The focused drop (or the cloud) behaves exactly as if the pointer rested
// on it, and Enter does what a click there does: the hover looks and
// sounds, the halo's drop states, a drop sent to the tree, drops from the
// cloud, the tips of refused clicks and their dismissal.
TEST(GameKeysTest, KeysDoWhatThePointerDoesAtTheFocus)
{
    const int L = SDLK_LEFT, R = SDLK_RIGHT, U = SDLK_UP, D = SDLK_DOWN, H = SDLK_HOME, E = SDLK_END,
              Enter = SDLK_RETURN;
    struct Case {
        const char* name;
        std::vector<int> moves;
    };
    const Case cases[] = {
        {"rest on the first drop", {R}},
        {"walk along the top drops", {R, R, R, L}},
        {"Home and End", {E, H, E}},
        {"Enter first shows the focus, then clicks", {Enter, Enter}},
        {"send the focused drop to the tree", {R, Enter}},
        {"a second drop after the first", {R, Enter, R, R, Enter}},
        {"the cloud gives drops", {U, Enter}},
        {"down from the cloud and a drop", {U, D, Enter}},
        {"refused drops, hints and their dismissal", {R, Enter, R, Enter, Enter, Enter, Enter, Enter, Enter}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> keys = Play(By::kKeys, c.moves);
        const std::vector<std::string> pointer = Play(By::kPointer, c.moves);
        ASSERT_EQ(keys.size(), pointer.size()) << c.name;
        for (size_t i = 0; i < keys.size(); ++i)
            ASSERT_EQ(keys[i], pointer[i]) << c.name << ", tick " << i;
    }
}

// The arrows act only in the player's turn; the mouse moving hides the
// focus and its ring; Enter first shows a hidden focus instead of clicking.
TEST(GameKeysTest, FocusAppearsOnKeysAndGoesWithThePointer)
{
    Fixture f(kSeed);
    EXPECT_EQ(f.game->OnKeyDown(SDLK_RIGHT, 0), 0);  // no turn yet
    EXPECT_FALSE(f.game->Focus().Shown());
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->OnMouseMove(700, 100);

    // Enter with the focus hidden shows it on the first filled column.
    EXPECT_EQ(f.game->OnKeyDown(SDLK_RETURN, 0), 1);
    EXPECT_EQ(f.game->Score(), 0);
    ASSERT_TRUE(f.game->Focus().Shown());
    int x = 0, y = 0;
    ASSERT_TRUE(f.game->KeyPoint(x, y));
    GameField& field = f.game->Field();
    const int c = f.game->Focus().Column();
    EXPECT_EQ(x, field.OriginX() + kCellWidth * c + kCellWidth / 2);
    EXPECT_EQ(y, kFieldTop + kCellHeight * field.TopRow(c) + kCellHeight / 2);

    // The ring surrounds the focused cell, then the cloud.
    ASSERT_TRUE(f.game->KeyRing().Shown());
    const LClip* ring = f.game->KeyRing().Clip();
    EXPECT_EQ(int(ring->X()), x - kCellWidth / 2 - FocusRing::kMargin);
    EXPECT_EQ(int(ring->Y()), y - kCellHeight / 2 - FocusRing::kMargin);
    EXPECT_EQ(ring->PicW(), kCellWidth + 2 * FocusRing::kMargin);
    f.game->OnKeyDown(SDLK_UP, 0);
    const LClip* cloud = f.game->Background().Cloud().Clip();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(ring->PicW(), cloud->PicW() + 2 * FocusRing::kMargin);
    // The cloud's picture starts above the window; the ring stays whole in it
    // and still ends below the picture.
    const int cloudBottom = int(cloud->Y()) - cloud->AlignY() + cloud->PicH();
    EXPECT_GE(int(ring->Y()), 0);
    EXPECT_EQ(int(ring->Y()) + ring->PicH(), cloudBottom + FocusRing::kMargin);
    ASSERT_TRUE(f.game->KeyPoint(x, y));
    EXPECT_TRUE(f.game->Background().Cloud().Contains(x, y));

    // A pointer event at the same place is no move; another place is.
    f.game->OnMouseMove(700, 100);
    EXPECT_TRUE(f.game->Focus().Shown());
    f.game->OnMouseMove(701, 100);
    EXPECT_FALSE(f.game->Focus().Shown());
    EXPECT_FALSE(f.game->KeyRing().Shown());
    EXPECT_FALSE(f.game->KeyPoint(x, y));

    // Modified arrows are not the focus's.
    EXPECT_EQ(f.game->OnKeyDown(SDLK_RIGHT, KMOD_LCTRL), 0);
    EXPECT_EQ(f.game->OnKeyDown(SDLK_RIGHT, KMOD_LALT), 0);
    EXPECT_FALSE(f.game->Focus().Shown());
}

// While a level fills or ends the ring is down, though the focus stays: a
// lost level's lightning and card, and the next level's first filling.
// On the player's turn it is back on its column.
TEST(GameKeysTest, NoRingWhileALevelEndsOrFills)
{
    Fixture f(11);
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->OnMouseMove(700, 100);
    EXPECT_EQ(f.game->OnKeyDown(SDLK_RETURN, 0), 1);
    ASSERT_TRUE(f.game->KeyRing().Shown());
    // The cloud is clicked as a pointer would, without moving it.
    ASSERT_TRUE(f.RunUntil(
        [&] {
            const GameState s = f.game->State();
            if (s == GameState::PLAYER_TURN || s == GameState::NO_MOVES)
                f.game->OnClick(f.game->Background().Cloud().CentreX(),
                                f.game->Background().Cloud().CentreY());
            return f.game->LostFlag();
        },
        20 * 60 * 1000));
    ASSERT_TRUE(f.game->Focus().Shown());
    std::set<GameState> seen;
    for (int t = 0; t < 3000; t += 20) {
        f.Tick();
        seen.insert(f.game->State());
        ASSERT_FALSE(f.game->KeyRing().Shown()) << t << " ms, state " << StateNumber(f.game->State());
    }
    EXPECT_EQ(seen.count(GameState::LIGHTNING_VERTICAL), 1u) << "the lightning was seen";
    f.game->OnClick(400, 300);  // a new game: the map, then the first filling
    f.Tick();
    ASSERT_EQ(f.game->State(), GameState::LEVEL_MAP);
    f.CloseMap();
    seen.clear();
    ASSERT_TRUE(f.RunUntil(
        [&] {
            seen.insert(f.game->State());
            const bool turn = f.game->State() == GameState::PLAYER_TURN;
            EXPECT_TRUE(turn || !f.game->KeyRing().Shown()) << "state " << StateNumber(f.game->State());
            return turn;
        },
        60000));
    EXPECT_EQ(seen.count(GameState::INITIAL_FILL), 1u) << "the filling was seen";
    EXPECT_TRUE(f.game->Focus().Shown());
    EXPECT_TRUE(f.game->KeyRing().Shown());
}
