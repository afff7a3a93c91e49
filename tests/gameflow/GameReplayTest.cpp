#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameFlowSupport.h"

#include "engine/EngineServices.h"
#include "game/GameBackground.h"
#include "game/GameCloud.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/objects/GameTarget.h"
#include "game/objects/SparkPool.h"
#include "platform/Random.h"

using gameflow::Fixture;

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The field row by row, one character a cell: the kind's digit, '.' empty.
std::string FieldText(Game& g)
{
    std::string text;
    GameField& field = g.Field();
    for (int r = 0; r < GameField::kRows; ++r) {
        for (int c = 0; c < field.Columns(); ++c) {
            const GameDrop* d = field.At(c, r);
            text += d != nullptr ? static_cast<char>('0' + d->Kind()) : '.';
        }
        text += '/';
    }
    return text;
}

std::string SlotText(Game& g)
{
    std::string text;
    for (int i = 0; i < GameTarget::kSlots; ++i) {
        const GameDrop* d = g.Tree().SlotDrop(i);
        text += d != nullptr ? static_cast<char>('0' + d->Kind()) : '.';
    }
    return text;
}

// The game's clock for the replay: it moves only with the frames played, so
// the sparks' order (they are sorted by their start times) is the same on
// every run.
class FrameClock final : public Clock {
public:
    uint32_t Ticks() override { return now; }
    uint32_t now = 0;
};

// Plays on for ticks frames: every tenth frame the simple player moves
// when the game waits for it.
void PlayOn(Fixture& f, FrameClock& clock, int ticks)
{
    for (int t = 0; t < ticks; ++t) {
        const GameState state = f.game->State();
        if (t % 10 == 0 && (state == GameState::PLAYER_TURN || state == GameState::NO_MOVES))
            f.PlayOnce();
        f.Tick();
        clock.now += 20;
    }
}

}  // namespace

// A game of the first level saved by the game as it was before its rules
// and pictures were parted (seed 11, ten moves of the simple player, then a
// click on the cloud and three frames: the wave's drops are on their way
// down). It loads as that game and, with a fixed seed, plays on to the
// figures recorded below.
TEST(GameReplay, SavedWaveLoadsAndPlaysOnAsBefore)
{
    const char* source = std::getenv("RAINTREE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string saved = FileBytes(std::string(source) + "/tests/gameflow/files/adding-level1.sav");
    ASSERT_EQ(saved.size(), 8697u);
    const std::string path = gameflow::SaveFile("gameflow_replay");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << saved;
    }
    FrameClock clock;
    Clock* const previous = InstallClock(&clock);
    Fixture f(1234, "gameflow_replay");
    ASSERT_TRUE(f.game->Load());
    EXPECT_EQ(f.game->State(), GameState::ADD_DROPS);
    EXPECT_EQ(f.game->Level(), 0);
    EXPECT_EQ(f.game->Score(), 9);
    EXPECT_EQ(f.game->Percent(), 9);
    EXPECT_EQ(f.game->BeginDrops(), 88);
    EXPECT_EQ(SlotText(*f.game), "01.....");
    EXPECT_EQ(FieldText(*f.game), ".........../.........../...564....6/64542452525/64614550636/42121265026/"
                                  "66430310520/05544063300/31222012231/34351251505/");

    // What the game shows every 15 s of play (750 frames) from here: the
    // wave lands, the level is won at 49 points and the drops leave the
    // field. Recorded when the rules got a random sequence of their own
    // (before, the halo's and the sparks' draws came between the colours,
    // and the same play reached 42 points); from then on nothing but a
    // change of the rules moves these figures.
    struct Checkpoint {
        GameState state;
        int score;
        int percent;
        size_t statesEntered;
        const char* field;
        const char* slots;
    };
    const Checkpoint recorded[] = {
        {GameState::ADD_DROPS, 31, 80, 94,
         ".........../.........../...5......./..542....../3661455.2.4/42121265606/66430310520/05544063300/"
         "31222012231/34351251505/",
         "....456"},
        {GameState::PRE_END_LEVEL_GOOD, 49, 100, 173,
         ".........../.........../.........../...5......./.65144...../26121256.../6643031052./05544063300/"
         "31222012231/34351251505/",
         "0123456"},
        {GameState::PRE_END_LEVEL_GOOD, 49, 100, 173,
         ".........../.........../.........../.........../.........../...21....../...30....../0.544063.../"
         "3122201223./34351251505/",
         "......."},
        {GameState::PRE_END_LEVEL_GOOD, 49, 100, 173,
         ".........../.........../.........../.........../.........../.........../.........../...4......./"
         "...22....../3.351251.../",
         "......."},
    };
    for (const Checkpoint& c : recorded) {
        PlayOn(f, clock, 750);
        SCOPED_TRACE(c.statesEntered);
        EXPECT_EQ(f.game->State(), c.state);
        EXPECT_EQ(f.game->Score(), c.score);
        EXPECT_EQ(f.game->Percent(), c.percent);
        EXPECT_EQ(f.states.size(), c.statesEntered);
        EXPECT_EQ(FieldText(*f.game), c.field);
        EXPECT_EQ(SlotText(*f.game), c.slots);
    }
    gameflow::RemoveSave("gameflow_replay");
    InstallClock(previous);
}

// The rules draw from a sequence of their own: a game played from a seed
// lets the same colours fall in the same columns however many sparks the
// pictures throw meanwhile.
TEST(GameReplay, SparksChangeNoColourThatFalls)
{
    struct Run {
        std::vector<std::string> fields;
        int effectsDraw = 0;  // the effects' next draw after the game
    };
    FrameClock clock;
    Clock* const previous = InstallClock(&clock);
    Run runs[2];
    for (int extraBursts = 0; extraBursts < 2; ++extraBursts) {
        Fixture f(77, "gameflow_sparks");
        clock.now = 0;
        ASSERT_TRUE(f.StartToPlayerTurn());
        Run& run = runs[extraBursts];
        for (int k = 0; k < 6; ++k) {
            for (int t = 0; t < 250; ++t) {
                if (extraBursts != 0 && t % 5 == 0)
                    f.game->Sparks().Burst(t % 7, 300.0, 200.0, false, t % 2 == 0, 6);
                PlayOn(f, clock, 1);
            }
            run.fields.push_back(FieldText(*f.game) + " " + SlotText(*f.game) + " " +
                                 std::to_string(f.game->Score()));
        }
        run.effectsDraw = EffectsRandom().Next();
    }
    InstallClock(previous);
    EXPECT_NE(runs[0].effectsDraw, runs[1].effectsDraw) << "the extra sparks drew nothing";
    EXPECT_GT(runs[0].fields.back().size(), 0u);
    EXPECT_EQ(runs[0].fields, runs[1].fields);
}
