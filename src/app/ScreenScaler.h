#ifndef APP_SCREENSCALER_H
#define APP_SCREENSCALER_H

#include <SDL.h>

#include <cstdint>
#include <vector>

// Puts the game's picture (800 x 600, drawn in software) on the window's own
// surface, which may be larger: the frameless window at a whole-number
// scale, or the full-screen desktop. The picture keeps its shape, as large
// as fits and centred, with black around it. Whole-number factors give sharp
// blocks of pixels; other factors are filtered (bilinear) so that nothing is
// distorted, unless the player chose sharp pixels: then the picture takes
// the largest whole factor that fits, with wider black borders.
//
// Only what changed is scaled: every output pixel is computed from the game
// picture by one fixed rule, so scaling a game rectangle gives exactly the
// pixels a scaling of the whole picture gives there, with no seam at the
// rectangle's edges.
class ScreenScaler {
public:
    // Lays the picture of gameW x gameH into an output of outW x outH pixels:
    // as large as fits, or with wholeOnly at the largest whole factor that
    // fits (filtered all the same when not even factor 1 fits).
    void Configure(int gameW, int gameH, int outW, int outH, bool wholeOnly = false);

    // The output area the picture covers, and its factor (1.0 = pixel for pixel).
    const SDL_Rect& PictureArea() const { return area_; }
    double Factor() const { return factor_; }
    // True when every game pixel becomes a square block of whole pixels.
    bool IsWholeFactor() const { return whole_ > 0; }

    // Maps an output pixel to the game pixel under it (clamped to the picture).
    void OutputToGame(int& x, int& y) const;

    // The output pixels a change of the game rectangle r can alter (within
    // the picture area); empty (w = 0) when there are none.
    SDL_Rect OutputRect(const SDL_Rect& r) const;

    // Draws the output pixels of the game rectangle r from game onto out and
    // returns the output rectangle drawn. Both surfaces are 32-bit with the
    // same layout, as large as configured; the caller has locked them if needed.
    SDL_Rect Scale(const SDL_Surface* game, SDL_Surface* out, const SDL_Rect& r) const;

    // Paints the output outside the picture area black.
    void ClearBorders(SDL_Surface* out) const;

    // Where an output column (or row) samples the game picture.
    struct Tap {
        int from;         // the first game pixel (column or row) sampled
        uint32_t weight;  // share of the next pixel, 0 to 256
    };
    // The taps of outSize output pixels over gameSize game pixels.
    static void BuildTaps(std::vector<Tap>& taps, int outSize, int gameSize);

    // The shares MixAcrossFast takes: each tap's weight four times, one for
    // each channel of its pixel.
    static void BuildShares(const std::vector<Tap>& taps, std::vector<uint16_t>& shares);

    // One game row mixed across: to[i] = from[taps[i].from] and the pixel
    // after it mixed by taps[i].weight, for i < n, the top byte 0. The plain
    // loop reads the second pixel only where the weight is not 0. The fast
    // one, four columns at a time with SSE2 (elsewhere the plain loop), gives
    // the same pixels but reads both pixels of every tap; shares are those
    // of BuildShares for these taps.
    static void MixAcrossPlain(const uint32_t* from, const Tap* taps, int n, uint32_t* to);
    static void MixAcrossFast(const uint32_t* from, const Tap* taps, const uint16_t* shares, int n,
                              uint32_t* to);

private:
    // Game row gameRow mixed across for the output columns x0 .. x0 + width
    // of the picture area; from the two rows kept, or made now.
    const uint32_t* MixedRow(const SDL_Surface* game, int gameRow, int x0, int width) const;

    int gameW_ = 0, gameH_ = 0;
    int outW_ = 0, outH_ = 0;
    SDL_Rect area_ = {0, 0, 0, 0};        // output pixels covered by the picture
    double factor_ = 1.0;                 // output pixels per game pixel
    int whole_ = 0;                       // the factor when it is a whole number, else 0
    std::vector<Tap> columns_;            // per output column of the area (filtered factors)
    std::vector<Tap> rows_;               // per output row of the area
    std::vector<uint16_t> columnShares_;  // per output column of the area: its weight, 4 times
    int pairedColumns_ = 0;               // leading columns whose game pixel has one after it
    // Scratch of Scale: two game rows mixed across, and which rows they are.
    mutable std::vector<uint32_t> mixedRow_[2];
    mutable int mixedIndex_[2] = {-1, -1};
};

#endif
