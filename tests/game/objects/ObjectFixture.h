#ifndef TESTS_GAME_OBJECTS_OBJECTFIXTURE_H
#define TESTS_GAME_OBJECTS_OBJECTFIXTURE_H

#include <SDL.h>
#include <string>

class LEngine;

// A window for the game objects with small pictures made in the test: the
// clip table is swapped for one whose object rows (balls, arc, tip arrows,
// tips font, bubble) name bitmaps written to a temporary folder.
//   balls   84 frames of 8 × 8; frame f is filled with red = f, green = 200
//   arc     712 × 400, blue; its mask is 200 in the band (B ≤ y < A), 0 outside
//   arrows  2 frames of 20 × 16
//   font    95 glyphs of 5 × 11 (white) with the marker row on top
//   bubble  300 × 120, dark blue
namespace objfix {

// Sets the video mode once, writes the pictures and installs the table.
void Install();
// The screen surface (800 × 600).
SDL_Surface* Screen();
// The one window of the test program, shared by every test.
LEngine* Window();

// Alpha byte of pixel (x, y) of a 32-bit surface with per-pixel alpha.
int AlphaAt(SDL_Surface* s, int x, int y);
// Red, green, blue of pixel (x, y).
void RgbAt(SDL_Surface* s, int x, int y, int& r, int& g, int& b);

// The mask value of the arc fixture at picture (x, y).
int ArcMaskAt(int x, int y);

}  // namespace objfix

#endif
