/*
 * Lays out a typing keyboard once per letter case, then moves a highlight over it, reports presses
 * and draws it. Layout turns an alphabet into rows of keys; Move, Press and Draw work on whichever
 * layout upper_ selects. They share row_ and column_, which must index an existing key because
 * Press uses them unchecked; Move wraps them into range.
 */
#include "windows/OnScreenKeyboard.h"

#include <algorithm>

#include "engine/BitmapFont.h"
#include "engine/Utf8.h"
#include "platform/Translate.h"

namespace {

const char kTextSpace[] = N_("Space");
const char kTextDelete[] = N_("Delete");
const char kTextOk[] = N_("OK");

constexpr int kSpacing = -3;           // the window font's letter spacing
constexpr Uint32 kKeyBand = 0xFFD66B;  // behind the highlighted key
constexpr Uint32 kKeyFace = 0xEAF2FC;  // behind the other keys
constexpr int kKeyGap = 2;             // pixels between keys

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 rgb)
{
    SDL_Rect r = {x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

}  // namespace

// Labels are translated here, once; a later language change does not reach an existing keyboard.
OnScreenKeyboard::OnScreenKeyboard(const std::string& upper, const std::string& lower)
    : upperRows_(Layout(upper)), lowerRows_(Layout(lower))
{}

std::vector<std::vector<OnScreenKeyboard::Key>> OnScreenKeyboard::Layout(const std::string& letters)
{
    std::vector<std::vector<Key>> rows;
    std::vector<Key> row;
    auto add = [&](const std::string& c) {
        row.push_back(Key{c, c, kText, 1});
        if (static_cast<int>(row.size()) == kColumns) {
            rows.push_back(row);
            row.clear();
        }
    };
    const char* p = letters.c_str();
    const char* end = p + letters.size();
    while (p < end) {
        const char32_t c = DecodeUtf8(p, end);
        if (c != U' ')
            add(EncodeUtf8(c));
    }
    if (!row.empty())
        rows.push_back(row);
    // Digits start on a fresh row. Ten of them fill kColumns exactly, so add stores the row itself
    // and nothing is left to flush.
    row.clear();
    for (char d = '0'; d <= '9'; ++d)
        add(std::string(1, d));
    // Widths 1 + 3 + 1 + 3 + 2 make 10, so this row is as wide as ten letter keys.
    rows.push_back({Key{"Aa", "", kNone, 1}, Key{Tr(kTextSpace), " ", kText, 3}, Key{"-", "-", kText, 1},
                    Key{Tr(kTextDelete), "", kBackspace, 3}, Key{Tr(kTextOk), "", kDone, 2}});
    return rows;
}

void OnScreenKeyboard::Move(int dx, int dy)
{
    const auto& rows = Rows();
    const int count = static_cast<int>(rows.size());
    // Adding count keeps a step up from row 0 in range: with 5 rows, (-1 % 5 + 5) % 5 is 4, the
    // last row.
    row_ = ((row_ + dy) % count + count) % count;
    const int width = static_cast<int>(rows[row_].size());
    // From digit 9 down to the five-key row, column 9 becomes 4.
    if (dy != 0)
        column_ = std::min(column_, width - 1);
    column_ = ((column_ + dx) % width + width) % width;
}

OnScreenKeyboard::Action OnScreenKeyboard::Press(std::string* text)
{
    const Key& key = Rows()[row_][column_];
    if (key.action == kText && text != nullptr)
        *text = key.text;
    if (key.label == "Aa" && key.action == kNone) {
        upper_ = !upper_;
        // The other case may have fewer keys in a row.
        Move(0, 0);
    }
    // After a case switch key still refers to the layout left behind, which is unchanged.
    return key.action;
}

void OnScreenKeyboard::Draw(SDL_Surface* target, BitmapFont& font, int x, int y) const
{
    const auto& rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        int kx = x;
        const int ky = y + static_cast<int>(r) * kKeyH;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const Key& key = rows[r][c];
            const int w = key.width * kKeyW;
            const bool lit = static_cast<int>(r) == row_ && static_cast<int>(c) == column_;
            // Half the gap goes on each side: a 48-pixel key is painted 46 wide, one pixel in.
            Fill(target, kx + kKeyGap / 2, ky + kKeyGap / 2, w - kKeyGap, kKeyH - kKeyGap,
                 lit ? kKeyBand : kKeyFace);
            const int tw = font.TextWidth(key.label.c_str(), -1, kSpacing);
            font.DrawText(target, kx + (w - tw) / 2, ky + (kKeyH - font.Height()) / 2, key.label.c_str(),
                          kSpacing);
            kx += w;
        }
    }
}
