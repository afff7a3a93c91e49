#include "GameFlowSupport.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TestKit.h"
#include "engine/ClipLib.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameField.h"
#include "game/objects/BallPool.h"
#include "game/objects/ObjectSound.h"
#include "game/objects/RingOffsetTable.h"
#include "windows/Globals.h"
#include "windows/GWndHelp.h"
#include "windows/GWndMap.h"

namespace gameflow {

std::vector<int>& Sounds()
{
    static std::vector<int> sounds;
    return sounds;
}

void ClearSounds()
{
    Sounds().clear();
}

namespace {

int RecordSound(int id, int)
{
    Sounds().push_back(id);
    return 1;
}

LEngine* gWindow = nullptr;

// At the end of the program the shared window goes, and with it the halo
// balls the process-wide pool keeps (so that a leak check sees a clean exit).
class WindowEnvironment final : public ::testing::Environment {
public:
    void TearDown() override
    {
        BallPool::Instance().Destroy();
        delete gWindow;
        gWindow = nullptr;
        ClipLib::Shutdown();
    }
};

const ::testing::Environment* const kWindowEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment());

} // namespace

LEngine* Window()
{
    // Kept for the whole program: the ball pool holds on to its first window.
    LEngine*& window = gWindow;
    if (window == nullptr) {
        window = new LEngine(testkit::OpenScreen(), 0, 0, 800, 600, false);
        testkit::LoadWholeClipTable();
        FillRingOffsetTable();
        SetObjectSoundPlayer(RecordSound);
        mkdir("savep", 0755);
    }
    return window;
}

void RemoveSave(const char* player)
{
    std::remove((std::string("savep/") + player + ".sav").c_str());
}

Fixture::Fixture(unsigned seed, const char* player)
{
    Window();
    Globals.PlayerName = player;
    Globals.DontShowBeginHelp = false;
    std::srand(seed);
    ClearSounds();
    Recreate();
}

Fixture::~Fixture()
{
    game.reset();
    Globals.PlayerName = kDefaultPlayerName;
}

void Fixture::Recreate()
{
    game.reset();
    game.reset(new Game(Window(), &host));
    states.clear();
    game->SetStateListener([this](int, int to) { states.push_back(to); });
}

void Fixture::Tick(int ms)
{
    Window()->OnTimer(ms, 20);
    game->Tick(ms);
}

void Fixture::Run(int ms)
{
    for (int t = 0; t < ms; t += 20)
        Tick();
}

void Fixture::CloseMap()
{
    GWndMap map(nullptr, 0, 0, 800, 600);
    game->OnChildClosed(&map, -1, 0);
}

void Fixture::CloseHelp(int result, bool ticked)
{
    GWndHelp help(nullptr, 0, 0, 800, 600);
    help.SyncDontShow(ticked, true);
    game->OnChildClosed(&help, result, 0);
}

bool Fixture::StartToPlayerTurn()
{
    game->SetState(Game::NEW_GAME);
    Tick();
    if (game->State() != Game::LEVEL_MAP)
        return false;
    CloseMap();
    return RunUntil([this] { return game->State() == Game::PLAYER_TURN; }, 60000);
}

void Fixture::PlayOnce()
{
    if (game->State() == Game::PLAYER_TURN) {
        int x = 0, y = 0;
        game->Field().MovableDropPoint(false, x, y);
        if (x != GameField::kNoPoint) {
            // As a player does: point at the drop (it lights up), then click.
            game->OnMouseMove(x, y);
            Tick();
            if (game->State() == Game::PLAYER_TURN)
                game->OnClick(x, y);
            return;
        }
    }
    if (game->State() == Game::PLAYER_TURN || game->State() == Game::NO_MOVES) {
        const GameCloud& cloud = game->Background().Cloud();
        game->OnClick(cloud.CentreX(), cloud.CentreY());
    }
}

bool Fixture::Entered(int state) const
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace gameflow
