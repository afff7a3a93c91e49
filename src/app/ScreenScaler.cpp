#include "app/ScreenScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline const uint32_t* GameRow(const SDL_Surface* s, int y)
{
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
}

inline uint32_t* OutRow(SDL_Surface* s, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                       static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
}

// Mixes the colours of two pixel words channel by channel; w is the share
// of b (0 to 256). The top byte is unused on the screen and comes out 0.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
    const uint32_t g = ((a & 0x0000FF00u) * (256 - w) + (b & 0x0000FF00u) * w) >> 8;
    return (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
}

// to[x] = Mix(upper[x], lower[x], w) for x < n. With SSE2 (every x86-64)
// four pixels at a time, each channel as a 16-bit lane: the same sums and the
// same rounding down as Mix, so every pixel comes out identical.
void MixRows(const uint32_t* upper, const uint32_t* lower, uint32_t w, uint32_t* to, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i shareOfLower = _mm_set1_epi16(static_cast<short>(w));
    const __m128i shareOfUpper = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= n; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), shareOfUpper),
                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), shareOfLower)),
            8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), shareOfUpper),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), shareOfLower)),
            8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_and_si128(_mm_packus_epi16(low, high), colours));
    }
#endif
    for (; x < n; ++x) {
        to[x] = Mix(upper[x], lower[x], w);
    }
}

}  // namespace

void ScreenScaler::Configure(int gameW, int gameH, int outW, int outH, bool wholeOnly)
{
    gameW_ = gameW;
    gameH_ = gameH;
    outW_ = outW;
    outH_ = outH;
    factor_ = std::min(static_cast<double>(outW) / gameW, static_cast<double>(outH) / gameH);
    if (factor_ <= 0) {
        factor_ = 1.0;
    }
    // A factor within a hair of a whole number is that number: the window
    // at scale 2 must not turn blurry over a rounding.
    if (wholeOnly && factor_ >= 1.0) {
        factor_ = std::floor(factor_ + 1e-9);
    }
    const int nearest = static_cast<int>(std::lround(factor_));
    whole_ = 0;
    if (nearest >= 1 && std::fabs(factor_ - nearest) < 1e-9) {
        whole_ = nearest;
    }
    if (whole_ > 0) {
        factor_ = whole_;
    }
    area_.w = whole_ > 0 ? gameW * whole_ : std::min(outW, static_cast<int>(std::lround(gameW * factor_)));
    area_.h = whole_ > 0 ? gameH * whole_ : std::min(outH, static_cast<int>(std::lround(gameH * factor_)));
    area_.x = (outW - area_.w) / 2;
    area_.y = (outH - area_.h) / 2;
    columns_.clear();
    rows_.clear();
    columnShares_.clear();
    if (whole_ == 0) {
        BuildTaps(columns_, area_.w, gameW);
        BuildTaps(rows_, area_.h, gameH);
        BuildShares(columns_, columnShares_);
        // The taps' game columns only grow: those on the last game column
        // (weight 0) come last, and only they have no pixel after them.
        pairedColumns_ = 0;
        while (pairedColumns_ < area_.w && columns_[static_cast<size_t>(pairedColumns_)].from + 1 < gameW) {
            ++pairedColumns_;
        }
    }
}

void ScreenScaler::BuildTaps(std::vector<Tap>& taps, int outSize, int gameSize)
{
    // The centre of output pixel i lies at game coordinate (i + 0.5) / f;
    // it mixes the two game pixels whose centres are on either side.
    taps.resize(static_cast<size_t>(outSize));
    const double f = static_cast<double>(outSize) / gameSize;
    for (int i = 0; i < outSize; ++i) {
        double at = (i + 0.5) / f - 0.5;
        if (at < 0) {
            at = 0;
        }
        int from = static_cast<int>(at);
        uint32_t weight = static_cast<uint32_t>(std::lround((at - from) * 256));
        if (weight >= 256) {
            ++from;
            weight = 0;
        }
        if (from >= gameSize - 1) {
            from = gameSize - 1;
            weight = 0;
        }
        taps[static_cast<size_t>(i)] = Tap{from, weight};
    }
}

void ScreenScaler::BuildShares(const std::vector<Tap>& taps, std::vector<uint16_t>& shares)
{
    shares.resize(taps.size() * 4);
    for (size_t i = 0; i < shares.size(); ++i) {
        shares[i] = static_cast<uint16_t>(taps[i / 4].weight);
    }
}

void ScreenScaler::OutputToGame(int& x, int& y) const
{
    // The game pixel under the output pixel's centre, as the picture is drawn.
    const double gx = (x - area_.x + 0.5) * gameW_ / area_.w;
    const double gy = (y - area_.y + 0.5) * gameH_ / area_.h;
    x = std::clamp(static_cast<int>(std::floor(gx)), 0, gameW_ - 1);
    y = std::clamp(static_cast<int>(std::floor(gy)), 0, gameH_ - 1);
}

SDL_Rect ScreenScaler::OutputRect(const SDL_Rect& r) const
{
    int left, top, right, bottom;
    if (whole_ > 0) {
        left = r.x * whole_;
        top = r.y * whole_;
        right = (r.x + r.w) * whole_;
        bottom = (r.y + r.h) * whole_;
    } else {
        // Output pixels whose two taps may touch the rectangle: their
        // centres lie within half a game pixel of it (one output pixel more
        // for the rounding of the taps).
        const double fx = static_cast<double>(area_.w) / gameW_;
        const double fy = static_cast<double>(area_.h) / gameH_;
        left = static_cast<int>(std::floor((r.x - 0.5) * fx)) - 1;
        top = static_cast<int>(std::floor((r.y - 0.5) * fy)) - 1;
        right = static_cast<int>(std::ceil((r.x + r.w + 0.5) * fx)) + 1;
        bottom = static_cast<int>(std::ceil((r.y + r.h + 0.5) * fy)) + 1;
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, area_.w);
    bottom = std::min(bottom, area_.h);
    if (left >= right || top >= bottom) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return SDL_Rect{area_.x + left, area_.y + top, right - left, bottom - top};
}

SDL_Rect ScreenScaler::Scale(const SDL_Surface* game, SDL_Surface* out, const SDL_Rect& r) const
{
    const SDL_Rect o = OutputRect(r);
    if (o.w <= 0 || o.h <= 0) {
        return o;
    }
    const int x0 = o.x - area_.x;
    const int y0 = o.y - area_.y;
    if (whole_ == 1) {
        for (int y = 0; y < o.h; ++y) {
            std::memcpy(OutRow(out, o.y + y) + o.x, GameRow(game, y0 + y) + x0,
                        static_cast<size_t>(o.w) * sizeof(uint32_t));
        }
    } else if (whole_ > 1) {
        for (int y = 0; y < o.h; ++y) {
            uint32_t* to = OutRow(out, o.y + y) + o.x;
            const int gy = (y0 + y) / whole_;
            if (y > 0 && gy == (y0 + y - 1) / whole_) {
                // The same game row as the line above: copy that line.
                std::memcpy(to, OutRow(out, o.y + y - 1) + o.x, static_cast<size_t>(o.w) * sizeof(uint32_t));
                continue;
            }
            // Whole factors start the area on a block's edge: each game
            // pixel fills whole_ output pixels in a run.
            const uint32_t* from = GameRow(game, gy) + x0 / whole_;
            for (int x = 0; x < o.w; x += whole_, ++from) {
                for (int k = 0; k < whole_; ++k) {
                    to[x + k] = *from;
                }
            }
        }
    } else {
        // Two passes: each game row the output needs is mixed across once
        // (kept while the next output rows still use it), then each output
        // row mixes its two game rows.
        for (int i = 0; i < 2; ++i) {
            mixedRow_[i].resize(static_cast<size_t>(o.w));
            mixedIndex_[i] = -1;
        }
        for (int y = 0; y < o.h; ++y) {
            const Tap& row = rows_[static_cast<size_t>(y0) + static_cast<size_t>(y)];
            const uint32_t* upper = MixedRow(game, row.from, x0, o.w);
            uint32_t* to = OutRow(out, o.y + y) + o.x;
            if (row.weight == 0) {
                std::memcpy(to, upper, static_cast<size_t>(o.w) * sizeof(uint32_t));
                continue;
            }
            const uint32_t* lower = MixedRow(game, row.from + 1, x0, o.w);
            MixRows(upper, lower, row.weight, to, o.w);
        }
    }
    return o;
}

const uint32_t* ScreenScaler::MixedRow(const SDL_Surface* game, int gameRow, int x0, int width) const
{
    for (int i = 0; i < 2; ++i) {
        if (mixedIndex_[i] == gameRow) {
            return mixedRow_[i].data();
        }
    }
    // Replace the row of the two that lies further up: the output goes down.
    const int slot = mixedIndex_[0] < mixedIndex_[1] ? 0 : 1;
    mixedIndex_[slot] = gameRow;
    uint32_t* to = mixedRow_[slot].data();
    const uint32_t* from = GameRow(game, gameRow);
    // The fast mix reads the pixel after each tap's: not for the taps on the
    // last game column, which may be the last pixel of the surface.
    const int paired = std::clamp(pairedColumns_ - x0, 0, width);
    const Tap* taps = columns_.data() + x0;
    MixAcrossFast(from, taps, columnShares_.data() + static_cast<size_t>(x0) * 4, paired, to);
    MixAcrossPlain(from, taps + paired, width - paired, to + paired);
    return to;
}

void ScreenScaler::MixAcrossPlain(const uint32_t* from, const Tap* taps, int n, uint32_t* to)
{
    for (int x = 0; x < n; ++x) {
        const Tap& col = taps[x];
        // Mix with nothing of the next pixel: without reading it.
        to[x] = col.weight == 0 ? from[col.from] & 0x00FFFFFFu
                                : Mix(from[col.from], from[col.from + 1], col.weight);
    }
}

void ScreenScaler::MixAcrossFast(const uint32_t* from, const Tap* taps, const uint16_t* shares, int n,
                                 uint32_t* to)
{
    int x = 0;
    (void)shares;  // only the vector mix reads them
#if defined(__SSE2__)
    // Four columns at a time: the pixel pairs of their taps gathered into
    // the four left pixels and the four right ones, then mixed as MixRows
    // mixes, each channel a 16-bit lane, with each column's own shares.
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= n; x += 4) {
        const Tap* t = taps + x;
        auto pair = [from](const Tap& tap) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + tap.from));
        };
        const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(t[0]), pair(t[1])));
        const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(t[2]), pair(t[3])));
        const __m128i left = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i right = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i shareOfRightLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares + x * 4));
        const __m128i shareOfRightHigh = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(shares + x * 4 + 8));
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(
                _mm_mullo_epi16(_mm_unpacklo_epi8(left, zero), _mm_sub_epi16(whole, shareOfRightLow)),
                _mm_mullo_epi16(_mm_unpacklo_epi8(right, zero), shareOfRightLow)),
            8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(
                _mm_mullo_epi16(_mm_unpackhi_epi8(left, zero), _mm_sub_epi16(whole, shareOfRightHigh)),
                _mm_mullo_epi16(_mm_unpackhi_epi8(right, zero), shareOfRightHigh)),
            8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_and_si128(_mm_packus_epi16(low, high), colours));
    }
#endif
    MixAcrossPlain(from, taps + x, n - x, to + x);
}

void ScreenScaler::ClearBorders(SDL_Surface* out) const
{
    const SDL_Rect bands[4] = {
        {0, 0, outW_, area_.y},
        {0, area_.y + area_.h, outW_, outH_ - area_.y - area_.h},
        {0, area_.y, area_.x, area_.h},
        {area_.x + area_.w, area_.y, outW_ - area_.x - area_.w, area_.h},
    };
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            SDL_FillRect(out, &band, SDL_MapRGB(out->format, 0, 0, 0));
        }
    }
}
