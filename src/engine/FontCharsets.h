#ifndef ENGINE_FONTCHARSETS_H
#define ENGINE_FONTCHARSETS_H

// Character sets of the game's fonts, UTF-8: the characters of a font's glyph
// strip from left to right. Kept apart from BitmapFont so that the art tool,
// which draws the strips, lays out exactly the characters the game reads.

// The 95 printable characters from blank to '~' in code order: the window and
// small fonts.
extern const char kFontCharsetAscii[];
// The digits: the score font.
extern const char kFontCharsetDigits[];
// The tips font: kFontCharsetAscii first (those glyphs keep their places),
// then every letter and mark the shipped translations use, in code order.
extern const char kFontCharsetTips[];

#endif  // ENGINE_FONTCHARSETS_H
