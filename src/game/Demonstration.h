#ifndef GAME_DEMONSTRATION_H
#define GAME_DEMONSTRATION_H

#include "game/model/GameCounter.h"
#include "game/WindowPicture.h"

class DemoControls;
class LClip;
class LEngine;

// The auto-play demonstration: a cursor that moves to a drop the tree takes
// (or to the cloud when no drop can be moved) and clicks it, and the
// blinking "demonstration" text. It owns its two pictures (in the window's
// draw list) and its timers; the game starts and stops it and steps it
// every tick while it is on, handing it the few controls it plays with.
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

    // One tick of the game: the text blinks (on the end screens it stands in
    // for the click-to-continue text); a cursor that arrived clicks, and
    // every kStepMs in the player's turn or with no moves it sets off to its
    // next target.
    void Step(int ms, DemoControls& game);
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
