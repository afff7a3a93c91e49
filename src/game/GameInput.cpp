// Input of Game: the mouse and the click rules, the developer keys, and the
// windows the game asked for closing.
#include "game/Game.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <utility>

#include "engine/FocusRing.h"
#include "engine/LClip.h"
#include "game/Demonstration.h"
#include "game/GameBackground.h"
#include "game/GameCloud.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GameHost.h"
#include "game/GamePanel.h"
#include "game/model/TipId.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"

// The main window pauses and resumes the game; nothing changes in play.
int Game::OnMouseMove(int x, int y)
{
    if (x != mouseX_ || y != mouseY_)
        HideKeyFocus();  // the pointer takes over again
    // Remembered for the hover highlight of the next tick.
    mouseX_ = x;
    mouseY_ = y;
    return 0;
}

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
    if (EndCardJustShown())
        return;  // the card of the level that just ended is read first

    if (State() == GameState::PLAYER_TURN && field_->Contains(x, y)) {
        const int column = (x - field_->OriginX()) / GameField::kCellW;
        const int row = (y - GameField::kTop) / GameField::kCellH;
        // A click in the same frame as the move onto the drop (a tap, a quick
        // hand) comes before the tick's hover test has lit the drop up; the
        // test runs for the click's point first, so the click counts as one
        // after a pause does.
        const GameDrop* target = field_->At(column, row);
        if (target != nullptr && target->State() != GameDrop::HOVER_OK &&
            target->State() != GameDrop::HOVER_BAD)
            HoverField(x, y);
        std::unique_ptr<GameDrop> drop = field_->PickDrop(column, row, badClicks_);
        if (drop != nullptr) {
            badClicks_ = 0;
            SendToTree(std::move(drop));
            tips_->Hide(TipId::kMove);
            tips_->Hide(TipId::kUpperLayer);
        }
    } else if (State() == GameState::PRE_END_LEVEL_GOOD || State() == GameState::END_LEVEL_GOOD) {
        Enter(GameState::END_LEVEL_GOOD);
        Advance();
    } else if (State() == GameState::NO_MOVES) {
        Advance();
    } else if (State() == GameState::PRE_END_LEVEL_BAD || State() == GameState::END_LEVEL_BAD || LostFlag()) {
        GoBackAfterLoss();
    }

    if (State() == GameState::PLAYER_TURN && background_->Cloud().Contains(x, y)) {
        AddDrops(rules_.DropsPerCloudClick());
        tips_->Hide(TipId::kCloud);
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
    // The developer keys need the developer setting; without it they are
    // keys like any other.
    const bool allHeld = developerKeys_ && (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_SHIFT) != 0 &&
                         (modifiers & KMOD_ALT) != 0;
    const bool noneHeld = developerKeys_ && (modifiers & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT)) == 0;
    RecordDeveloperKey(key, allHeld, noneHeld);
    if (key == SDLK_1 && allHeld) {
        NextLevel();
        FillLevelBox();
        panel_->ShowLevel(true);
    } else if (key == SDLK_2 && allHeld) {
        rules_.StepBack();  // the developer key goes back a level, never to a new game
        NextLevel();
        FillLevelBox();
    } else if (key == SDLK_e && noneHeld) {
        VerticalLightning(4);
    } else if (key == SDLK_r && noneHeld) {
        HorizontalLightning();
    } else if (KeyFocus::IsFocusKey(key) && (modifiers & (KMOD_CTRL | KMOD_ALT)) == 0) {
        if (State() != GameState::PLAYER_TURN || IsDemo())
            return 0;
        keyFocus_.OnKey(key, FilledColumns(), background_->Cloud().Clip() != nullptr);
        FollowKeyFocus();
        return 1;
    } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & (KMOD_CTRL | KMOD_ALT)) == 0) {
        if (State() == GameState::PLAYER_TURN && !IsDemo() && !keyFocus_.Shown()) {
            keyFocus_.OnKey(SDLK_DOWN, FilledColumns(), false);  // show where the focus is first
            FollowKeyFocus();
            return 1;
        }
        int x = -1, y = -1;  // off the field, the cloud and the tips
        KeyPoint(x, y);
        OnLeftDown(x, y);
        return 1;
    }
    return 0;
}

void Game::HideKeyFocus()
{
    keyFocus_.Hide();
    if (keyRing_ != nullptr)
        keyRing_->Hide();
}

std::vector<bool> Game::FilledColumns() const
{
    std::vector<bool> filled(static_cast<size_t>(field_->Columns()));
    for (int c = 0; c < field_->Columns(); ++c)
        filled[static_cast<size_t>(c)] = field_->TopRow(c) < kFieldRows;
    return filled;
}

bool Game::KeyPoint(int& x, int& y) const
{
    if (!keyFocus_.Shown() || IsDemo())
        return false;
    if (keyFocus_.Where() == KeyFocus::Place::kCloud) {
        const GameCloud& cloud = background_->Cloud();
        if (cloud.Clip() == nullptr)
            return false;
        x = cloud.CentreX();
        y = cloud.CentreY();
        return true;
    }
    const int c = keyFocus_.Column();
    if (c < 0 || c >= field_->Columns() || field_->TopRow(c) >= kFieldRows)
        return false;
    x = field_->OriginX() + c * kCellWidth + kCellWidth / 2;
    y = kFieldTop + field_->TopRow(c) * kCellHeight + kCellHeight / 2;
    return true;
}

void Game::FollowKeyFocus()
{
    if (!keyFocus_.Shown())
        return;
    // While the level fills or ends there is nothing to pick: the ring goes
    // and comes back where the focus is on the player's turn.
    const GameState s = State();
    if (s == GameState::LEVEL_START || s == GameState::INITIAL_FILL || s == GameState::WAIT_FIRST_ON_TREE ||
        rules_.IsLevelOver()) {
        keyRing_->Hide();
        return;
    }
    keyFocus_.Follow(FilledColumns(), background_->Cloud().Clip() != nullptr);
    int x = 0, y = 0;
    if (!KeyPoint(x, y)) {
        keyRing_->Hide();
        return;
    }
    SDL_Rect r;
    if (keyFocus_.Where() == KeyFocus::Place::kCloud) {
        const LClip* cloud = background_->Cloud().Clip();
        r.x = static_cast<Sint16>(std::trunc(cloud->X()) - cloud->AlignX());
        int top = static_cast<int>(std::trunc(cloud->Y())) - cloud->AlignY();
        int height = cloud->PicH();
        // The cloud's picture starts above the window: the ring stays whole
        // inside it.
        if (top < FocusRing::kMargin) {
            height -= FocusRing::kMargin - top;
            top = FocusRing::kMargin;
        }
        r.y = static_cast<Sint16>(top);
        r.w = static_cast<Uint16>(cloud->PicW());
        r.h = static_cast<Uint16>(height > 0 ? height : 0);
    } else {
        r.x = static_cast<Sint16>(x - kCellWidth / 2);
        r.y = static_cast<Sint16>(y - kCellHeight / 2);
        r.w = kCellWidth;
        r.h = kCellHeight;
    }
    keyRing_->Show(r);
}

void Game::Hover()
{
    int x = mouseX_;
    int y = mouseY_;
    if (IsDemo())
        demonstration_->CursorPosition(x, y);
    else
        KeyPoint(x, y);  // the keyboard focus rests where the pointer would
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
