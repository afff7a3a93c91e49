// The level map: a full-screen modal window with the landscape and one
// station per level along a winding path. Finished levels show a sun, the
// current level an animated sun, the levels ahead rain clouds that grow
// heavier along the path; a few stations twinkle at random. A click on a
// station shows for a while a small tip of what it is (cleared, the level
// now, a level ahead). OK, Enter and Escape close it.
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
    static constexpr int kTwinkleMs = 2000;       // how long one twinkle plays, ms
    static constexpr int kMaxTwinkling = 2;       // a new twinkle starts only while at most this many run
    static constexpr int kCurrentTimer = -1;      // twinkle timer of the current level's station
    static constexpr int kTipMs = 3000;           // a station's tip stays this long, ms
    static constexpr int kStationHitRadius = 20;  // a click this near a station's centre is on it, pixels
    static constexpr int kTipGap = 22;            // from a station's centre to its tip's edge, pixels

    // The frames of the station tip (clip kClipMapStationTip).
    enum TipFrame { kTipCleared = 0, kTipNow = 1, kTipAhead = 2 };

    // A map window of w × h at (px, py); the main window uses 800 × 600. The
    // target is borrowed (null for a window attached to a parent).
    GWndMap(SDL_Surface* screen, int px, int py, int pw, int ph);
    ~GWndMap() override = default;

    void OnTimer(int elapsedMs, int frameMs) override;
    void OnControlClick(LClipControl* c) override;
    // A press on a station shows its tip; a press anywhere else hides it.
    LClipControl* OnLeftDown(int mx, int my) override;

    // Shows the map on top of stack, modal, for the level index (0-based)
    // and rebuilds its stations and button from scratch.
    virtual void Open(WindowStack& stack, int levelIndex);

    // The clip id a station shows for a level index.
    static int StationClipId(int station, int levelIndex);
    // The tip frame of a station for a level index, as StationClipId decides.
    static int StationTipFrame(int station, int levelIndex);
    // The station nearest the window point (x, y) within kStationHitRadius,
    // or -1.
    static int StationAt(int x, int y);

    // The station clips and the OK button; adopted by this window (AdoptClip,
    // AdoptControl), null before the first Open.
    LClipButton* okButton = nullptr;
    LClip* stations[kStationCount] = {};
    // The station tip, adopted by this window; hidden until a station is
    // clicked, null before the first Open.
    LClip* tip = nullptr;

    // The station whose tip shows, or -1.
    int TipStation() const { return tipStation_; }

private:
    // The twinkle step of one tick (see OnTimer).
    void Twinkle(int elapsedMs);
    // Shows station's tip above it (below it near the top edge), inside the map.
    void ShowTip(int station);
    void HideTip();

    int levelIndex_ = 0;
    int tipStation_ = -1;
    int tipMs_ = 0;  // how long the tip has shown
};

#endif  // WINDOWS_GWNDMAP_H
