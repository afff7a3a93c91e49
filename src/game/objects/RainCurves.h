#ifndef GAME_OBJECTS_RAINCURVES_H
#define GAME_OBJECTS_RAINCURVES_H

// The rainbow arc's band, in the arc picture's own x/y: for each x the arc
// covers the rows from the top edge B(x) down to the bottom edge A(x). Both
// edges are piecewise-linear through fixed points.
struct RainPoint {
    int x;
    int y;
};

// The four corners of a stretch of the band: top and bottom at its left x,
// then top and bottom at its right x.
struct BandQuad {
    int topLeftX, topLeftY;
    int bottomLeftX, bottomLeftY;
    int topRightX, topRightY;
    int bottomRightX, bottomRightY;
};

// x of the point that ends a point list.
constexpr int kRainCurveEnd = 999999;

// Bottom edge of the band at picture x. Left of the first point it is the
// first y; right of the last it is the last y.
int RainCurveA(int x);
// Top edge of the band at picture x.
int RainCurveB(int x);
// Looks x up in a point list ended by kRainCurveEnd (integer interpolation,
// truncated toward zero).
int RainCurveLookup(const RainPoint* points, int x);

#endif  // GAME_OBJECTS_RAINCURVES_H
