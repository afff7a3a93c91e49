#ifndef TOOLS_SHOTKIT_SHOTPNG_H
#define TOOLS_SHOTKIT_SHOTPNG_H

#include <SDL.h>

#include <string>

// Writes the surface as an RGB PNG at path and prints "wrote PATH" (or
// "FAILED PATH"). Works for any surface format SDL can read pixels from.
bool WriteSurfacePng(SDL_Surface* surface, const std::string& path);

#endif  // TOOLS_SHOTKIT_SHOTPNG_H
