#ifndef GAME_GAMEHOST_H
#define GAME_GAMEHOST_H

// What the running game asks of the window that holds it: show the level map
// or the help page over the game, and end the pause when such a window has
// closed. The main window implements it; tests use a small double that
// records the calls. The game never owns its host.
class GameHost {
public:
    virtual ~GameHost() = default;

    // Shows the level map for the zero-based level index (pausing the game).
    virtual void ShowLevelMap(int level) = 0;
    // Shows the help page (pausing the game).
    virtual void ShowHelp() = 0;
    // Pauses or ends the pause; the game itself only ever ends it.
    virtual void SetPaused(bool paused) = 0;
};

#endif  // GAME_GAMEHOST_H
