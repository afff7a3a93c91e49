// The player's records and statistics as Game plays: every hook the game
// calls is here, so the rest of the game knows the records by one line each.
// The demonstration and a closing game (which runs fast to a stable state)
// never count; a level the developer keys touched is marked and not counted.
#include "game/Game.h"

#include <SDL.h>

#include "content/ClipId.h"
#include "engine/LClip.h"

PlayerStats* Game::Recording() const
{
    return IsDemo() ? nullptr : stats_;
}

void Game::RecordLevelEnd(bool won)
{
    if (PlayerStats* stats = Recording())
        lastOutcome_ = stats->LevelEnded(Level(), won, Score());
    else
        lastOutcome_ = LevelOutcome();
}

void Game::RecordCount(PlayerStats::Counter c)
{
    if (PlayerStats* stats = Recording())
        stats->Count(c);
}

void Game::RecordPlayTime(int ms)
{
    PlayerStats* stats = Recording();
    if (stats != nullptr && !exiting_)
        stats->AddPlayTime(ms);
}

void Game::RecordDeveloperKey(int key, bool allHeld, bool noneHeld)
{
    const bool levelKey = allHeld && (key == SDLK_1 || key == SDLK_2);
    const bool lightningKey = noneHeld && (key == SDLK_e || key == SDLK_r);
    PlayerStats* stats = Recording();
    if (stats != nullptr && (levelKey || lightningKey))
        stats->SpoilLevel();
}

void Game::ShowNewBest()
{
    newBest_.reset();
    if (lastOutcome_.newBestScore || lastOutcome_.newFastest)
        newBest_ = NewWindowPicture(window_, kClipNewBest, true);
}
