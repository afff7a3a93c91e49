#ifndef GAME_GAMEBACKGROUND_H
#define GAME_GAMEBACKGROUND_H

#include <memory>
#include <string>

#include "game/GameCloud.h"

class GameRain;
class LClip;
class LEngine;

// The sky of a level: the level's landscape stamped into the window's
// background, a white mist over it that clears as the level's percent rises,
// the cloud and the rainbow arc, which follow the same percent. While a lost
// level's lightning runs, the mist turns whiter step by step. The game owns
// one background; the window must outlive it.
class GameBackground final {
public:
    static constexpr int kMistW = 700;  // pixels
    static constexpr int kMistH = 600;
    static constexpr int kMistAlpha = 150;     // alpha at percent 0
    static constexpr int kMistFadeW = 100;     // the mist thins out over its rightmost columns
    static constexpr int kWhitenStep = 5;      // alpha added per Whiten
    static constexpr int kLastLandscape = 59;  // b52.jpg

    GameBackground();
    // Release.
    ~GameBackground();

    GameBackground(const GameBackground&) = delete;
    GameBackground& operator=(const GameBackground&) = delete;

    // Makes the rainbow arc and the cloud in engine (borrowed) with the flag,
    // creates the mist (700 x 600 with alpha at (0, 0)) and adds it to the window.
    void Init(LEngine* engine, bool visible);
    // A level starts or is restored: mist white at alpha 150 (shown when
    // visible), the landscape of levelIndex stamped into the window's
    // background, the arc and the cloud reset, whiteness 150. A level index
    // without a landscape picture leaves the window's background as it is.
    void SetLevel(int levelIndex);
    // The level's percent changed. Nothing at all while not visible; else
    // the mist clears in proportion (hidden at 100 and above, untouched
    // below 0), and the cloud and the arc's target follow p.
    void SetPercent(int p);
    // whiteness += 5 and the mist is filled at that alpha; its visibility
    // does not change.
    void Whiten();
    void SetAnimated(bool animated) { animated_ = animated; }

    // Takes the mist, the cloud's picture and the arc's picture out of the window.
    void Release();

    // The mist alpha for percent p (0 ... 99): (100 - p) * 150 / 100.
    static int MistAlphaForPercent(int p);

    GameCloud& Cloud() { return cloud_; }
    const GameCloud& Cloud() const { return cloud_; }
    // The rainbow arc (owned by the background), or null before Init.
    GameRain* Rain() const { return rain_.get(); }
    // The mist clip (owned by the background), or null.
    LClip* Mist() const { return mist_.get(); }
    // Alpha the mist was last filled with.
    int MistAlpha() const { return mistAlpha_; }
    int Whiteness() const { return whiteness_; }
    bool IsAnimated() const { return animated_; }

private:
    void FillMist(int alpha);

    std::unique_ptr<GameRain> rain_;  // owned; its clip is in engine_'s list
    LEngine* engine_ = nullptr;       // not owned
    GameCloud cloud_;
    std::unique_ptr<LClip> mist_;  // owned; lent to engine_'s draw list
    bool animated_ = true;         // the animated flag
    int whiteness_ = kMistAlpha;
    int mistAlpha_ = 0;
};

#endif  // GAME_GAMEBACKGROUND_H
