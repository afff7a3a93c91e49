#ifndef GAME_OBJECTS_TIPS_H
#define GAME_OBJECTS_TIPS_H

#include <memory>
#include <vector>

class SaveReader;
class SaveWriter;

class BitmapFont;
class LClip;
class LEngine;
class RunningGame;

// One row of the tip table: the rules of one tip and its run-time counts.
struct TipRecord {
    int id;         // equal to the row index
    int placement;  // bubble placement 0 … 6
    int maxPerLevel;
    int maxPerGame;
    int priority;      // 0: exempt from every limit; otherwise shown only after
                       // every tip of a smaller nonzero priority in this level
    const char* text;  // null for the tips that are never requested with their own text
    int shownInGame;   // reset by Clear
    int shownInLevel;  // reset by NewLevel
    int levelParity;   // −1 any level, else only when level % 2 equals it
    bool showing;      // the tip's bubble is on screen
    int lastShown;     // tips clock at the last showing; kNever = never
};

// Short help texts in a speech bubble with an arrow pointing at what they
// explain. The game requests tips freely; the rules of the tip table decide
// whether a request shows now. At most one bubble is up in normal play; each
// lives 7 s, then fades while drifting upward; a click dismisses it early.
class Tips final {
public:
    static constexpr int kTipCount = 19;
    static constexpr int kNever = -9999999;    // "never shown" time stamp
    static constexpr int kLifeMs = 7000;       // a bubble starts fading once older than this − 1
    static constexpr int kSameTipMs = 100000;  // spacing of one tip
    static constexpr int kAnyTipMs = 17000;    // spacing of any two tips
    static constexpr int kFadeStep = 3;        // alpha removed per tick while fading

    // One bubble on screen. Its pictures are owned here and lent to engine_.
    struct Display {
        int id;
        std::unique_ptr<LClip> bubble;  // may be null (no window, no picture)
        std::unique_ptr<LClip> arrow;
        int age;   // ms
        int fade;  // 0: not fading; otherwise alpha removed so far
    };

    // Creates the tips font. The engine shows the bubbles and is not owned;
    // it may be null (rules only, nothing is drawn). game (borrowed, may be
    // null) is the running game: no tip shows during its demonstration.
    explicit Tips(LEngine* engine, RunningGame* game = nullptr);
    // Removes every bubble and destroys the font.
    ~Tips();

    Tips(const Tips&) = delete;
    Tips& operator=(const Tips&) = delete;

    // The player's setting: tips switched off show nothing (on at first).
    void SetShown(bool shown) { shown_ = shown; }
    bool Shown() const { return shown_; }

    // Shows tip id with its arrow at (x, y) (both kNoPosition: the default
    // place), with text or, when null, the tip's own text. Nothing happens
    // during the demonstration, with tips switched off, or when the rules
    // refuse it (force skips the limits, not the level parity).
    void Show(int id, int x, int y, const char* text, bool force);
    // The rule check of the tip table.
    bool CanShow(int id, bool force) const;
    // Removes the bubble of tip id; true if one was on screen.
    bool Hide(int id);
    void HideAll();
    // Advances the tips clock; ages, fades and ends the bubbles.
    void Tick(int elapsedMs);
    // Ms before Tick changes a bubble: 0 while one fades, else the nearest
    // end of a bubble's life; kNotDueMs with none shown.
    int MsUntilDue() const;
    // A click on a bubble that is not fading yet starts its fade; true if one
    // was hit (the caller then drops the click).
    bool OnClick(int x, int y);
    // A level starts: every bubble goes, per-level counts and spacings restart.
    void NewLevel(int level);
    // A game starts: every bubble goes, per-game counts restart.
    void Clear();

    // Puts the clock, the level and every tip's counts under prefix + "Tips.",
    // in that order.
    void Save(SaveWriter& writer, const char* prefix) const;
    // Reads them back. Every value is optional: a missing one keeps the
    // clock's and the level's, and gives a tip no showings. Always true.
    bool Load(SaveReader& reader, const char* prefix);

    // The table row of id, or null.
    const TipRecord* Tip(int id) const;
    const std::vector<Display>& Displays() const { return displays_; }
    int Time() const { return time_; }
    int LastTipTime() const { return lastTipTime_; }
    int Level() const { return level_; }
    int TextWidth() const { return textWidth_; }

    // Where a bubble of placement, flipped or not, goes for an arrow at
    // (x, y): top-left corner and depth. textWidth is bubble width − 30.
    static void BubblePosition(int placement, bool flip, int x, int y, int arrowW, int arrowH, int bubbleW,
                               int bubbleH, int textWidth, int arrowDepth, int& bx, int& by, int& depth);
    // The default bubble place: centred in the play area, a quarter down.
    static void DefaultPosition(int bubbleW, int bubbleH, int& x, int& y);

private:
    // The steps of Show: the arrow, the bubble with its text, the bubble's place.
    void AddArrow(Display& d, int arrowId, int placement, int x, int y);
    void AddBubble(Display& d, const char* text);
    void PlaceBubble(Display& d, int placement, bool flip, int x, int y);
    void DestroyDisplay(Display& d);

    TipRecord table_[kTipCount];
    int textWidth_;      // text area width of the last bubble
    LEngine* engine_;    // not owned
    RunningGame* game_;  // not owned; may be null
    bool shown_;         // the player's setting
    std::vector<Display> displays_;
    int time_;  // the tips clock, ms
    int lastTipTime_;
    int level_;
    std::unique_ptr<BitmapFont> font_;
};

#endif  // GAME_OBJECTS_TIPS_H
