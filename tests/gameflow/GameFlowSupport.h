#ifndef TESTS_GAMEFLOW_GAMEFLOWSUPPORT_H
#define TESTS_GAMEFLOW_GAMEFLOWSUPPORT_H

#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameHost.h"

class LEngine;

// Helpers of the game-flow tests: one 800 × 600 root window for the whole
// program (the halo's ball pool keeps the window of its first user), the
// generated pictures, a host that records what the game asks of the main
// window, and a recorder of the sounds the game plays.
namespace gameflow {

// The shared window; every clip-table row loaded and the ring table filled.
LEngine* Window();

// The main window as the game sees it: it only writes down the requests.
class FakeHost final : public GameHost {
public:
    void ShowLevelMap(int level) override { maps.push_back(level); }
    void ShowHelp() override { ++helps; }
    void SetPaused(bool paused) override { pauses.push_back(paused); }

    std::vector<int> maps;  // level index of every map request
    int helps = 0;
    std::vector<bool> pauses;
};

// Sounds played by game code since the last Clear (the real player stays silent).
const std::vector<int>& Sounds();
void ClearSounds();

// A game in the shared window with a recording host, the state changes
// written down, and the saved game in a file of its own.
struct Fixture {
    // seed: the srand seed; player: the save file's player name.
    explicit Fixture(unsigned seed, const char* player = "gameflow");
    ~Fixture();

    // One frame as the main window runs it: the window moves and animates
    // its clips, then the game ticks.
    void Tick(int ms = 20);
    // Ticks for about ms.
    void Run(int ms);
    // Ticks until pred holds or limitMs passed; true when it held.
    template <class Pred> bool RunUntil(Pred pred, int limitMs)
    {
        for (int t = 0; t < limitMs; t += 20) {
            if (pred())
                return true;
            Tick();
        }
        return pred();
    }
    // The level map / help page closes as the main window reports it.
    void CloseMap();
    void CloseHelp();
    // A new game from construction to the player's turn of level index 0
    // (map closed by the test). True when the turn came.
    bool StartToPlayerTurn();
    // The simple player's move: an acceptable top drop when there is one,
    // else the cloud. Only in PLAYER_TURN and NO_MOVES.
    void PlayOnce();
    // Recreates the game with settings (the old one is destroyed without
    // saving).
    void Recreate();
    // States entered, in order (every change, also inside one tick).
    bool Entered(GameState state) const;

    FakeHost host;
    GameSettings settings;  // help at start off, the player's save file, developer keys on
    std::unique_ptr<Game> game;
    std::vector<GameState> states;
};

// The save file of player, and its removal.
std::string SaveFile(const char* player);
void RemoveSave(const char* player);

}  // namespace gameflow

#endif  // TESTS_GAMEFLOW_GAMEFLOWSUPPORT_H
