#ifndef GAME_GAMEPANEL_H
#define GAME_GAMEPANEL_H

#include <memory>

#include "game/WindowPicture.h"

class BitmapFont;
class LClip;
class LEngine;

// The panel of numbers under the field: the score box, the "drops" label,
// the drops box, the slash and the target box, and the level number the
// developer keys show. The boxes are drawn from a background picture whose
// steps grow with the score's digits. The panel owns its pictures; they
// live in the window's draw list.
class GamePanel {
public:
    // Geometry, window pixels.
    static constexpr int kScoreBoxX = 163, kScoreBoxY = 550;
    static constexpr int kDropsBoxX = 499, kDropsBoxY = 552;
    static constexpr int kTargetBoxX = 569, kTargetBoxY = 550;
    static constexpr int kBoxDepth = -25;
    static constexpr int kLevelBoxW = 50, kLevelBoxH = 20;
    static constexpr int kLevelBoxDepth = -100000;  // in front of everything

    // The panel in window (borrowed, may be null): every box shown but the
    // level box.
    explicit GamePanel(LEngine* window);
    ~GamePanel();

    GamePanel(const GamePanel&) = delete;
    GamePanel& operator=(const GamePanel&) = delete;

    // Shows or hides the drops label, the drops box, the slash and the
    // target box; the score box stays.
    void Show(bool show);
    // Draws the three numbers into their boxes over the background step of
    // the score's digit count. Nothing when a picture or the font is missing.
    void SetNumbers(int score, int drops, int target);
    // Draws number into the level box / shows or hides it.
    void SetLevel(int number);
    void ShowLevel(bool show);

    LClip* ScoreBox() const { return scoreBox_.get(); }
    LClip* DropsBox() const { return dropsBox_.get(); }
    LClip* TargetBox() const { return targetBox_.get(); }
    LClip* LevelBox() const { return levelBox_.get(); }
    LClip* DropsLabel() const { return dropsLabel_.get(); }
    // The background step the boxes were last drawn from (score digits − 1).
    int Step() const { return step_; }

private:
    // The pictures are owned and lent to the panel's window (WindowPicture).
    WindowPicture dropsLabel_;
    WindowPicture slash_;
    std::unique_ptr<LClip> panelBox_;  // owned, never shown: the boxes copy its steps
    std::unique_ptr<BitmapFont> font_;
    WindowPicture scoreBox_;
    WindowPicture dropsBox_;
    WindowPicture targetBox_;
    WindowPicture levelBox_;
    int step_ = 0;
};

#endif  // GAME_GAMEPANEL_H
