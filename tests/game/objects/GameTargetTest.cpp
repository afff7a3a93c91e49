/*
 * Plays the tree of GameTarget, seven slots that take one drop per colour, from empty to full and
 * back. Accept takes over a drop only if it fits; ticking the window and then the tree lets it
 * land, which Give and Settle bundle for the tests. Once full, SendToRainbow starts the drops
 * flying, after which the markers return and the tree is idle and empty again. Other tests cover
 * the markers' highlights, the tips reached through the running game, and saving and loading. The
 * fixture's window has to outlive the tree, tips and ball pool built on it.
 */
#include "game/objects/GameTarget.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/LClip.h"
#include "game/GameDrop.h"
#include "game/RunningGame.h"
#include "game/SkyTestSupport.h"
#include "game/objects/BallPool.h"
#include "ServiceDoubles.h"
#include "game/objects/TargetMarker.h"
#include "game/objects/Tips.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/Random.h"

namespace {

// The running game as the tree sees it: its tips and its halo balls.
class FakeGame final : public RunningGame {
public:
    // Borrowed from the fixture and null until StartGame, so most tests run the tree in a game
    // without tips.
    Tips* tips = nullptr;
    std::unique_ptr<BallPool> balls;
    Tips* GetTips() override { return tips; }
    bool IsDemo() const override { return false; }
    BallPool* HaloBalls() override { return balls.get(); }
};

class GameTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(skytest::GeneratedArtPresent());
        ASSERT_NE(skytest::Screen(), nullptr) << SDL_GetError();
        window = skytest::MakeWindow();
        // The pool comes before the tree, whose game hands it out through HaloBalls.
        game.balls.reset(new BallPool(window.get(), BallPool::kBalls));
        tree.reset(new GameTarget(window.get(), true, &game));
        tree->ResetAll();
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, in which case there may be no
        // window to take down.
        if (window == nullptr) {
            return;
        }
        // Users go before what they use: the tree with its drops, then the tips and the pool their
        // balls came from, and the window last.
        tree.reset();
        tips.reset();
        game.balls.reset();
        window.reset();
        ClipLib::Shutdown();
    }

    // A resting drop of kind in the field, not yet given to the tree.
    std::unique_ptr<GameDrop> FieldDrop(int kind)
    {
        auto d = std::make_unique<GameDrop>(window.get(), true, &game);  // visible: it brings its halo
        d->Place(100, 210, kind, false);
        return d;
    }

    // Offers a drop of colour to the tree and lets it land; false if refused.
    bool Give(int colour)
    {
        std::unique_ptr<GameDrop> d = FieldDrop(colour);
        // Accept takes the pointer by reference and empties it only on success. A refused drop
        // still belongs to d and is destroyed on return.
        if (!tree->Accept(d)) {
            return false;
        }
        Settle();
        return true;
    }

    // Ticks the window and the tree until the tree rests (or 2000 ticks).
    void Settle()
    {
        // The window moves the clips first, so the tree sees this tick's arrivals. Running out of
        // ticks is not reported, so tests that depend on rest check the state themselves.
        for (int i = 0; i < 2000; ++i) {
            window->OnTimer(20, 20);
            tree->Tick(20);
            if (tree->State() == GameTarget::kIdle && tree->AllArrived()) {
                // An idle tree with all drops landed may still have markers on their way home, so
                // they have to stand still too.
                bool moving = false;
                for (int s = 0; s < GameTarget::kSlots; ++s) {
                    moving = moving || tree->Marker(s)->IsMoving();
                }
                if (!moving) {
                    return;
                }
            }
        }
    }

    void StartGame()
    {
        // The tree finds the tips through game.GetTips(), so the pointer is set there as well as
        // kept here.
        tips.reset(new Tips(window.get()));
        game.tips = tips.get();
    }

    std::string SavePath() const
    {
        // The test's name in the file name keeps tests from overwriting each other's save.
        return std::string("tree_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".sav";
    }

    std::unique_ptr<LEngine> window;
    std::unique_ptr<GameTarget> tree;
    std::unique_ptr<Tips> tips;
    FakeGame game;
    testkit::RecordingSound sounds;
};

TEST_F(GameTargetTest, CollectsARunOfColoursFromEitherEnd)
{
    EXPECT_EQ(tree->State(), GameTarget::kBorn);
    ASSERT_EQ(tree->SlotCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const TargetMarker* m = tree->Marker(i);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->Clip(), nullptr);
        EXPECT_EQ(m->State(), TargetMarker::kBirth);
        EXPECT_EQ(m->Clip()->Z(), -9);
        int x = 0, y = 0;
        GameTarget::SlotPosition(i, x, y);
        EXPECT_EQ(static_cast<int>(m->Clip()->X()), x);
        EXPECT_EQ(static_cast<int>(m->Clip()->Y()), y);
    }

    // An empty tree takes any colour, and the run then grows only by its neighbours: after 3 that
    // is 2 or 4, which is why 0 is refused next.
    ASSERT_TRUE(Give(3));
    ASSERT_NE(tree->SlotDrop(3), nullptr);
    EXPECT_EQ(tree->SlotDrop(3)->Kind(), 3);
    int x = 0, y = 0;
    tree->SlotDrop(3)->Position(x, y);
    EXPECT_EQ(x, 609);
    EXPECT_EQ(y, 310);
    EXPECT_FALSE(Give(0));  // not next to the run
    EXPECT_TRUE(Give(2));
    EXPECT_TRUE(Give(4));
    EXPECT_FALSE(Give(3));  // its slot is taken
}

TEST_F(GameTargetTest, FreeEndsAndAcceptableColours)
{
    // left and right are the free slots beside the run: 2 and 4 when only 3 is filled, and -1
    // where the run touches that end. An empty or full tree reports its special value for both.
    // The filled colours are listed in an order in which each one can be accepted.
    struct Case {
        std::vector<int> filled;
        int left, right;
        std::vector<int> acceptable;
    };
    const Case cases[] = {
        {{}, GameTarget::kTreeEmpty, GameTarget::kTreeEmpty, {0, 1, 2, 3, 4, 5, 6}},
        {{3}, 2, 4, {2, 4}},
        {{0, 1, 2}, -1, 3, {3}},
        {{4, 5, 6}, 3, -1, {3}},
        {{0, 1, 2, 3, 4, 5, 6}, GameTarget::kTreeFull, GameTarget::kTreeFull, {}},
    };
    for (const Case& k : cases) {
        // Without this the drops of the previous case would still fill their slots.
        tree->ResetAll();
        for (int c : k.filled) {
            ASSERT_TRUE(Give(c)) << c;
        }
        int left = 0, right = 0;
        tree->FreeEnds(left, right);
        EXPECT_EQ(left, k.left);
        EXPECT_EQ(right, k.right);
        EXPECT_EQ(tree->IsFull(), k.filled.size() == 7);
        for (int c = 0; c < 7; ++c) {
            // The probe is only asked about and stays with the test, so it is made invisible and
            // without a game.
            GameDrop probe(window.get(), false);
            probe.Place(100, 210, c, false);
            const bool want = std::find(k.acceptable.begin(), k.acceptable.end(), c) != k.acceptable.end();
            EXPECT_EQ(tree->CanAccept(probe), want) << "filled " << k.filled.size() << " colour " << c;
        }
    }
}

TEST_F(GameTargetTest, BonusDropsAreNeverAccepted)
{
    for (int kind : {GameDrop::kBonusVertical, GameDrop::kBonusAddDrops, GameDrop::kBonusHorizontal}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<GameDrop> d = FieldDrop(kind);
        EXPECT_TRUE(tree->CanAccept(*d));  // an empty tree takes any colour ...
        EXPECT_FALSE(tree->Accept(d));     // ... but a bonus has no slot
        EXPECT_NE(d, nullptr);             // and the caller keeps it
    }
    int left = 0, right = 0;
    tree->FreeEnds(left, right);
    EXPECT_EQ(left, GameTarget::kTreeEmpty);
    // No tick has run and no drop was taken, so the tree is still in its first state.
    EXPECT_EQ(tree->State(), GameTarget::kBorn);
}

TEST_F(GameTargetTest, ARunEndingAtTheBottomPulsesOnlyAboveIt)
{
    StartGame();
    // The run grows upwards from slot 6, since each colour has to touch the one before.
    for (int c : {6, 5, 4}) {
        ASSERT_TRUE(Give(c));
    }
    tree->UpdateHighlights(true, true);
    // With slots 4 to 6 filled the only free end is 3, so it alone pulses. The slots farther up
    // are off and the filled ones fade out.
    const int expected[7] = {TargetMarker::kOff,    TargetMarker::kOff,     TargetMarker::kOff,
                             TargetMarker::kPulse,  TargetMarker::kFadeOut, TargetMarker::kFadeOut,
                             TargetMarker::kFadeOut};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tree->Marker(i)->State(), expected[i]) << i;
    }
    // One request for tip 1, at the marker above the run.
    ASSERT_EQ(tips->Displays().size(), 1u);
    EXPECT_EQ(tips->Displays()[0].id, 1);
    EXPECT_EQ(tips->Tip(1)->shownInGame, 1);
}

TEST_F(GameTargetTest, AnEmptyTreePulsesEveryMarkerWithOneTip)
{
    StartGame();
    SeedRandom(5);
    tree->ShowHint(false);  // Born: no hint yet
    EXPECT_TRUE(tips->Displays().empty());
    // Hints are ignored until the tree has left kBorn, so it is ticked to rest before the second
    // request.
    Settle();
    ASSERT_EQ(tree->State(), GameTarget::kIdle);
    tree->ShowHint(true);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tree->Marker(i)->State(), TargetMarker::kPulse) << i;
    }
    // Seven markers pulse, yet the request shows a single tip and not one per marker.
    EXPECT_EQ(tips->Displays().size(), 1u);
}

TEST_F(GameTargetTest, AFullTreeGoesToTheRainbowAndItsMarkersReturn)
{
    for (int c = 0; c < 7; ++c) {
        ASSERT_TRUE(Give(c));
    }
    ASSERT_TRUE(tree->IsFull());
    tree->SendToRainbow();
    EXPECT_TRUE(tree->IsCollecting());
    EXPECT_EQ(sounds.Count(GameTarget::kSoundRainbow), 1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tree->Marker(i)->State(), TargetMarker::kCollect);
        ASSERT_TRUE(tree->SlotDrop(i)->IsMoving());
        EXPECT_EQ(tree->SlotDrop(i)->MainClip()->Z(), GameTarget::kDropDepth);
        // The last waypoint is compared because the path may have several; all seven drops end at
        // the same point.
        const Waypoint& w = tree->SlotDrop(i)->MainClip()->Waypoints().back();
        EXPECT_EQ(w.x, 560);
        EXPECT_EQ(w.y, 330);
    }

    // The drops fly, the markers come back and the drops' balls wait for the game.
    int ticks = 0;
    // Stops on the first tick in kReturning, before the markers are home, so their return can be
    // checked. 3000 ticks of 20 ms make a minute at most.
    while (tree->State() != GameTarget::kReturning && ticks < 3000) {
        window->OnTimer(20, 20);
        tree->Tick(20);
        ++ticks;
    }
    ASSERT_EQ(tree->State(), GameTarget::kReturning);
    int left = 0, right = 0;
    tree->FreeEnds(left, right);
    EXPECT_EQ(left, GameTarget::kTreeEmpty);
    std::vector<HaloBall*> balls;
    // The tree's own list still has the same length after the call, as the next line compares the
    // two.
    tree->TakeCollectedBalls(balls);
    EXPECT_EQ(balls.size(), tree->CollectedBalls().size());
    EXPECT_FALSE(balls.empty());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tree->Marker(i)->State(), TargetMarker::kReturn);
        EXPECT_TRUE(tree->Marker(i)->IsMoving());
    }
    Settle();
    EXPECT_EQ(tree->State(), GameTarget::kIdle);
    for (int i = 0; i < 7; ++i) {
        const TargetMarker* m = tree->Marker(i);
        // The slots are empty again, so every colour is welcome and all the markers pulse.
        EXPECT_EQ(m->State(), TargetMarker::kPulse);
        EXPECT_EQ(static_cast<int>(m->Clip()->X()), m->HomeX());
        EXPECT_EQ(static_cast<int>(m->Clip()->Y()), m->HomeY());
        EXPECT_TRUE(m->Clip()->IsVisible());
    }
}

TEST_F(GameTargetTest, AHiddenTreeArrivesAtOnce)
{
    tree->SetVisible(false);
    for (int c = 0; c < 7; ++c) {
        ASSERT_TRUE(Give(c));
    }
    tree->SendToRainbow();
    int ticks = 0;
    // A hidden tree skips the flights and is idle within 4 ticks. The cap of 10 lies above that
    // bound, so a slow tree fails the check instead of looping on.
    while (tree->State() != GameTarget::kIdle && ticks < 10) {
        window->OnTimer(20, 20);
        tree->Tick(20);
        ++ticks;
    }
    EXPECT_EQ(tree->State(), GameTarget::kIdle);
    EXPECT_LE(ticks, 4);
}

TEST_F(GameTargetTest, SavedTreeLoadsBackWithItsMarkers)
{
    for (int c : {3, 2, 4}) {
        ASSERT_TRUE(Give(c));
    }
    const std::string path = SavePath();
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    tree->Save(writer, "Game.");
    // The save has to be committed before the reader opens the same path.
    ASSERT_TRUE(writer.Commit());

    // A second tree on the same window, so the saved one stays available for comparing the free
    // ends.
    GameTarget loaded(window.get(), true);
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(loaded.Load(reader, "Game."));
    std::remove(path.c_str());

    // Loaded drops count as landing, even though the saved tree was at rest.
    EXPECT_EQ(loaded.State(), GameTarget::kLanding);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(loaded.SlotDrop(i) != nullptr, i >= 2 && i <= 4) << i;
    }
    int x = 0, y = 0;
    loaded.SlotDrop(2)->Position(x, y);
    EXPECT_EQ(x, 599);
    EXPECT_EQ(y, 269);
    // Load sets the markers itself, with no call to UpdateHighlights here: the run 2 to 4 fades
    // out, its free ends 1 and 5 pulse, and 0 and 6 are off.
    const int expected[7] = {TargetMarker::kOff,     TargetMarker::kPulse,   TargetMarker::kFadeOut,
                             TargetMarker::kFadeOut, TargetMarker::kFadeOut, TargetMarker::kPulse,
                             TargetMarker::kOff};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(loaded.Marker(i)->State(), expected[i]) << i;
    }
    int l1 = 0, r1 = 0, l2 = 0, r2 = 0;
    tree->FreeEnds(l1, r1);
    loaded.FreeEnds(l2, r2);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);
}

TEST_F(GameTargetTest, AMissingKeyEndsTheLoadKeepingTheSlotsBeforeIt)
{
    const std::string path = SavePath();
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    for (int i = 0; i < 4; ++i) {  // slots 0-3 only
        // Slot 0 is stored as empty and slots 1 to 3 as filled, while 4 to 6 have no key at all.
        // The load therefore fails at slot 4.
        writer.Put("Game.GameTarget.", "DropNumber" + std::to_string(i), i >= 1);
    }
    ASSERT_TRUE(writer.Commit());
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_FALSE(tree->Load(reader, "Game."));
    std::remove(path.c_str());
    // Slot 0 is empty because the save says so, slots 4 to 6 because the load ended before them.
    EXPECT_EQ(tree->SlotDrop(0), nullptr);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NE(tree->SlotDrop(i), nullptr) << i;
    }
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(tree->SlotDrop(i), nullptr) << i;
    }
}

}  // namespace
