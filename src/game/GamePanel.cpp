// The panel of numbers under the field, the hints the game gives when the
// player waits, the auto-play demonstration and the developer keys: further
// operations of Game beside the rules.
#include "game/Game.h"

#include <SDL/SDL.h>

#include <cstring>

#include "engine/BitmapFont.h"
#include "engine/EngineConstants.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"

namespace {

// SDL key numbers and modifier masks of the developer keys.
constexpr int kKey1 = 49;
constexpr int kKey2 = 50;
constexpr int kKeyE = 101;
constexpr int kKeyR = 114;
constexpr int kModCtrl  = 0xc0;
constexpr int kModShift = 0x3;
constexpr int kModAlt   = 0x300;

constexpr int kNoPosition = -999999;   // a tip without an arrow target

// Idle-hint tips and where they point.
constexpr int kTipUpper   = 4;
constexpr int kTipCloud   = 8;
constexpr int kTipScore   = 9;
constexpr int kTipTarget  = 10;
constexpr int kTipMove    = 2;
constexpr int kScoreTipX  = 544, kScoreTipY  = 552;
constexpr int kTargetTipX = 614, kTargetTipY = 550;
const int kFreeTips[] = {16, 13, 14, 15};

int Digits(int n)
{
    if (n < 0)
        n = -n;
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

Uint32 PixelAt(const SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    Uint32 v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

void PutPixel(SDL_Surface* s, int x, int y, Uint32 v)
{
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    std::memcpy(p, &v, 4);
}

// Writes n centred at y into the box picture, blending the glyphs over its
// colours and keeping its own alpha. The library's blit between two
// surfaces with alpha channels does not keep the destination's alpha on
// this platform (whole rows of the box turned transparent), so the glyphs
// are copied to a scratch surface and blended here pixel by pixel.
void DrawNumberOver(BitmapFont& font, SDL_Surface* box, int y, int n)
{
    if (box == nullptr || box->format->BytesPerPixel != 4)
        return;
    SDL_Surface* text = SDL_CreateRGBSurface(SDL_SWSURFACE, box->w, box->h, 32, 0x00FF0000u,
                                             0x0000FF00u, 0x000000FFu, 0xFF000000u);
    if (text == nullptr)
        return;
    SDL_FillRect(text, nullptr, 0);
    const bool copy = font.CopyAlpha();
    font.SetCopyAlpha(true);
    font.DrawNumberCentered(text, y, n, 0);
    font.SetCopyAlpha(copy);

    SDL_LockSurface(text);
    SDL_LockSurface(box);
    for (int py = 0; py < box->h; ++py) {
        for (int px = 0; px < box->w; ++px) {
            Uint8 sr, sg, sb, sa;
            SDL_GetRGBA(PixelAt(text, px, py), text->format, &sr, &sg, &sb, &sa);
            if (sa == 0)
                continue;
            Uint8 dr, dg, db, da;
            SDL_GetRGBA(PixelAt(box, px, py), box->format, &dr, &dg, &db, &da);
            auto mix = [sa](Uint8 a, Uint8 b) {
                return static_cast<Uint8>((a * sa + b * (255 - sa)) / 255);
            };
            PutPixel(box, px, py, SDL_MapRGBA(box->format, mix(sr, dr), mix(sg, dg), mix(sb, db), da));
        }
    }
    SDL_UnlockSurface(box);
    SDL_UnlockSurface(text);
    SDL_FreeSurface(text);
}

} // namespace

void Game::UpdateNumbers(int n)
{
    if (!animated_)
        return;
    if (n == -1)
        n = field_->CountDrops();
    if (panelBox_ == nullptr || scoreFont_ == nullptr || !scoreFont_->IsReady())
        return;
    int step = Digits(score_) - 1;
    const int steps = panelBox_->FrameCount();
    if (step >= steps)
        step = steps > 0 ? steps - 1 : 0;
    panelBox_->SetFrame(step);
    panelStep_ = step;

    const int values[3] = {score_, n, TargetDrops()};
    LClip* boxes[3] = {scoreBox_, dropsBox_, targetBox_};
    for (int i = 0; i < 3; ++i) {
        LClip* box = boxes[i];
        if (box == nullptr || box->Surface() == nullptr)
            continue;
        SDL_Surface* s = box->Surface();
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        box->DrawClipAt0(*panelBox_, true);
        const int y = (box->PicH - scoreFont_->Height()) / 2 + 3;
        DrawNumberOver(*scoreFont_, s, y, values[i]);
        box->changed = true;
    }
}

void Game::FillLevelBox()
{
    if (levelBox_ == nullptr || levelBox_->Surface() == nullptr)
        return;
    SDL_Surface* s = levelBox_->Surface();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 150, 150, 150, 255));
    if (scoreFont_ != nullptr && scoreFont_->IsReady())
        DrawNumberOver(*scoreFont_, s, 0, level_ + 1);
    levelBox_->changed = true;
}

void Game::ShowIdleHints()
{
    tree_->ShowHint(false);
    int x = 0, y = 0;
    field_->MovableDropPoint(false, x, y);
    tips_->Show(kTipUpper, x, y, nullptr, false);
    const GameCloud& cloud = background_->Cloud();
    tips_->Show(kTipCloud, cloud.CentreX(), cloud.CentreY(), nullptr, false);
    tips_->Show(kTipScore, kScoreTipX, kScoreTipY, nullptr, false);
    tips_->Show(kTipTarget, kTargetTipX, kTargetTipY, nullptr, false);
    for (int id : kFreeTips)
        tips_->Show(id, kNoPosition, kNoPosition, nullptr, false);
}

void Game::ShowMoveHint()
{
    GameDrop* drop = field_->RandomMovableDrop();
    if (drop == nullptr)
        return;
    drop->Sparkle();
    int x = 0, y = 0;
    drop->Centre(x, y);
    tips_->Show(kTipMove, x, y, nullptr, false);
}

void Game::StartDemo()
{
    if (demoCursor_ != nullptr) {
        demoCursor_->waypoints.clear();
        demoCursor_->SetPos(400, 300);
        demoCursor_->SetVisible(true);
    }
    demoCursorMoving_ = false;
    demo_ = true;
    demoTimer_.Start(kDemoStepMs, true);
    SetState(NEW_GAME);
}

void Game::StopDemo()
{
    if (demoCursor_ != nullptr) {
        demoCursor_->waypoints.clear();
        demoCursor_->SetVisible(false);
    }
    if (demoText_ != nullptr)
        demoText_->SetVisible(false);
    demoCursorMoving_ = false;
    demo_ = false;
}

void Game::EndDemo()
{
    StopDemo();
    if (Load())
        OpenLevelMapOver();
    else
        SetState(NEW_GAME);
}

void Game::DemoStep(int ms)
{
    if (demoText_ != nullptr) {
        if (state_ == PRE_END_LEVEL_BAD || state_ == PRE_END_LEVEL_GOOD ||
            state_ == END_LEVEL_GOOD || state_ == END_LEVEL_BAD || state_ == LIGHTNING_VERTICAL) {
            const bool continueShown = clickContinue_ != nullptr && clickContinue_->Visible;
            demoText_->SetVisible(!continueShown);
        } else if (demoTextBlink_.Step(ms)) {
            demoText_->SetVisible(!demoText_->Visible);
        }
    }
    if (demoCursor_ == nullptr)
        return;

    if (demoCursorMoving_ && demoCursor_->waypoints.empty()) {
        demoCursorMoving_ = false;
        OnClick(demoTargetX_, demoTargetY_);
        demoCursor_->mode = CLIP_PLAY_FORWARD;
        demoCursor_->TimeWait = 0;
        demoCursor_->SetFrame(0);
    } else if (demoTimer_.Step(ms) && (state_ == PLAYER_TURN || state_ == NO_MOVES)) {
        if (state_ == NO_MOVES) {
            const GameCloud& cloud = background_->Cloud();
            demoTargetX_ = cloud.CentreX();
            demoTargetY_ = cloud.CentreY();
        } else {
            int x = 0, y = 0;
            field_->MovableDropPoint(true, x, y);
            demoTargetX_ = x;
            demoTargetY_ = y;
        }
        const double speed = kDemoCursorSpeed + (animated_ ? 0.0 : 1.0);
        demoCursor_->MoveTo(Waypoint(demoTargetX_, demoTargetY_, speed), true, kKeepDepth);
        demoCursorMoving_ = true;
    }
}

int Game::OnKeyDown(int key, int modifiers)
{
    const bool allHeld = (modifiers & kModCtrl) != 0 && (modifiers & kModShift) != 0 &&
                         (modifiers & kModAlt) != 0;
    const bool noneHeld = (modifiers & (kModCtrl | kModShift | kModAlt)) == 0;
    if (key == kKey1 && allHeld) {
        NextLevel();
        FillLevelBox();
        if (levelBox_ != nullptr)
            levelBox_->SetVisible(true);
    } else if (key == kKey2 && allHeld) {
        level_ -= 2;
        NextLevel();
        FillLevelBox();
    } else if (key == kKeyE && noneHeld) {
        VerticalLightning(4);
    } else if (key == kKeyR && noneHeld) {
        HorizontalLightning();
    }
    return 0;
}
