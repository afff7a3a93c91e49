// Input of Game: the mouse and the click rules, the developer keys, and the
// windows the game asked for closing.
#include "game/Game.h"

#include <SDL/SDL.h>

#include "engine/LClip.h"
#include "game/Demonstration.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GameHost.h"
#include "game/GamePanel.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"

// The main window pauses and resumes the game; nothing changes in play.
void Game::Pause() {}
void Game::Resume() {}

int Game::OnMouseMove(int x, int y)
{
    // Remembered for the hover highlight of the next tick.
    mouseX_ = x;
    mouseY_ = y;
    return 0;
}

int Game::OnLeftUp(int, int)
{
    return 0;
}
int Game::OnRightUp(int, int)
{
    return 0;
}
int Game::OnRightDown(int, int)
{
    return 0;
}
int Game::OnWheelDown(int, int)
{
    return 0;
}
int Game::OnWheelUp(int, int)
{
    return 0;
}
void Game::OnClipArrived(LClip*) {}
void Game::OnControlClick(LClipControl*) {}

int Game::OnLeftDown(int x, int y)
{
    if (IsDemo())
        EndDemo();
    else
        OnClick(x, y);
    return 0;
}

void Game::OnClick(int x, int y)
{
    if (tips_->OnClick(x, y))
        return;

    if (state_ == PLAYER_TURN && field_->Contains(x, y)) {
        const int column = (x - field_->OriginX()) / GameField::kCellW;
        const int row = (y - GameField::kTop) / GameField::kCellH;
        // A click in the same frame as the move onto the drop (a tap, a quick
        // hand) comes before the tick's hover test has lit the drop up; the
        // test runs for the click's point first, so the click counts as one
        // after a pause does.
        const GameDrop* target = field_->At(column, row);
        if (target != nullptr && target->State() != GameDrop::HOVER_OK &&
            target->State() != GameDrop::HOVER_BAD) {
            mouseX_ = x;
            mouseY_ = y;
            HoverField(x, y);
        }
        GameDrop* drop = field_->PickDrop(column, row, badClicks_).release();  // SendToTree owns it
        if (drop != nullptr) {
            badClicks_ = 0;
            SendToTree(drop);
            tips_->Hide(kTipMove);
            tips_->Hide(kTipUpper);
        }
    } else if (state_ == PRE_END_LEVEL_GOOD || state_ == END_LEVEL_GOOD) {
        Enter(END_LEVEL_GOOD);
        Advance();
    } else if (state_ == NO_MOVES) {
        Advance();
    } else if (state_ == PRE_END_LEVEL_BAD || state_ == END_LEVEL_BAD || lostFlag_) {
        level_ -= 2;
        if (level_ < -1)
            SetState(NEW_GAME);
        else
            NextLevel();
    }

    if (state_ == PLAYER_TURN && background_->Cloud().Contains(x, y)) {
        AddDrops(DropsPerCloudClick());
        tips_->Hide(kTipCloud);
    }
}

void Game::OnHelpClosed()
{
    if (host_ != nullptr)
        host_->SetPaused(false);
    Advance();
}

void Game::OnMapClosed()
{
    if (host_ != nullptr)
        host_->SetPaused(false);
    Advance();
}

int Game::OnKeyDown(int key, int modifiers)
{
    const bool allHeld = (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_SHIFT) != 0 &&
                         (modifiers & KMOD_ALT) != 0;
    const bool noneHeld = (modifiers & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT)) == 0;
    if (key == SDLK_1 && allHeld) {
        NextLevel();
        FillLevelBox();
        panel_->ShowLevel(true);
    } else if (key == SDLK_2 && allHeld) {
        level_ -= 2;
        NextLevel();
        FillLevelBox();
    } else if (key == SDLK_e && noneHeld) {
        VerticalLightning(4);
    } else if (key == SDLK_r && noneHeld) {
        HorizontalLightning();
    }
    return 0;
}

void Game::Hover()
{
    int x = mouseX_;
    int y = mouseY_;
    if (IsDemo())
        demonstration_->CursorPosition(x, y);
    HoverField(x, y);
    tree_->OnMouseMove(x, y);
}

void Game::HoverField(int x, int y)
{
    if (!field_->Contains(x, y))
        return;
    int lower = 0, upper = 0;
    tree_->FreeEnds(lower, upper);
    field_->Hover((x - field_->OriginX()) / GameField::kCellW, (y - GameField::kTop) / GameField::kCellH,
                  lower, upper);
}
