#ifndef GAME_GAMECLOUD_H
#define GAME_GAMECLOUD_H

#include <memory>

class LClip;
class LEngine;

// The cloud above the drop field. New drops are born at its height, the
// player clicks it for more drops, and it shrinks as the level's percent
// rises: six pictures for six ranges of the percent, none at 100. The
// background owns it and passes the percent on.
class GameCloud final {
public:
    static constexpr int kPictures = 6;

    GameCloud() = default;
    // Takes the picture out of the window.
    ~GameCloud();

    GameCloud(const GameCloud&) = delete;
    GameCloud& operator=(const GameCloud&) = delete;

    // Stores the window (borrowed; it must outlive the cloud's picture) and
    // the flag; no picture yet, percent 0.
    void Init(LEngine* engine, bool visible);
    // percent = p kept in 0 ... 100, then Refresh.
    void SetPercent(int p);
    // percent 0, then Refresh (Cloud1).
    void Reset();
    // Replaces the picture by a new one for the percent (even in the same
    // range); at 100 the cloud has no picture. The picture is shown even
    // while the game fast-forwards.
    void Refresh();

    // The picture's box holds (x, y); false without a picture.
    bool Contains(int x, int y) const;
    // Centre of the picture, 0 without one.
    int CentreX() const;
    int CentreY() const;

    // Takes the picture out of the window and destroys it.
    void Release();

    // The clip id shown for percent p (0 ... 99), or -1 at 100 and above.
    static int ClipForPercent(int p);

    int Percent() const { return percent_; }
    // The current picture (owned by the cloud), or null.
    LClip* Clip() const { return clip_.get(); }

private:
    LEngine* engine_ = nullptr;    // not owned
    std::unique_ptr<LClip> clip_;  // owned; lent to engine_'s draw list
    bool visible_ = true;          // stored only: the cloud is always shown
    int percent_ = 0;
};

#endif  // GAME_GAMECLOUD_H
