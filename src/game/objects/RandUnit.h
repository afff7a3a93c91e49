#ifndef GAME_OBJECTS_RANDUNIT_H
#define GAME_OBJECTS_RANDUNIT_H

#include "platform/Random.h"

// A random fraction in [0, 1] from one draw of the effects' sequence. The
// motion rules of the halo and the sparks are tuned for a 15-bit generator
// (a draw divided by 32767); the sequence draws 31 bits, so only the low 15
// bits are used
// — dividing a full draw by 32767 would throw balls and sparks thousands of
// pixels per tick.
inline double RandUnit()
{
    return (EffectsRandom().Next() & 0x7FFF) / 32767.0;
}

#endif  // GAME_OBJECTS_RANDUNIT_H
