// The drops take their seven colours from the same table as the rainbow arc,
// so that every drop matches its stripe. Kept apart from SpriteKit.cpp because
// the shared painting helpers use the same function names in the global
// namespace.

#include "sprites/SpriteKit.h"

#include "Paint.h"

namespace sprites {

Rgb RainbowColour(int c)
{
    ::Rgb v = ::RainbowColour(c);
    return {v.r, v.g, v.b};
}

}  // namespace sprites
