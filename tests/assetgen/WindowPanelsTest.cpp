// The generated window pictures against what the game places on them: every
// button, check box, slider and line of text lies inside the panel drawn in
// the picture, with room to spare for the focus ring around a control. The
// panel is found from the picture's own pixels: it is what the frame, a band
// of the frame's violet along the picture's edges, leaves inside; a picture
// without a frame (a full-screen page) is all panel.

#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "content/ClipTable.h"
#include "engine/EngineConstants.h"
#include "engine/FocusRing.h"
#include "windows/GMainWindow.h"
#include "windows/GVolume.h"
#include "windows/GWndHelp.h"
#include "windows/GWndMessage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// A clear margin: the focus ring drawn around a focused control stays inside.
constexpr int kClear = FocusRing::kMargin;
// How deep into the picture the frame is looked for, from each edge.
constexpr int kFrameDepth = 16;

bool IsTga(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name.find(".tga") != std::string::npos;
}

// Decodes like the clip loader (the TGA reader for ".tga" names) into 32-bit RGBA.
SDL_Surface* Decode(const char* path)
{
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (rw == nullptr)
        return nullptr;
    SDL_Surface* s = IsTga(path) ? IMG_LoadTGA_RW(rw) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (s == nullptr)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

const Uint8* Pixel(const SDL_Surface* s, int x, int y)
{
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

// The violet of the dialog frame: a blue-violet hue, clearly coloured, neither
// dark nor pale. The panels' sky and paper, the pages' meadows and skies are
// bluer, greener or paler than that.
bool IsFrameColour(const Uint8* p)
{
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    if (hi != p[2] || hi - lo < 0.2 * hi || hi < 90 || hi > 242)
        return false;
    const double hue = 240 + 60.0 * (p[0] - p[1]) / (hi - lo);
    return hue >= 225 && hue <= 275;
}

// How far the frame reaches into the picture from each edge: per row from the
// left and right, per column from the top and bottom (0: no frame there).
// Anything of the frame's colour within kFrameDepth of the edge counts, so the
// shade line along the panel's rim counts with it.
struct Panel {
    int w = 0, h = 0;
    std::vector<int> left, right, top, bottom;
};

Panel FindPanel(const SDL_Surface* pic)
{
    Panel p;
    p.w = pic->w;
    p.h = pic->h;
    p.left.assign(p.h, 0);
    p.right.assign(p.h, 0);
    p.top.assign(p.w, 0);
    p.bottom.assign(p.w, 0);
    const int depth = std::min({kFrameDepth, p.w, p.h});
    for (int d = 0; d < depth; ++d) {
        for (int y = 0; y < p.h; ++y) {
            if (IsFrameColour(Pixel(pic, d, y)))
                p.left[y] = d + 1;
            if (IsFrameColour(Pixel(pic, p.w - 1 - d, y)))
                p.right[y] = d + 1;
        }
        for (int x = 0; x < p.w; ++x) {
            if (IsFrameColour(Pixel(pic, x, d)))
                p.top[x] = d + 1;
            if (IsFrameColour(Pixel(pic, x, p.h - 1 - d)))
                p.bottom[x] = d + 1;
        }
    }
    return p;
}

// Where r, grown by margin on every side, leaves the panel; empty when it fits.
std::string Overhang(const Panel& p, const SDL_Rect& r, int margin)
{
    const int x0 = r.x - margin, y0 = r.y - margin, x1 = r.x + r.w + margin, y1 = r.y + r.h + margin;
    if (x0 < 0 || y0 < 0 || x1 > p.w || y1 > p.h)
        return "the margin leaves the picture";
    for (int y = y0; y < y1; ++y) {
        if (x0 < p.left[y])
            return "the frame reaches x " + std::to_string(p.left[y]) + " at y " + std::to_string(y);
        if (x1 > p.w - p.right[y])
            return "the frame begins at x " + std::to_string(p.w - p.right[y]) + " at y " + std::to_string(y);
    }
    for (int x = x0; x < x1; ++x) {
        if (y0 < p.top[x])
            return "the frame reaches y " + std::to_string(p.top[x]) + " at x " + std::to_string(x);
        if (y1 > p.h - p.bottom[x])
            return "the frame begins at y " + std::to_string(p.h - p.bottom[x]) + " at x " +
                   std::to_string(x);
    }
    return "";
}

// ---- What the game places --------------------------------------------------

// One frame of a clip's picture at the clip's position (a button, a box, a bar).
SDL_Rect ControlRect(int clip)
{
    const ClipDef& def = kClipTable[clip];
    SDL_Rect r{def.x, def.y, 0, 0};
    if (SDL_Surface* pic = Decode(def.file)) {
        r.w = pic->w / def.frames;
        r.h = pic->h;
        SDL_FreeSurface(pic);
    }
    return r;
}

// The visible area of a picture with a mask (a title, a line of text) at the
// clip's position: the pixels at least half opaque in any frame.
SDL_Rect InkRect(int clip)
{
    const ClipDef& def = kClipTable[clip];
    SDL_Rect r{def.x, def.y, 0, 0};
    SDL_Surface* mask = Decode(def.maskFile);
    if (mask == nullptr)
        return r;
    const int frameW = mask->w / def.frames;
    int x0 = frameW, y0 = mask->h, x1 = 0, y1 = 0;
    for (int y = 0; y < mask->h; ++y)
        for (int x = 0; x < mask->w; ++x)
            if (Pixel(mask, x, y)[0] >= 128) {
                x0 = std::min(x0, x % frameW);
                x1 = std::max(x1, x % frameW + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    SDL_FreeSurface(mask);
    if (x1 > x0)
        r = SDL_Rect{def.x + x0, def.y + y0, x1 - x0, y1 - y0};
    return r;
}

// A slider's handle at one end of its run along the bar.
SDL_Rect HandleRect(int bar, int handle, bool atEnd)
{
    const SDL_Rect b = ControlRect(bar);
    SDL_Rect h = ControlRect(handle);
    const int range = b.w - h.w - GVolume::kLeftMargin - GVolume::kRightMargin;
    h.x = b.x + GVolume::kLeftMargin + (atEnd ? range : 0);
    h.y = b.y + GVolume::kYOffset;
    return h;
}

// A line of text the game writes centred across a window of width w with the
// font of clip fontClip.
SDL_Rect TextRect(int fontClip, const std::string& text, int y, int spacing, int w)
{
    SDL_Rect r{0, y, 0, 0};
    SDL_Surface* strip = Decode(kClipTable[fontClip].file);
    if (strip == nullptr)
        return r;
    {
        BitmapFont font(strip, kFontCharsetAscii);
        r.w = font.TextWidth(text.c_str(), -1, spacing);
        r.x = w / 2 - r.w / 2;
        r.h = font.Height();
    }
    SDL_FreeSurface(strip);
    return r;
}

// ---- The table -------------------------------------------------------------

struct Placed {
    int window;  // clip of the window picture
    const char* what;
    SDL_Rect rect;
    int margin;
};

std::vector<Placed> PlacedOnWindows()
{
    const int options = kClipOptionsBackground, message = kClipMessageBackground, help = kClipHelpBackground;
    const int msgW = GMainWindow::kMessageW;
    return {
        {options, "OK", ControlRect(kClipOptionsOk), kClear},
        {options, "Cancel", ControlRect(kClipOptionsCancel), kClear},
        {options, "full screen box", ControlRect(kClipOptionsFullScreenBox), kClear},
        {options, "tips box", ControlRect(kClipOptionsTipsBox), kClear},
        {options, "language button", ControlRect(kClipOptionsLanguage), kClear},
        {options, "music bar", ControlRect(kClipOptionsMusicBar), kClear},
        {options, "sound bar", ControlRect(kClipOptionsSoundBar), kClear},
        {options, "music handle, silent", HandleRect(kClipOptionsMusicBar, kClipOptionsMusicHandle, false),
         kClear},
        {options, "music handle, loud", HandleRect(kClipOptionsMusicBar, kClipOptionsMusicHandle, true),
         kClear},
        {options, "sound handle, silent", HandleRect(kClipOptionsSoundBar, kClipOptionsSoundHandle, false),
         kClear},
        {options, "sound handle, loud", HandleRect(kClipOptionsSoundBar, kClipOptionsSoundHandle, true),
         kClear},
        {message, "Yes", ControlRect(kClipMessageYesNewGame), kClear},
        {message, "No", ControlRect(kClipMessageNoNewGame), kClear},
        {message, "new game header", InkRect(kClipMessageHeaderNewGame), kClear},
        {message, "one line",
         TextRect(kClipWindowFont, kTextNewGame, GWndMessage::kOneLineY, GWndMessage::kTextSpacing, msgW),
         kClear},
        {message, "first of two lines",
         TextRect(kClipWindowFont, kTextNewGame, GWndMessage::kFirstLineY, GWndMessage::kTextSpacing, msgW),
         kClear},
        {message, "second of two lines",
         TextRect(kClipWindowFont, kTextNewGame, GWndMessage::kSecondLineY, GWndMessage::kTextSpacing, msgW),
         kClear},
        {help, "don't-show box", ControlRect(kClipHelpDontShow), kClear},
        {help, "version",
         TextRect(kClipSmallFont, GWndHelp::VersionText(), GWndHelp::kVersionY, 0, kWindowWidth), kClear},
        {help, "OK", ControlRect(kClipHelpOk), kClear},
        {kClipMapBackground, "OK", ControlRect(kClipMapOk), kClear},
        {kClipIntroBackground, "line of text", InkRect(kClipIntroText), kClear},
    };
}

}  // namespace

TEST(WindowPanels, DialogFramesAreFoundInTheirPictures)
{
    // The frame finder must see the frame of both dialog windows on all four
    // sides; otherwise the panel would wrongly be the whole picture.
    for (int window : {kClipOptionsBackground, kClipMessageBackground}) {
        SCOPED_TRACE(kClipTable[window].file);
        SDL_Surface* pic = Decode(kClipTable[window].file);
        ASSERT_NE(pic, nullptr);
        const Panel p = FindPanel(pic);
        EXPECT_GT(p.left[p.h / 2], 2);
        EXPECT_GT(p.right[p.h / 2], 2);
        EXPECT_GT(p.top[p.w / 2], 2);
        EXPECT_GT(p.bottom[p.w / 2], 2);
        SDL_FreeSurface(pic);
    }
}

TEST(WindowPanels, EveryPlacedControlAndTextLiesInsideThePanel)
{
    for (const Placed& placed : PlacedOnWindows()) {
        const char* file = kClipTable[placed.window].file;
        SCOPED_TRACE(std::string(file) + ": " + placed.what);
        ASSERT_GT(placed.rect.w, 0) << "no picture or text to measure";
        ASSERT_GT(placed.rect.h, 0);
        SDL_Surface* pic = Decode(file);
        ASSERT_NE(pic, nullptr);
        const Panel panel = FindPanel(pic);
        SDL_FreeSurface(pic);
        const SDL_Rect& r = placed.rect;
        EXPECT_EQ(Overhang(panel, r, placed.margin), "") << "rectangle (" << r.x << ", " << r.y << ") " << r.w
                                                         << " x " << r.h << ", margin " << placed.margin;
    }
}
