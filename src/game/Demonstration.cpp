/*
 * Moves the demonstration's cursor and blinks its text, telling the caller through Step's commands
 * when to aim or click. SetOff sends the cursor towards a target and sets moving_; a later Step
 * finds the cursor at rest and returns kClick.
 */
#include "game/Demonstration.h"

#include "content/ClipId.h"
#include "engine/EngineConstants.h"
#include "engine/LClip.h"
#include "game/model/GameState.h"

Demonstration::Demonstration(LEngine* window)
{
    cursor_ = NewWindowPicture(window, kClipDemoCursor, false);
    text_ = NewWindowPicture(window, kClipDemoText, false);
    textBlink_.Start(kTextBlinkMs, true);
    timer_.Start(kStepMs, true);
}

Demonstration::~Demonstration() = default;

void Demonstration::Start()
{
    if (cursor_ != nullptr) {
        cursor_->ClearWaypoints();
        cursor_->SetPos(kStartX, kStartY);
        cursor_->SetVisible(true);
    }
    moving_ = false;
    on_ = true;
    timer_.Start(kStepMs, true);
}

void Demonstration::Stop()
{
    if (cursor_ != nullptr) {
        cursor_->ClearWaypoints();
        cursor_->SetVisible(false);
    }
    HideText();
    moving_ = false;
    on_ = false;
}

void Demonstration::HideText()
{
    if (text_ != nullptr)
        text_->SetVisible(false);
}

bool Demonstration::CursorPosition(int& x, int& y) const
{
    if (cursor_ == nullptr)
        return false;
    x = TruncCoord(cursor_->X());
    y = TruncCoord(cursor_->Y());
    return true;
}

void Demonstration::ParkCursor(bool animated)
{
    if (cursor_ == nullptr || !cursor_->IsVisible())
        return;
    // Waypoint speeds are fractions of the window per 30 ms, so the extra 1.0 crosses it in about
    // one step.
    const double speed = kCursorSpeed + (animated ? 0.0 : 1.0);
    cursor_->MoveTo(Waypoint(0, 0, speed), true, kKeepDepth);
}

Demonstration::Command Demonstration::Step(int ms, GameState state, bool continueShown)
{
    if (text_ != nullptr) {
        // In these states the text gives way to the continue text, and the blink timer stands
        // still.
        if (state == GameState::PRE_END_LEVEL_BAD || state == GameState::PRE_END_LEVEL_GOOD ||
            state == GameState::END_LEVEL_GOOD || state == GameState::END_LEVEL_BAD ||
            state == GameState::LIGHTNING_VERTICAL) {
            text_->SetVisible(!continueShown);
        } else if (textBlink_.Step(ms)) {
            text_->SetVisible(!text_->IsVisible());
        }
    }
    if (cursor_ == nullptr)
        return Command::kNone;

    // Clearing moving_ first makes each trip yield a single kClick. The step timer does not
    // advance in that call.
    if (moving_ && !cursor_->IsMoving()) {
        moving_ = false;
        return Command::kClick;
    }
    // The timer is stepped before the state is tested, so it runs in other states too.
    if (timer_.Step(ms) && (state == GameState::PLAYER_TURN || state == GameState::NO_MOVES))
        return state == GameState::NO_MOVES ? Command::kAimAtCloud : Command::kAimAtDrop;
    return Command::kNone;
}

void Demonstration::Clicked()
{
    if (cursor_ == nullptr)
        return;
    cursor_->Play(CLIP_PLAY_FORWARD);
    cursor_->RestartStepTime();
    cursor_->SetFrame(0);
}

void Demonstration::SetOff(int x, int y, bool animated)
{
    targetX_ = x;
    targetY_ = y;
    const double speed = kCursorSpeed + (animated ? 0.0 : 1.0);
    // Needs a cursor; Step returns an aim command only when there is one.
    cursor_->MoveTo(Waypoint(targetX_, targetY_, speed), true, kKeepDepth);
    moving_ = true;
}
