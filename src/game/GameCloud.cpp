/*
 * Keeps one cloud picture in the window that matches the level's percent. SetPercent and Reset
 * store the percent and go through Refresh, which swaps the clip; hit tests and centres are read
 * from the clip now shown.
 */
#include "game/GameCloud.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/WindowPicture.h"

namespace {

// Top-left of the drawn frame: the anchor position minus the frame's anchor.
int Left(const LClip& c)
{
    return static_cast<int>(c.X()) - c.AlignX();
}
int Top(const LClip& c)
{
    return static_cast<int>(c.Y()) - c.AlignY();
}

}  // namespace

GameCloud::~GameCloud()
{
    Release();
}

void GameCloud::Init(LEngine* engine, bool visible)
{
    engine_ = engine;
    visible_ = visible;
    percent_ = 0;
}

int GameCloud::ClipForPercent(int p)
{
    if (p >= 100) {
        return -1;
    }
    if (p < 0) {
        p = 0;
    }
    // Integer division makes the six ranges: 16 gives 96 / 100 = 0, 17 gives 102 / 100 = 1, and 99
    // gives 594 / 100 = 5, the last picture.
    return kClipCloudFirst + p * kPictures / 100;
}

void GameCloud::SetPercent(int p)
{
    percent_ = p < 0 ? 0 : (p > 100 ? 100 : p);
    Refresh();
}

void GameCloud::Reset()
{
    percent_ = 0;
    Refresh();
}

void GameCloud::Refresh()
{
    // The old picture goes first, so none is left behind when the percent has no picture or there
    // is no window.
    Release();
    const int id = ClipForPercent(percent_);
    if (id < 0 || engine_ == nullptr) {
        return;
    }
    clip_ = ClipLib::CreateClip(id, false);
    if (clip_ != nullptr) {
        engine_->ShowClip(*clip_);
    }
}

bool GameCloud::Contains(int x, int y) const
{
    if (clip_ == nullptr) {
        return false;
    }
    const int left = Left(*clip_);
    const int top = Top(*clip_);
    return left <= x && x < left + clip_->PicW() && top <= y && y < top + clip_->PicH();
}

int GameCloud::CentreX() const
{
    return clip_ != nullptr ? Left(*clip_) + clip_->PicW() / 2 : 0;
}

int GameCloud::CentreY() const
{
    return clip_ != nullptr ? Top(*clip_) + clip_->PicH() / 2 : 0;
}

void GameCloud::Release()
{
    clip_.reset();
}
