/*
 * Rebuilds the map from clips on every Open and then animates it from the timer. Open stores a
 * state in each station clip's user value: kCurrentTimer for the current level, 0 for a station at
 * rest, and Twinkle later writes positive counts there. The tip takes its own path: a press finds
 * the station, ShowTip restarts tipMs_, and OnTimer hides the tip once its time is up.
 */
#include "windows/GWndMap.h"

#include <algorithm>
#include <cstdlib>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "windows/WindowClips.h"
#include "windows/WindowConstants.h"
#include "platform/Random.h"

namespace {

// Step periods of the station animations, ms.
constexpr int kCurrentStationPeriod = 400;
constexpr int kStationPeriodBase = 250;
constexpr int kStationPeriodSpread = 251;  // a draw % this is added to the base

// Stations per rain picture along the path before the last one.
constexpr double kStationsPerRainPicture = 17.0;

// What the station tip keeps clear of the map's edges, pixels.
constexpr int kTipEdge = 12;

// Gives 250 to 500 ms for a draw of 0 or more, as the divisor 251 makes 500 reachable. A draw of
// 600 leaves 98, so the period is 348 ms.
int RandomStationPeriod()
{
    return kStationPeriodBase + EffectsRandom().Next() % kStationPeriodSpread;
}

}  // namespace

GWndMap::GWndMap(SDL_Surface* screen, int px, int py, int pw, int ph) : GModalWindow(screen, px, py, pw, ph)
{}

// The rain ids must follow kClipMapSun in order, since the last line computes them. Dividing by a
// negative number and cutting towards zero makes the subtraction add: station 20 gives 20 / -17 =
// -1.18, cut to -1, so kClipMapSun + 3.
int GWndMap::StationClipId(int station, int levelIndex)
{
    if (station < levelIndex) {
        return kClipMapSun;
    }
    if (station == levelIndex) {
        return kClipMapSunActive;
    }
    if (station == kStationCount - 1) {
        return kClipMapRain4;
    }
    // 1..16 rain1, 17..33 rain2, 34..49 rain3: the clouds get heavier every 17 stations.
    return kClipMapSun + 2 - static_cast<int>(station / -kStationsPerRainPicture);
}

int GWndMap::StationTipFrame(int station, int levelIndex)
{
    if (station < levelIndex) {
        return kTipCleared;
    }
    return station == levelIndex ? kTipNow : kTipAhead;
}

int GWndMap::StationAt(int x, int y)
{
    int best = -1;
    // Starting at the squared radius refuses anything farther out. An offset of (12, 16) gives 144
    // + 256 = 400, exactly 20 pixels, and still counts. On a tie the later station wins.
    int bestSquare = kStationHitRadius * kStationHitRadius;
    for (int i = 0; i < kStationCount; ++i) {
        const int dx = x - kMapStations[i][0], dy = y - kMapStations[i][1];
        const int square = dx * dx + dy * dy;
        if (square <= bestSquare) {
            best = i;
            bestSquare = square;
        }
    }
    return best;
}

void GWndMap::Open(WindowStack& stack, int levelIndex)
{
    Attach(stack);
    StampClip(ClipLib::CreateClip(kClipMapBackground, false));
    // Clips of an earlier opening go; the map is rebuilt for this level.
    RemoveAll();
    okButton = nullptr;
    tip = nullptr;
    tipStation_ = -1;
    levelIndex_ = levelIndex;
    // A station whose clip cannot be created is skipped below, so without this its pointer would
    // still be the one from before RemoveAll.
    for (LClip*& s : stations) {
        s = nullptr;
    }

    for (int i = 0; i < kStationCount; ++i) {
        LClip* s = AdoptClip(ClipLib::CreateClip(StationClipId(i, levelIndex), false));
        if (s == nullptr) {
            continue;
        }
        s->SetPos(kMapStations[i][0], kMapStations[i][1]);
        s->SetAnchors(s->PicW() / 2, s->PicH() / 2);
        if (i == levelIndex) {
            // Being negative, this value keeps Twinkle from timing, stopping or picking the
            // station.
            s->SetUserValue(kCurrentTimer);
            s->SetPeriod(kCurrentStationPeriod);
        } else {
            s->SetUserValue(0);
            s->SetPeriod(RandomStationPeriod());
            s->Stop();
        }
        stations[i] = s;
    }
    // The first station always plays, whatever it shows.
    if (stations[0] != nullptr) {
        stations[0]->Play(CLIP_PLAY_FORWARD);
    }

    okButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipMapOk, kWindowClickSound));
    tip = AdoptClip(ClipLib::CreateClip(kClipMapStationTip, false));
    if (tip != nullptr) {
        tip->Stop();
        tip->SetVisible(false);
    }
}

void GWndMap::ShowTip(int station)
{
    if (tip == nullptr) {
        return;
    }
    const int cx = kMapStations[station][0], cy = kMapStations[station][1];
    const int tipW = tip->PicW(), tipH = tip->PicH();
    const int left = std::clamp(cx - tipW / 2, kTipEdge, kWindowWidth - kTipEdge - tipW);
    // With a centre at y 60 and a tip 40 high, 60 - 22 - 40 = -2 is above kTipEdge, so the tip
    // goes below the station at 82.
    int top = cy - kTipGap - tipH;
    if (top < kTipEdge) {
        top = cy + kTipGap;
    }
    tip->SetFrame(StationTipFrame(station, levelIndex_));
    tip->SetPos(left, top);
    tip->SetVisible(true);
    tipStation_ = station;
    tipMs_ = 0;
}

void GWndMap::HideTip()
{
    if (tip != nullptr) {
        tip->SetVisible(false);
    }
    tipStation_ = -1;
}

LClipControl* GWndMap::OnLeftDown(int mx, int my)
{
    LClipControl* taken = GModalWindow::OnLeftDown(mx, my);
    // Controls come first: a press that one of them takes hides the tip, even with a station
    // beneath.
    const int station = taken == nullptr ? StationAt(mx - X(), my - Y()) : -1;
    if (station >= 0) {
        ShowTip(station);
    } else {
        HideTip();
    }
    return taken;
}

void GWndMap::OnTimer(int elapsedMs, int frameMs)
{
    LEngine::OnTimer(elapsedMs, frameMs);
    Twinkle(elapsedMs);
    if (tipStation_ >= 0) {
        tipMs_ += elapsedMs;
        if (tipMs_ >= kTipMs) {
            HideTip();
        }
    }
}

void GWndMap::Twinkle(int elapsedMs)
{
    int running = 0;
    for (LClip* s : stations) {
        if (s == nullptr || s->UserValue() <= 0) {
            continue;
        }
        // A finished twinkle's timer stays at the limit instead of counting on
        // for ever (it would overflow after weeks on the map).
        if (s->UserValue() < kTwinkleMs) {
            s->SetUserValue(std::min(s->UserValue() + elapsedMs, kTwinkleMs));
        }
        if (s->UserValue() < kTwinkleMs) {
            ++running;
        } else if (s->Mode() != CLIP_STOPPED || s->Frame() != 0) {
            s->Stop();
            s->SetFrame(0);
        }
    }
    // The check comes before the pick, so with two running a third may still start.
    if (running > kMaxTwinkling) {
        return;
    }
    LClip* picked = stations[EffectsRandom().Next() % kStationCount];
    if (picked == nullptr || picked->UserValue() == kCurrentTimer) {
        return;
    }
    picked->Play(CLIP_PLAY_FORWARD);
    picked->SetPeriod(RandomStationPeriod());
    // Must be above 0, because a timer of 0 is skipped above and the station would not be stopped
    // again.
    picked->SetUserValue(1);
}

void GWndMap::OnControlClick(LClipControl* c)
{
    if (c != nullptr && c == okButton) {
        Close(kResultOk, 0);
    }
}
