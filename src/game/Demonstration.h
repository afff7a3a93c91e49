#ifndef GAME_DEMONSTRATION_H
#define GAME_DEMONSTRATION_H

#include "game/model/GameCounter.h"
#include "game/model/GameState.h"
#include "game/WindowPicture.h"

class LClip;
class LEngine;

// The auto-play demonstration: a cursor that moves to a drop the tree takes
// (or to the cloud when no drop can be moved) and clicks it, and the
// blinking "demonstration" text. It owns its two pictures (in the window's
// draw list) and its timers; the game starts and stops it and steps it
// every tick while it is on. It reads the game's state and answers with
// what to do (a click, or where to aim); the game carries that out.
class Demonstration {
public:
    // Clip ids of the cursor and the text.
    static constexpr int kStepMs = 3000;  // the cursor picks its next target
    static constexpr int kTextBlinkMs = 1000;
    static constexpr double kCursorSpeed = 0.01;
    static constexpr int kStartX = 400, kStartY = 300;  // where the cursor comes in

    // Off, both pictures hidden in window (borrowed, may be null).
    explicit Demonstration(LEngine* window);
    ~Demonstration();

    Demonstration(const Demonstration&) = delete;
    Demonstration& operator=(const Demonstration&) = delete;

    // Turns it on: the cursor shows at its start point and waits a step.
    void Start();
    // Turns it off: cursor and text hidden.
    void Stop();
    bool IsOn() const { return on_; }

    // What the demonstration asks the game to do in a tick.
    enum class Command {
        kNone,
        kClick,       // click at Target(), then call Clicked()
        kAimAtCloud,  // no drop can move: SetOff to the cloud's centre
        kAimAtDrop,   // SetOff to a drop the tree takes
    };
    // One tick of the game in state, which it only reads: the text blinks
    // (on the end screens it stands in for the click-to-continue text,
    // continueShown); a cursor that arrived asks for its click, and every
    // kStepMs in the player's turn or with no moves it asks for its next
    // target.
    Command Step(int ms, GameState state, bool continueShown);
    // The click was made: the cursor plays its press.
    void Clicked();
    // The cursor sets off to (x, y), fast when the game is not animated.
    // Only after Step asked for a target (there is a cursor).
    void SetOff(int x, int y, bool animated);
    // A won level: a shown cursor goes to the corner.
    void ParkCursor(bool animated);
    void HideText();
    // The cursor's position; false when there is no cursor.
    bool CursorPosition(int& x, int& y) const;

    LClip* Cursor() const { return cursor_.get(); }
    LClip* Text() const { return text_.get(); }
    bool CursorMoving() const { return moving_; }
    void Target(int& x, int& y) const
    {
        x = targetX_;
        y = targetY_;
    }

private:
    // Owned, lent to the window (WindowPicture).
    WindowPicture cursor_;
    WindowPicture text_;
    GameCounter timer_;  // the cursor's next target
    GameCounter textBlink_;
    bool on_ = false;
    bool moving_ = false;  // on its way to (targetX_, targetY_)
    int targetX_ = 0;
    int targetY_ = 0;
};

#endif  // GAME_DEMONSTRATION_H
