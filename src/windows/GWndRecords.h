// The Records page: one player's records and statistics, read from their
// saved game (PlayerStats). A table of the levels played with the best score
// and the fastest win of each (Up and Down scroll it), the overall counts,
// and a small drawn chart of the results of the last twenty levels: one bar
// a level, as high as its score, won levels green, lost ones grey. Back,
// Enter and Escape close it.
#ifndef WINDOWS_GWNDRECORDS_H
#define WINDOWS_GWNDRECORDS_H

#include <SDL.h>

#include <string>

#include "engine/BitmapFont.h"
#include "engine/LClipButton.h"
#include "resources/PlayerStats.h"
#include "windows/GModalWindow.h"

class GWndRecords : public GModalWindow {
public:
    // The rooms, window pixels (the art tool draws the cards, heads and labels).
    static constexpr int kNameY = 60;  // top of the player's name, centred
    static constexpr int kLevelX = 44, kBestRight = 268, kFastestRight = 404;
    static constexpr int kFirstRowY = 140, kRowH = 36, kVisibleRows = 11;
    static constexpr int kValueRight = 760, kFirstValueY = 108, kValueStep = 26;
    static constexpr int kChartX = 456, kChartW = 304, kChartTop = 380, kChartBase = 524;
    static constexpr int kTextSpacing = -3;

    // A records page of w × h (800 × 600). The screen (null for a window
    // attached to a parent) and the font are borrowed.
    GWndRecords(SDL_Surface* screen, BitmapFont* windowFont, int pw, int ph);
    ~GWndRecords() override = default;

    // Shows the records of the player called name, read from file, on top of
    // stack, modal. A file that cannot be read shows empty records.
    virtual void Open(WindowStack& stack, const std::string& name, const std::string& file);

    int OnKeyDown(int key, int modifiers) override;
    void OnControlClick(LClipControl* c) override;

    // Scrolls the table so that its first row is row (kept in range).
    void ScrollTo(int row);

    const PlayerStats& Stats() const { return stats_; }
    int FirstRow() const { return firstRow_; }
    // The chart's bars as drawn, oldest first (for tests): x, top and height.
    struct Bar {
        int x, top, height;
        bool won;
    };
    const std::vector<Bar>& Bars() const { return bars_; }

    BitmapFont* font = nullptr;         // borrowed
    LClipButton* backButton = nullptr;  // adopted by this window

private:
    void Repaint();
    void DrawRight(int right, int top, const std::string& text);

    PlayerStats stats_;
    std::string name_;
    int firstRow_ = 0;
    std::vector<Bar> bars_;
};

#endif  // WINDOWS_GWNDRECORDS_H
