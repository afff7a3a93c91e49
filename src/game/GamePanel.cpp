/*
 * Draws numbers into pictures that the window shows. The constructor makes blank boxes and loads
 * one multi-step background and one digit font, both of which stay off the window and serve as
 * sources for drawing. SetNumbers picks a background step from the score's length, then rebuilds
 * each box from nothing: clear, background, number. SetLevel does the same over a flat grey fill,
 * and visibility is switched separately, so a hidden box can be redrawn before it is shown.
 */
#include "game/GamePanel.h"

#include <SDL.h>

#include <cstring>

#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/LClip.h"

namespace {

// Counts decimal digits by repeated division, ignoring the sign: 0 gives 1, and -250 gives 3.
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

// The caller must pass a locked surface with four bytes per pixel and a point inside it, as
// nothing is checked here. Rows are stepped by pitch, which is in bytes and may exceed the width
// times four.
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
    SDL_Surface* text = SDL_CreateRGBSurface(SDL_SWSURFACE, box->w, box->h, 32, 0x00FF0000u, 0x0000FF00u,
                                             0x000000FFu, 0xFF000000u);
    if (text == nullptr)
        return;
    SDL_FillRect(text, nullptr, 0);
    // The font is shared by all the boxes, so its copy mode is put back after this draw.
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
            // Weights glyph against box by the glyph's alpha: glyph 200 over box 100 at alpha 51
            // gives (10200 + 20400) / 255 = 120.
            auto mix = [sa](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * sa + b * (255 - sa)) / 255); };
            PutPixel(box, px, py, SDL_MapRGBA(box->format, mix(sr, dr), mix(sg, dg), mix(sb, db), da));
        }
    }
    SDL_UnlockSurface(box);
    SDL_UnlockSurface(text);
    SDL_FreeSurface(text);
}

}  // namespace

GamePanel::GamePanel(LEngine* window)
{
    dropsLabel_ = NewWindowPicture(window, kClipDropsLabel, true);
    slash_ = NewWindowPicture(window, kClipSlash, true);
    panelBox_ = ClipLib::CreateClip(kClipPanelBox, false);
    font_ = std::make_unique<BitmapFont>(kClipScoreFont, kFontCharsetDigits);
    const int boxW = panelBox_ != nullptr ? panelBox_->PicW() : 0;
    const int boxH = panelBox_ != nullptr ? panelBox_->PicH() : 0;
    scoreBox_ = NewBlankPicture(window, boxW, boxH, kScoreBoxX, kScoreBoxY, kBoxDepth);
    dropsBox_ = NewBlankPicture(window, boxW, boxH, kDropsBoxX, kDropsBoxY, kBoxDepth);
    targetBox_ = NewBlankPicture(window, boxW, boxH, kTargetBoxX, kTargetBoxY, kBoxDepth);
    levelBox_ = NewBlankPicture(window, kLevelBoxW, kLevelBoxH, 0, 0, kLevelBoxDepth);
    levelBox_->SetVisible(false);
}

GamePanel::~GamePanel() = default;

void GamePanel::Show(bool show)
{
    for (LClip* c : {dropsLabel_.get(), slash_.get(), dropsBox_.get(), targetBox_.get()}) {
        if (c != nullptr)
            c->SetVisible(show);
    }
}

void GamePanel::SetNumbers(int score, int drops, int target)
{
    if (panelBox_ == nullptr || !font_->IsReady())
        return;
    int step = Digits(score) - 1;
    const int steps = panelBox_->FrameCount();
    // Scores longer than the background has steps stay on the last one: with 4 steps, 123456 asks
    // for step 5 and gets 3.
    if (step >= steps)
        step = steps > 0 ? steps - 1 : 0;
    panelBox_->SetFrame(step);
    step_ = step;

    const int values[3] = {score, drops, target};
    LClip* boxes[3] = {scoreBox_.get(), dropsBox_.get(), targetBox_.get()};
    for (int i = 0; i < 3; ++i) {
        LClip* box = boxes[i];
        if (box->Surface() == nullptr)
            continue;
        SDL_Surface* s = box->Surface();
        // Without this the previous number would remain wherever the background leaves pixels
        // uncovered.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        box->DrawClipAt0(*panelBox_, true);
        const int y = (box->PicH() - font_->Height()) / 2 + 3;
        DrawNumberOver(*font_, s, y, values[i]);
        box->MarkChanged();
    }
}

void GamePanel::SetLevel(int number)
{
    SDL_Surface* s = levelBox_->Surface();
    if (s == nullptr)
        return;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 150, 150, 150, 255));
    // The grey fill is opaque and the blend keeps the box's alpha, so the whole box stays opaque.
    // Without a ready font it is left plain grey.
    if (font_->IsReady())
        DrawNumberOver(*font_, s, 0, number);
    levelBox_->MarkChanged();
}

void GamePanel::ShowLevel(bool show)
{
    levelBox_->SetVisible(show);
}
