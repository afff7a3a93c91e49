#include "windows/GWndIntro.h"

#include <cstdlib>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "engine/Waypoint.h"
#include "platform/Random.h"
#include "platform/Log.h"

namespace {

// A clip of the clip table given to the window; null when the row yields
// none (only when a test's ProcessExit returned instead of ending the program).
LClip* AddTableClip(LEngine& window, int clipId)
{
    return window.AdoptClip(ClipLib::CreateClip(clipId, false));
}

}  // namespace

GWndIntro::GWndIntro(SDL_Surface* screen, int px, int py, int pw, int ph)
    : LEngine(screen, px, py, pw, ph, false)
{
    LClip* logo = AddTableClip(*this, kClipIntroLogo);
    if (logo != nullptr) {
        logo->Stop();
    }
    AddTableClip(*this, kClipIntroText);
    drop = AddTableClip(*this, kClipIntroDrop);
    if (drop != nullptr) {
        dropStartY = static_cast<int>(drop->Y());
        drop->Play(CLIP_PLAY_FORWARD);
        drop->SetPeriod(kDropPeriod);
    }
}

double GWndIntro::FallSpeed(int loadPercent)
{
    // Floating point on purpose: 0 % divides by zero into a speed of 0. The
    // formula would grow without bound towards 70 % and turn negative above,
    // sending the drop up and off the screen.
    const double p = loadPercent < kFastestFallPercent ? loadPercent : kFastestFallPercent;
    return 0.5 / ((70.0 - p) * 2000.0 / p / 20.0);
}

int GWndIntro::LoadRows()
{
    Clock& clock = GameClock();
    const uint32_t start = clock.Ticks();
    int percent = 0;
    do {
        percent = ClipLib::LoadNext();
    } while (percent != -1 && !ClipLib::IsComplete() &&
             clock.Ticks() - start < static_cast<uint32_t>(kLoadBudgetMs));
    return percent;
}

void GWndIntro::Attach(WindowStack& stack)
{
    LEngine::Attach(stack);
    StampClip(ClipLib::CreateClip(kClipIntroBackground, false));
    elapsed = 0;
}

void GWndIntro::OnTimer(int elapsedMs, int frameMs)
{
    // The drop played its first frames and stopped: it starts falling.
    if (drop != nullptr && drop->Mode() == CLIP_STOPPED) {
        drop->Play(CLIP_PLAY_FORWARD);
        drop->SetPeriod(kFallPeriod);
        drop->SetFrame(kFallStep);
        drop->MoveTo(Waypoint(drop->X(), kGroundY, FallSpeed(loadPercent)), true, kKeepDepth);
    }

    loadPercent = LoadRows();
    if (loadPercent == -1) {
        Log("Error init ClipLib.\n");
        Exiter().Exit(kExitCode);
        return;  // a test's exit returns: this tick ends here
    }

    if (drop != nullptr && drop->Frame() < kSplashStep && drop->Y() >= kGroundY) {
        drop->Play(CLIP_PLAY_FORWARD);
        drop->SetFrame(kSplashStep);
    }

    // One draw per tick keeps the random sequence of the start-up as it was
    // designed; the value is not used.
    (void)EffectsRandom().Next();

    elapsed += elapsedMs;
    if (elapsed > kMinShowMs && ClipLib::IsComplete()) {
        Close(1, 0);
    } else {
        LEngine::OnTimer(elapsedMs, frameMs);
    }
}
