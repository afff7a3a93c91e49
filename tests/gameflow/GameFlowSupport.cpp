#include "GameFlowSupport.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ServiceDoubles.h"
#include "TestKit.h"
#include "engine/ClipLib.h"
#include "engine/EngineServices.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameField.h"
#include "platform/Random.h"

namespace gameflow {

namespace {

// The sound service of the whole program: every effect the game plays.
testkit::RecordingSound& Recorder()
{
    static testkit::RecordingSound recorder;
    return recorder;
}

}  // namespace

const std::vector<int>& Sounds()
{
    // One vector is refilled by each call, so a reference kept from an earlier call changes with
    // the next one.
    static std::vector<int> ids;
    ids.clear();
    for (const std::pair<int, int>& play : Recorder().played)
        ids.push_back(play.first);
    return ids;
}

void ClearSounds()
{
    Recorder().played.clear();
}

namespace {

LEngine* gWindow = nullptr;

// At the end of the program the shared window goes (so that a leak check
// sees a clean exit).
class WindowEnvironment final : public ::testing::Environment {
public:
    void TearDown() override
    {
        // Runs after the last test, when no Fixture's game uses the window; if no test opened it,
        // the delete of null does nothing.
        delete gWindow;
        gWindow = nullptr;
        ClipLib::Shutdown();
    }
};

// Initialised before main, so the registration precedes the test run; googletest owns the object
// and deletes it.
const ::testing::Environment* const kWindowEnvironment = ::testing::AddGlobalTestEnvironment(
    new WindowEnvironment());

}  // namespace

LEngine* Window()
{
    // Kept for the whole program, shared by every game of the tests.
    LEngine*& window = gWindow;
    if (window == nullptr) {
        window = new LEngine(testkit::OpenScreen(), 0, 0, 800, 600, false);
        testkit::LoadWholeClipTable();
        Game::PrepareRingTable();
        Recorder();  // installed from now on
        // The result is ignored because the call fails harmlessly when an earlier run left the
        // directory.
        mkdir("savep", 0755);
    }
    return window;
}

std::string SaveFile(const char* player)
{
    return std::string("savep/") + player + ".sav";
}

void RemoveSave(const char* player)
{
    std::remove(SaveFile(player).c_str());
}

Fixture::Fixture(unsigned seed, const char* player)
{
    Window();
    settings.dontShowBeginHelp = false;
    settings.saveFile = SaveFile(player);
    settings.developerKeys = true;  // the tests drive the game with them
    SeedRandom(seed);
    ClearSounds();
    Recreate();
}

Fixture::~Fixture()
{
    // Members die in reverse order, states before game, so the game goes first here while its
    // listener can still write to states.
    game.reset();
}

void Fixture::Recreate()
{
    game.reset();
    game.reset(new Game(Window(), &host, settings));
    states.clear();
    game->SetStateListener([this](GameState, GameState to) { states.push_back(to); });
}

void Fixture::Tick(int ms)
{
    Window()->OnTimer(ms, 20);
    game->Tick(ms);
}

void Fixture::Run(int ms)
{
    // Rounds up to whole ticks: 50 ms takes three, which is 60 ms.
    for (int t = 0; t < ms; t += 20)
        Tick();
}

void Fixture::CloseMap()
{
    game->OnMapClosed();
}

void Fixture::CloseHelp()
{
    game->OnHelpClosed();
}

bool Fixture::StartToPlayerTurn()
{
    game->SetState(GameState::NEW_GAME);
    Tick();
    if (game->State() != GameState::LEVEL_MAP)
        return false;
    CloseMap();
    return RunUntil([this] { return game->State() == GameState::PLAYER_TURN; }, 60000);
}

void Fixture::PlayOnce()
{
    if (game->State() == GameState::PLAYER_TURN) {
        int x = 0, y = 0;
        game->Field().MovableDropPoint(false, x, y);
        if (x != GameField::kNoPoint) {
            // As a player does: point at the drop (it lights up), then click.
            game->OnMouseMove(x, y);
            Tick();
            if (game->State() == GameState::PLAYER_TURN)
                game->OnClick(x, y);
            return;
        }
    }
    if (game->State() == GameState::PLAYER_TURN || game->State() == GameState::NO_MOVES) {
        const GameCloud& cloud = game->Background().Cloud();
        game->OnClick(cloud.CentreX(), cloud.CentreY());
    }
}

bool Fixture::Entered(GameState state) const
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace gameflow
