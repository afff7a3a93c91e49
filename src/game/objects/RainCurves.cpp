/*
 * Holds the band's two edges as point tables and interpolates between neighbouring points.
 * RainCurveA and RainCurveB differ only in the table they pass to the shared lookup, which needs x
 * values in rising order and a closing end marker.
 */
#include "game/objects/RainCurves.h"

namespace {

// clang-format off
const RainPoint kBottom[] = {
    { 8, 124 }, { 58, 104 }, { 100, 95 }, { 150, 89 }, { 200, 87 }, { 250, 88 },
    { 300, 92 }, { 350, 100 }, { 400, 113 }, { 450, 129 }, { 500, 152 },
    { 550, 179 }, { 600, 215 }, { 650, 266 }, { 700, 320 }, { 710, 320 },
    { kRainCurveEnd, 400 },
};
// clang-format on

// clang-format off
const RainPoint kTop[] = {
    { 8, 0 }, { 58, 0 }, { 100, 0 }, { 150, 0 }, { 200, 0 }, { 250, 0 },
    { 300, 0 }, { 350, 14 }, { 400, 27 }, { 450, 43 }, { 500, 63 },
    { 550, 92 }, { 600, 130 }, { 650, 179 }, { 700, 242 }, { 710, 290 },
    { kRainCurveEnd, 290 },
};
// clang-format on

}  // namespace

int RainCurveLookup(const RainPoint* points, int x)
{
    const RainPoint* prev = &points[0];
    for (const RainPoint* p = points; p->x != kRainCurveEnd; ++p) {
        if (p->x > x) {
            // Only the first point can equal prev, so this catches x left of the table and avoids
            // dividing by zero.
            if (p->x == prev->x)
                return prev->y;
            // For x = 110 on the bottom edge: 95 + (89 - 95) * 10 / 50 = 95 - 1 = 94.
            return prev->y + (p->y - prev->y) * (x - prev->x) / (p->x - prev->x);
        }
        prev = p;
    }
    // Past the last real point: its y holds to the right.
    return prev->y;
}

int RainCurveA(int x)
{
    return RainCurveLookup(kBottom, x);
}

int RainCurveB(int x)
{
    return RainCurveLookup(kTop, x);
}
