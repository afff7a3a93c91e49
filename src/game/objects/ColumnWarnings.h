#ifndef GAME_OBJECTS_COLUMNWARNINGS_H
#define GAME_OBJECTS_COLUMNWARNINGS_H

#include <memory>
#include <vector>

class LClip;
class LEngine;

// The still, warm glows over the columns of the field that are two drops or
// less from its top (clip kClipColumnWarning over a column's two top
// cells, behind the drops): the player sees a column near the limit before
// it is full. A warning never blinks; it comes and goes with the column's
// height.
class ColumnWarnings final {
public:
    // A column whose top drop lies in this row or above is warned (row 0 is
    // the field's top): it holds eight drops or more of ten.
    static constexpr int kWarnTopRow = 2;

    // No warnings yet; they are shown in engine (borrowed; it must outlive
    // this object).
    explicit ColumnWarnings(LEngine* engine);
    // Takes every warning out of the window.
    ~ColumnWarnings();

    ColumnWarnings(const ColumnWarnings&) = delete;
    ColumnWarnings& operator=(const ColumnWarnings&) = delete;

    // Shows a warning over every column c whose top row topRows[c] is at
    // most kWarnTopRow, at (originX + c × cellW, top), and takes away the
    // others. Only the warnings whose state changes are touched.
    void Update(const std::vector<int>& topRows, int originX, int cellW, int top);
    // Takes every warning away.
    void Clear();

    // The warning over column c, or null when it has none. The object keeps it.
    const LClip* At(int c) const;
    int Count() const;

private:
    LEngine* engine_;                            // borrowed: shows the warnings
    std::vector<std::unique_ptr<LClip>> clips_;  // owned, lent to engine_; null = no warning
};

#endif  // GAME_OBJECTS_COLUMNWARNINGS_H
