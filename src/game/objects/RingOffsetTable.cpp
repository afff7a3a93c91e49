#include "game/objects/RingOffsetTable.h"
#include "platform/Random.h"

#include <cmath>
#include <cstdlib>

namespace {

struct RingTable {
    int32_t rows[kRingAngles][kRingColumns] = {};
    bool filled = false;
};

RingTable table;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadii[4] = {15.0, 10.0, 20.0, 3.0};
constexpr int kRingCentre = 12;  // pixels from the drop's top-left to the ring centre
constexpr int kJitter = 6;       // a draw % 6 added to every value

int Offset(double product)
{
    int v = static_cast<int>(product) + kRingCentre;
    return v + EffectsRandom().Next() % kJitter;
}

}  // namespace

void FillRingOffsetTable()
{
    const double step = kTwoPi / kRingAngles;
    int k = 0;
    // The angle is accumulated rather than multiplied: the rows follow the
    // rounding of repeated addition.
    for (double a = 0.0; k < kRingAngles && a < kTwoPi; a += step, ++k) {
        const double c = std::cos(a);
        const double s = std::sin(a);
        for (int ring = 0; ring < 4; ++ring) {
            table.rows[k][2 * ring] = Offset(c * kRadii[ring]);
            table.rows[k][2 * ring + 1] = Offset(s * kRadii[ring]);
        }
    }
    table.filled = true;
}

void FillRingOffsetTableOnce()
{
    if (!table.filled)
        FillRingOffsetTable();
}

int RingOffsetX(int angle, int ring)
{
    return table.rows[angle][2 * ring];
}

int RingOffsetY(int angle, int ring)
{
    return table.rows[angle][2 * ring + 1];
}
