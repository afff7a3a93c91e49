#include "app/ScreenScaler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kGameW = 800;
constexpr int kGameH = 600;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr NewSurface(int w, int h)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    EXPECT_NE(s, nullptr) << SDL_GetError();
    return s;
}

uint32_t& Pixel(SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// Random colours over the part of r inside s.
void FillRandom(SDL_Surface* s, const SDL_Rect& r, std::mt19937& rng)
{
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, s->h); ++y) {
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, s->w); ++x) {
            Pixel(s, x, y) = rng() & 0x00FFFFFFu;
        }
    }
}

SurfacePtr RandomGame(uint32_t seed)
{
    SurfacePtr game = NewSurface(kGameW, kGameH);
    std::mt19937 rng(seed);
    FillRandom(game.get(), SDL_Rect{0, 0, kGameW, kGameH}, rng);
    return game;
}

void Fill(SDL_Surface* s, uint32_t v)
{
    SDL_FillRect(s, nullptr, v);
}

// What the window shows after a whole new picture: black borders and the
// whole picture scaled.
void PresentWhole(const ScreenScaler& scaler, SDL_Surface* game, SDL_Surface* out)
{
    scaler.ClearBorders(out);
    scaler.Scale(game, out, SDL_Rect{0, 0, kGameW, kGameH});
}

void CopyPixels(SDL_Surface* from, SDL_Surface* to)
{
    ASSERT_EQ(from->w, to->w);
    ASSERT_EQ(from->h, to->h);
    for (int y = 0; y < from->h; ++y) {
        for (int x = 0; x < from->w; ++x) {
            Pixel(to, x, y) = Pixel(from, x, y);
        }
    }
}

testing::AssertionResult SameOutput(SDL_Surface* expected, SDL_Surface* actual)
{
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            if (Pixel(expected, x, y) != Pixel(actual, x, y)) {
                return testing::AssertionFailure()
                       << "first difference at output (" << x << ", " << y << "): expected " << std::hex
                       << Pixel(expected, x, y) << ", got " << Pixel(actual, x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

bool Inside(const SDL_Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

struct Output {
    int w, h;
};

// Window scales 1 to 3, common desktops (full screen) and one smaller than
// the game. 1920x1200 is a whole factor with borders at the sides; 1000x700
// is a factor at which the picture is no whole number of pixels wide.
const Output kOutputs[] = {
    {800, 600},   {1600, 1200}, {2400, 1800}, {1920, 1080}, {2560, 1440},
    {1280, 1024}, {1366, 768},  {640, 480},   {1920, 1200}, {1000, 700},
};

}  // namespace

TEST(ScreenScalerTest, PictureIsCentredAsLargeAsFitsAndKeepsItsShape)
{
    struct Case {
        Output out;
        SDL_Rect area;
        bool whole;
    } cases[] = {
        {{800, 600}, {0, 0, 800, 600}, true},
        {{1600, 1200}, {0, 0, 1600, 1200}, true},
        {{2400, 1800}, {0, 0, 2400, 1800}, true},
        {{1920, 1200}, {160, 0, 1600, 1200}, true},   // 2 fits the height; 2.4 would not
        {{1920, 1080}, {240, 0, 1440, 1080}, false},  // 1.8
        {{2560, 1440}, {320, 0, 1920, 1440}, false},  // 2.4
        {{1280, 1024}, {0, 32, 1280, 960}, false},    // 1.6, bands above and below
        {{1366, 768}, {171, 0, 1024, 768}, false},    // 1.28
        {{640, 480}, {0, 0, 640, 480}, false},        // 0.8
        {{1000, 700}, {33, 0, 933, 700}, false},      // 7/6: 933.3 columns; the odd one goes right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.out.w << "x" << c.out.h);
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, c.out.w, c.out.h);
        const SDL_Rect& a = scaler.PictureArea();
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.w, c.area.w);
        EXPECT_EQ(a.h, c.area.h);
        EXPECT_EQ(scaler.IsWholeFactor(), c.whole);
        EXPECT_NEAR(scaler.Factor() * kGameW, a.w, 1.0);
    }
}

// The same layout stated generally, for more output shapes: inside the
// output, centred (the two margins differ by the odd pixel at most),
// touching two opposite edges, and 4:3 within a pixel.
TEST(ScreenScalerTest, PictureAreaKeepsItsShapeOnAnyOutput)
{
    const Output outputs[] = {{801, 601},   {1001, 701}, {1024, 600}, {3840, 2160}, {2560, 1080},
                              {1080, 1920}, {799, 600},  {320, 240},  {1440, 900},  {1679, 1050}};
    for (const Output& o : outputs) {
        SCOPED_TRACE(testing::Message() << o.w << "x" << o.h);
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, o.w, o.h);
        const SDL_Rect& a = scaler.PictureArea();
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.w, o.w);
        EXPECT_LE(a.y + a.h, o.h);
        EXPECT_LE(std::abs((o.w - a.x - a.w) - a.x), 1);
        EXPECT_LE(std::abs((o.h - a.y - a.h) - a.y), 1);
        EXPECT_TRUE(a.w == o.w || a.h == o.h);
        EXPECT_LE(std::abs(a.w * 3 - a.h * 4), 3) << a.w << "x" << a.h;
    }
}

// The key property of scaling only what changed: after the changed game
// rectangles are scaled into an output that showed an older picture, the
// output equals a whole presentation of the new picture, pixel for pixel,
// and nothing outside the returned rectangles was touched.
TEST(ScreenScalerTest, ScalingChangedRectanglesEqualsScalingTheWholePicture)
{
    // clang-format off
    const SDL_Rect changes[] = {
        {0, 0, 1, 1}, {799, 0, 1, 1}, {0, 599, 1, 1}, {799, 599, 1, 1},           // the four corner pixels
        {0, 100, 5, 7}, {795, 300, 5, 9}, {200, 0, 13, 3}, {400, 597, 11, 3},     // along each edge
        {300, 200, 1, 1},                                                         // a lone pixel
        {500, 250, 10, 10}, {510, 250, 7, 10}, {500, 260, 17, 4},                 // sharing edges
        {123, 321, 2, 1}, {125, 322, 1, 2},                                       // touching at a corner
        {650, 50, 1, 200}, {50, 450, 300, 1},                                     // one column, one row
        {780, 580, 40, 40},                                                       // reaching past the corner
    };
    // clang-format on
    for (const Output& o : kOutputs) {
        SCOPED_TRACE(testing::Message() << o.w << "x" << o.h);
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, o.w, o.h);

        SurfacePtr game = RandomGame(1);
        SurfacePtr before = NewSurface(o.w, o.h);
        SurfacePtr shown = NewSurface(o.w, o.h);
        SurfacePtr fresh = NewSurface(o.w, o.h);
        Fill(before.get(), 0x00123456u);  // stale content that the borders must cover
        PresentWhole(scaler, game.get(), before.get());
        CopyPixels(before.get(), shown.get());

        std::mt19937 rng(2);
        for (const SDL_Rect& r : changes) {
            FillRandom(game.get(), r, rng);
        }
        std::vector<SDL_Rect> drawn;
        for (const SDL_Rect& r : changes) {
            const SDL_Rect d = scaler.Scale(game.get(), shown.get(), r);
            EXPECT_GT(d.w, 0);
            EXPECT_GT(d.h, 0);
            SDL_Rect inArea;
            EXPECT_TRUE(SDL_IntersectRect(&d, &scaler.PictureArea(), &inArea) && SDL_RectEquals(&inArea, &d))
                << "drawn " << d.x << "," << d.y << " " << d.w << "x" << d.h;
            drawn.push_back(d);
        }
        // Rectangles far outside the picture draw nothing.
        for (const SDL_Rect& r :
             {SDL_Rect{900, 0, 10, 10}, SDL_Rect{0, 700, 10, 10}, SDL_Rect{-20, -20, 10, 10}}) {
            EXPECT_EQ(scaler.Scale(game.get(), shown.get(), r).w, 0) << r.x << "," << r.y;
        }

        Fill(fresh.get(), 0x00FEDCBAu);
        PresentWhole(scaler, game.get(), fresh.get());
        EXPECT_TRUE(SameOutput(fresh.get(), shown.get()));

        // The old picture still differs somewhere, so the check above saw the
        // changes arrive; and every pixel outside the drawn rectangles is as
        // it was.
        EXPECT_FALSE(SameOutput(before.get(), shown.get()));
        long touchedOutside = 0;
        for (int y = 0; y < o.h; ++y) {
            for (int x = 0; x < o.w; ++x) {
                bool inDrawn = false;
                for (const SDL_Rect& d : drawn) {
                    inDrawn = inDrawn || Inside(d, x, y);
                }
                if (!inDrawn && Pixel(shown.get(), x, y) != Pixel(before.get(), x, y)) {
                    ++touchedOutside;
                }
            }
        }
        EXPECT_EQ(touchedOutside, 0);
    }
}

TEST(ScreenScalerTest, WholeFactorsGiveExactBlocks)
{
    for (const Output& o : kOutputs) {
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, o.w, o.h);
        if (!scaler.IsWholeFactor()) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << o.w << "x" << o.h);
        const int k = static_cast<int>(scaler.Factor());
        ASSERT_EQ(scaler.Factor(), k);
        SurfacePtr game = RandomGame(3);
        SurfacePtr out = NewSurface(o.w, o.h);
        PresentWhole(scaler, game.get(), out.get());
        const SDL_Rect& a = scaler.PictureArea();
        ASSERT_EQ(a.w, kGameW * k);
        ASSERT_EQ(a.h, kGameH * k);
        long wrong = 0;
        for (int y = 0; y < a.h; ++y) {
            for (int x = 0; x < a.w; ++x) {
                if (Pixel(out.get(), a.x + x, a.y + y) != Pixel(game.get(), x / k, y / k) && ++wrong == 1) {
                    ADD_FAILURE() << "first wrong pixel at output (" << a.x + x << ", " << a.y + y << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Sharp pixels: the largest whole factor that fits, centred, with wider
// borders; an output smaller than the picture is still filtered down.
TEST(ScreenScalerTest, SharpPixelsTakeTheLargestWholeFactorThatFits)
{
    struct Case {
        int w, h;
        double factor;  // expected
        bool whole;
    };
    const Case cases[] = {
        {800, 600, 1, true},   {1920, 1080, 1, true}, {1600, 1200, 2, true},  {2560, 1440, 2, true},
        {3840, 2160, 3, true}, {1599, 1200, 1, true}, {640, 480, 0.8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, c.w, c.h, true);
        EXPECT_DOUBLE_EQ(scaler.Factor(), c.factor);
        EXPECT_EQ(scaler.IsWholeFactor(), c.whole);
        const SDL_Rect& a = scaler.PictureArea();
        EXPECT_EQ(a.w, static_cast<int>(std::lround(kGameW * c.factor)));
        EXPECT_EQ(a.h, static_cast<int>(std::lround(kGameH * c.factor)));
        EXPECT_EQ(a.x, (c.w - a.w) / 2);
        EXPECT_EQ(a.y, (c.h - a.h) / 2);
    }
    // The same output without the choice fills it.
    ScreenScaler fill;
    fill.Configure(kGameW, kGameH, 3840, 2160);
    EXPECT_DOUBLE_EQ(fill.Factor(), 3.6);
    EXPECT_FALSE(fill.IsWholeFactor());
}

// Other factors filter: each output pixel is the bilinear mix of the four
// game pixels around the point its centre falls on, (i + 0.5) / f - 0.5 in
// game pixel units, held at the picture's edges. Computed here in floating
// point. The scaler mixes in two fixed-point passes; each rounds its weight
// to 1/256 (at most half a level of a channel) and truncates (under one
// level), so a channel may be up to 3 levels off.
TEST(ScreenScalerTest, OtherFactorsAreBilinearAroundEachPixelCentre)
{
    for (const Output& o : kOutputs) {
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, o.w, o.h);
        if (scaler.IsWholeFactor()) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << o.w << "x" << o.h);
        SurfacePtr game = RandomGame(4);
        SurfacePtr out = NewSurface(o.w, o.h);
        PresentWhole(scaler, game.get(), out.get());
        const SDL_Rect& a = scaler.PictureArea();
        auto sample = [](int i, int outSize, int gameSize, int& from, double& t) {
            const double at = std::clamp((i + 0.5) * gameSize / outSize - 0.5, 0.0, gameSize - 1.0);
            from = std::min(static_cast<int>(at), gameSize - 2);
            t = at - from;
        };
        int worst = 0;
        for (int y = 0; y < a.h; ++y) {
            int gy;
            double ty;
            sample(y, a.h, kGameH, gy, ty);
            for (int x = 0; x < a.w; ++x) {
                int gx;
                double tx;
                sample(x, a.w, kGameW, gx, tx);
                const uint32_t got = Pixel(out.get(), a.x + x, a.y + y);
                for (int shift : {0, 8, 16}) {
                    auto c = [&](int px, int py) { return (Pixel(game.get(), px, py) >> shift) & 0xFFu; };
                    const double top = c(gx, gy) * (1 - tx) + c(gx + 1, gy) * tx;
                    const double bottom = c(gx, gy + 1) * (1 - tx) + c(gx + 1, gy + 1) * tx;
                    const double want = top * (1 - ty) + bottom * ty;
                    const int diff = static_cast<int>(
                        std::lround(std::fabs(((got >> shift) & 0xFFu) - want)));
                    worst = std::max(worst, diff);
                }
            }
        }
        EXPECT_LE(worst, 3);
    }
}

// A click lands on the game pixel under the centre of the output pixel
// clicked; on the black borders it is held at the picture's edge.
TEST(ScreenScalerTest, OutputPixelsMapToTheGamePixelUnderTheirCentre)
{
    for (const Output& o : kOutputs) {
        SCOPED_TRACE(testing::Message() << o.w << "x" << o.h);
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, o.w, o.h);
        const SDL_Rect& a = scaler.PictureArea();
        // The game pixel under the centre of output pixel `at`, or -1 when
        // that centre lies exactly on the line between two game pixels.
        auto under = [](int at, int areaAt, int areaSize, int gameSize) {
            const long num = (2L * (at - areaAt) + 1) * gameSize;
            const long den = 2L * areaSize;
            if (num < 0) {
                return 0;
            }
            if (num >= den * gameSize) {
                return gameSize - 1;
            }
            return num % den == 0 ? -1 : static_cast<int>(num / den);
        };
        int wrong = 0;
        const int midY = a.y + a.h / 2;
        for (int x = 0; x < o.w && wrong < 5; ++x) {
            const int want = under(x, a.x, a.w, kGameW);
            int gx = x, gy = midY;
            scaler.OutputToGame(gx, gy);
            if (want >= 0 && gx != want) {
                ++wrong;
                ADD_FAILURE() << "output column " << x << " gives game column " << gx << ", not " << want;
            }
        }
        const int midX = a.x + a.w / 2;
        for (int y = 0; y < o.h && wrong < 5; ++y) {
            const int want = under(y, a.y, a.h, kGameH);
            int gx = midX, gy = y;
            scaler.OutputToGame(gx, gy);
            if (want >= 0 && gy != want) {
                ++wrong;
                ADD_FAILURE() << "output row " << y << " gives game row " << gy << ", not " << want;
            }
        }

        // The corners of the output, and points beyond it, clamp to the
        // picture's corners.
        struct Point {
            int x, y, gx, gy;
        } points[] = {
            {0, 0, 0, 0},
            {o.w - 1, 0, kGameW - 1, 0},
            {0, o.h - 1, 0, kGameH - 1},
            {o.w - 1, o.h - 1, kGameW - 1, kGameH - 1},
            {-50, o.h + 50, 0, kGameH - 1},
            {a.x - 1, a.y + a.h, 0, kGameH - 1},
            {a.x + a.w, a.y - 1, kGameW - 1, 0},
        };
        for (const Point& p : points) {
            int gx = p.x, gy = p.y;
            scaler.OutputToGame(gx, gy);
            EXPECT_EQ(gx, p.gx) << "output " << p.x << "," << p.y;
            EXPECT_EQ(gy, p.gy) << "output " << p.x << "," << p.y;
        }
    }
}

TEST(ScreenScalerTest, ClearBordersPaintsOnlyOutsideThePicture)
{
    constexpr uint32_t kStale = 0x00C0FFEEu;
    for (const Output& o : kOutputs) {
        SCOPED_TRACE(testing::Message() << o.w << "x" << o.h);
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, o.w, o.h);
        SurfacePtr out = NewSurface(o.w, o.h);
        Fill(out.get(), kStale);
        scaler.ClearBorders(out.get());
        const SDL_Rect& a = scaler.PictureArea();
        long wrong = 0;
        for (int y = 0; y < o.h; ++y) {
            for (int x = 0; x < o.w; ++x) {
                const uint32_t v = Pixel(out.get(), x, y) & 0x00FFFFFFu;
                wrong += v != (Inside(a, x, y) ? kStale : 0u);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The fast mix across a row (four columns at a time where there is SSE2)
// against the plain loop, on random rows: runs of every length up to a few
// groups of four (so the tails after the last whole group too), every
// weight from 0 to 256 in every column of each run, and the unused top byte
// set, which both must clear. Any other rounding gives other pixels.
TEST(ScreenScalerTest, FastMixAcrossGivesThePlainLoopsPixels)
{
    std::mt19937 rng(5);
    constexpr int kRowLength = 64;
    std::vector<uint32_t> row(kRowLength);
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(testing::Message() << n << " columns");
        std::vector<ScreenScaler::Tap> taps(static_cast<size_t>(n));
        for (uint32_t round = 0; round <= 256; ++round) {
            for (uint32_t& p : row) {
                p = static_cast<uint32_t>(rng());
            }
            for (size_t i = 0; i < taps.size(); ++i) {
                // The pixel after each tap's is in the row, as the fast mix
                // needs; over the rounds each column takes every weight.
                taps[i].from = static_cast<int>(rng() % (kRowLength - 1));
                taps[i].weight = (round + static_cast<uint32_t>(i) * 37u) % 257u;
            }
            std::vector<uint16_t> shares;
            ScreenScaler::BuildShares(taps, shares);
            std::vector<uint32_t> plain(taps.size(), 0xDEADBEEFu);
            std::vector<uint32_t> fast(taps.size(), 0xDEADBEEFu);
            ScreenScaler::MixAcrossPlain(row.data(), taps.data(), n, plain.data());
            ScreenScaler::MixAcrossFast(row.data(), taps.data(), shares.data(), n, fast.data());
            for (size_t i = 0; i < taps.size(); ++i) {
                const ScreenScaler::Tap& t = taps[i];
                ASSERT_EQ(plain[i] >> 24, 0u);
                ASSERT_EQ(fast[i], plain[i])
                    << "column " << i << ": pixels " << std::hex << row[static_cast<size_t>(t.from)]
                    << " and " << row[static_cast<size_t>(t.from) + 1] << std::dec << " at weight "
                    << t.weight;
            }
        }
    }
}
