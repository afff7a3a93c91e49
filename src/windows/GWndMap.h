// The level map: a full-screen modal window with the landscape and one
// station per level along a winding path. Finished levels show a sun, the
// current level an animated sun, the levels ahead rain clouds that grow
// heavier along the path; a few stations twinkle at random. OK, Enter and
// Escape close it.
#ifndef WINDOWS_GWNDMAP_H
#define WINDOWS_GWNDMAP_H

#include <SDL.h>

#include "engine/LClipButton.h"
#include "engine/LEngine.h"
#include "windows/GModalWindow.h"
#include "windows/MapStations.h"

class GWndMap : public GModalWindow {
public:
    static constexpr int kStationCount = kMapStationCount;
    static constexpr int kTwinkleMs = 2000;   // how long one twinkle plays, ms
    static constexpr int kMaxTwinkling = 2;   // a new twinkle starts only while at most this many run
    static constexpr int kCurrentTimer = -1;  // twinkle timer of the current level's station

    // A map window of w × h at (px, py); the main window uses 800 × 600. The
    // target is borrowed (null for a window attached to a parent).
    GWndMap(SDL_Surface* screen, int px, int py, int pw, int ph);
    ~GWndMap() override = default;

    void OnTimer(int elapsedMs, int frameMs) override;
    void OnControlClick(LClipControl* c) override;

    // Shows the map on top of stack, modal, for the level index (0-based)
    // and rebuilds its stations and button from scratch.
    virtual void Open(WindowStack& stack, int levelIndex);

    // The clip id a station shows for a level index.
    static int StationClipId(int station, int levelIndex);

    // The station clips and the OK button; adopted by this window (AdoptClip,
    // AdoptControl), null before the first Open.
    LClipButton* okButton = nullptr;
    LClip* stations[kStationCount] = {};

private:
    // The twinkle step of one tick (see OnTimer).
    void Twinkle(int elapsedMs);
};

#endif  // WINDOWS_GWNDMAP_H
