#ifndef GAME_OBJECTS_GAMERAIN_H
#define GAME_OBJECTS_GAMERAIN_H

#include <memory>

#include "game/model/GameCounter.h"
#include "game/objects/RainCurves.h"

class LClip;
class LEngine;

// The rainbow arc across the sky: the player's measure of progress. The arc
// is revealed from its right end (at the tree) leftwards in proportion to a
// percentage, with a 50-pixel soft edge between the hidden and the shown
// part, and creeps towards its target by one percent every 100 ms.
class GameRain final {
public:
    static constexpr int kMinPercent = 6;      // the stub next to the tree
    static constexpr int kSoftEdge = 50;       // pixels of the opacity ramp
    static constexpr int kStepPeriodMs = 100;  // one percent per step

    // No picture yet: Reset makes it. The engine shows the arc's clip and
    // is not owned.
    explicit GameRain(LEngine* engine);
    // Removes and destroys the arc's clip.
    ~GameRain();

    GameRain(const GameRain&) = delete;
    GameRain& operator=(const GameRain&) = delete;

    // Rebuilds the arc picture, fully hidden, then shows the 6 % stub.
    void Reset();
    // The percentage the arc creeps towards; nothing changes until Step.
    void SetTarget(int percent);
    // Moves the shown percentage one step towards the target once per
    // 100 ms; every step down plays the shrinking sound.
    void Step(int elapsedMs);
    // Ms before Step reveals more or less of the arc; kNotDueMs at its target.
    int MsUntilDue() const;
    // Shows exactly percent (kept in 6 … 100 for the picture; Current()
    // keeps the value passed).
    void Reveal(int percent);

    // Window point in the middle of the band at the middle of the soft edge
    // for percent (6 … 100). Leaves x, y unchanged when there is no picture.
    void EndPoint(int percent, int& x, int& y) const;
    // Height in the band at window x: mode −1 the middle of the band, any
    // other mode a little above its top edge. The result is in the arc
    // picture's own coordinates.
    int BandY(int x, int mode) const;
    // Corners of the band 50 px either side of x (picture coordinates): top
    // and bottom at x − 50, then top and bottom at x + 50. Writes nothing
    // when there is no picture.
    // Returns false then.
    bool BandCorners(int x, BandQuad& out) const;

    int Current() const { return current_; }
    int Target() const { return target_; }
    int FadeStart() const { return fadeStart_; }
    int VisibleStart() const { return visibleStart_; }
    // The arc's clip (owned by this object), or null before Reset.
    LClip* Clip() const { return clip_.get(); }

private:
    // Top (min B) and height (max A − top) of the band over columns x1 … x2.
    void BandRect(int x, int w, int& top, int& h) const;
    void Invalidate(int x, int y, int w, int h);

    std::unique_ptr<LClip> clip_;  // owned, lent to engine_: clip 146
    GameCounter stepCounter_;      // 100 ms, repeating
    LEngine* engine_;              // not owned
    int current_;                  // last percentage passed to Reveal, before clamping
    int target_;
    int fadeStart_;     // left edge of the soft edge, picture x
    int visibleStart_;  // left edge of the fully shown part, picture x
};

#endif  // GAME_OBJECTS_GAMERAIN_H
