#ifndef ENGINE_UTF8_H
#define ENGINE_UTF8_H

#include <string>

// UTF-8, the encoding of every text the game shows (the catalogs are UTF-8
// too). Text comes from files a player can edit, so decoding never trusts it:
// a broken sequence gives kUtf8Replacement and decoding goes on after it.

constexpr char32_t kUtf8Replacement = 0xFFFD;

// Decodes the character at p (p < end) and moves p past it. An invalid
// sequence (a stray continuation byte, a lead byte without its continuation
// bytes, an overlong form, a surrogate, a value past U+10FFFF) gives
// kUtf8Replacement and moves p past the bytes that could have begun a valid
// sequence, at least one, so a loop over a text always ends.
char32_t DecodeUtf8(const char*& p, const char* end);

// The UTF-8 bytes of c; kUtf8Replacement's when c is no valid code point.
std::string EncodeUtf8(char32_t c);

#endif  // ENGINE_UTF8_H
