/*
 * Shows one player's records as a page drawn from stats_, which Open fills from the save file and
 * which then stays as it is until the next Open. Scrolling only moves firstRow_ and repaints.
 * Repaint draws the name, table, totals and chart in turn over the stamped background and notes
 * the place of each bar in bars_. Open must come first, because it attaches the window and makes
 * the Back button.
 */
#include "windows/GWndRecords.h"

#include <algorithm>
#include <cstdio>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "platform/Translate.h"
#include "resources/SaveReader.h"
#include "windows/GWndPlayers.h"
#include "windows/WindowClips.h"
#include "windows/WindowConstants.h"

namespace {

const char kTextNoLevels[] = N_("No level played yet.");

constexpr Uint32 kWonBar = 0x5FB85F;   // a won level's bar
constexpr Uint32 kLostBar = 0xA7A3BF;  // a lost level's bar
constexpr int kBarGap = 3;             // pixels between bars
constexpr int kLowestBar = 3;          // a bar of score 0 still shows, pixels

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 rgb)
{
    SDL_Rect r = {x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

// "m:ss" for a time in ms; "h:mm:ss" from an hour on.
std::string Clock(long ms)
{
    // Part seconds are dropped: 65999 ms gives 1:05 and 3725000 ms gives 1:02:05.
    const long seconds = ms / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof(text), "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof(text), "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

GWndRecords::GWndRecords(SDL_Surface* screen, BitmapFont* windowFont, int pw, int ph)
    : GModalWindow(screen, 0, 0, pw, ph), font(windowFont)
{}

void GWndRecords::Open(WindowStack& stack, const std::string& name, const std::string& file)
{
    Attach(stack);
    RemoveAll();
    backButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersBack, kWindowClickSound));
    // Emptied first, so a file that fails the checks shows blank records, not those of the player
    // shown before.
    stats_ = PlayerStats();
    SaveReader reader;
    if (SaveReader::Inspect(file) == SaveFileState::kGood && reader.Open(file))
        stats_.Get(reader);
    name_ = name;
    firstRow_ = 0;
    Repaint();
}

void GWndRecords::ScrollTo(int row)
{
    const int rows = static_cast<int>(stats_.Records().size());
    // With 15 levels and 11 visible rows, firstRow_ goes no further than 4. With fewer than 11
    // levels the inner bound is negative, so the outer max, applied last, brings it back to 0.
    firstRow_ = std::max(0, std::min(row, rows - kVisibleRows));
    Repaint();
}

int GWndRecords::OnKeyDown(int key, int modifiers)
{
    if (key == SDLK_UP || key == SDLK_DOWN) {
        ScrollTo(firstRow_ + (key == SDLK_UP ? -1 : 1));
        return 0;
    }
    if (key == SDLK_PAGEUP || key == SDLK_PAGEDOWN) {
        ScrollTo(firstRow_ + (key == SDLK_PAGEUP ? -kVisibleRows : kVisibleRows));
        return 0;
    }
    return GModalWindow::OnKeyDown(key, modifiers);
}

void GWndRecords::OnControlClick(LClipControl* c)
{
    // Before the first Open backButton is null, so without the first test a null c would match it
    // and close the page.
    if (c != nullptr && c == backButton)
        Close(kResultOk, 0);
}

void GWndRecords::DrawRight(int right, int top, const std::string& text)
{
    font->DrawText(Background(), right - font->TextWidth(text.c_str(), -1, kTextSpacing), top, text.c_str(),
                   kTextSpacing);
}

void GWndRecords::Repaint()
{
    StampClip(ClipLib::CreateClip(kClipRecordsBackground, false));
    // Cleared before the early return, so Bars() does not report bars from an earlier drawing.
    bars_.clear();
    if (Background() == nullptr || font == nullptr || !font->IsReady()) {
        InvalidateRect(SDL_Rect{0, 0, Width(), Height()});
        return;
    }
    // The name, cut to the title's width.
    std::string name = GWndPlayers::ShownName(*font, name_);
    while (!name.empty() && font->TextWidth(name.c_str(), -1, kTextSpacing) > 600) {
        size_t at = name.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
            --at;
        name.erase(at);
    }
    font->DrawCentered(Background(), kNameY, name.c_str(), kTextSpacing);

    // The table.
    const int lineY = (kRowH - font->Height()) / 2;
    if (stats_.Records().empty())
        font->DrawText(Background(), kLevelX, kFirstRowY + lineY, Tr(kTextNoLevels), kTextSpacing);
    int row = 0;
    for (const auto& entry : stats_.Records()) {
        // Entries out of view are still counted, since row is the place in the table: with
        // firstRow_ 3, row 5 lands at 140 + 2 * 36 = 212, plus lineY.
        if (row >= firstRow_ && row < firstRow_ + kVisibleRows) {
            const int top = kFirstRowY + (row - firstRow_) * kRowH + lineY;
            const LevelRecord& r = entry.second;
            font->DrawText(Background(), kLevelX, top, std::to_string(entry.first + 1).c_str(), kTextSpacing);
            DrawRight(kBestRight, top, std::to_string(r.bestScore));
            DrawRight(kFastestRight, top, r.fastestMs > 0 ? Clock(r.fastestMs) : "-");
        }
        ++row;
    }

    // The statistics, in the order of the labels.
    const std::string values[] = {std::to_string(stats_.Total(PlayerStats::kGames)),
                                  std::to_string(stats_.LevelsWon()),
                                  std::to_string(stats_.LevelsLost()),
                                  std::to_string(stats_.BestRun()),
                                  std::to_string(stats_.Total(PlayerStats::kDropsSent)),
                                  std::to_string(stats_.Total(PlayerStats::kRainbows)),
                                  std::to_string(stats_.Total(PlayerStats::kLightning)),
                                  Clock(stats_.PlayMs())};
    // Values meet their labels by position alone; the eighth lands at 108 + 7 * 26 = 290.
    int top = kFirstValueY;
    for (const std::string& value : values) {
        DrawRight(kValueRight, top, value);
        top += kValueStep;
    }

    // The chart: the bars fill the width a full twenty would take, from the left.
    const std::vector<LevelResult>& recent = stats_.Recent();
    // Starting at 1 keeps the division below from meeting 0 when the scores are all zero.
    int highest = 1;
    for (const LevelResult& r : recent)
        highest = std::max(highest, r.score);
    // With twenty bars, 19 gaps of 3 leave 304 - 57 = 247 pixels, so each bar is 12 wide and the
    // next starts 15 further on.
    const int barW = (kChartW - (PlayerStats::kRecentCount - 1) * kBarGap) / PlayerStats::kRecentCount;
    const int room = kChartBase - kChartTop;
    for (size_t i = 0; i < recent.size(); ++i) {
        const int score = std::max(0, recent[i].score);
        // The room is 144 pixels: a score of 500 against a highest of 2000 gives 36, so the bar
        // starts at 524 - 36 = 488. Negative scores count as 0 and get the 3-pixel minimum.
        const int height = std::max(kLowestBar, static_cast<int>(static_cast<long>(room) * score / highest));
        const Bar bar = {kChartX + static_cast<int>(i) * (barW + kBarGap), kChartBase - height, height,
                         recent[i].won};
        Fill(Background(), bar.x, bar.top, barW, bar.height, bar.won ? kWonBar : kLostBar);
        bars_.push_back(bar);
    }
    InvalidateRect(SDL_Rect{0, 0, Width(), Height()});
}
