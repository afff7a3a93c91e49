// Checks on picture bytes made before they reach SDL_image's decoders, for
// the ways a damaged file would crash or hang a decoder instead of failing.
#ifndef ENGINE_PICTURECHECK_H
#define ENGINE_PICTURECHECK_H

#include <cstddef>

// The widest and tallest picture SDL makes a surface for, in pixels.
constexpr int kMaxPictureSide = 16383;

// False when the bytes are GIF data that SDL_image's GIF reader cannot be
// trusted with: its first image is wider or taller than kMaxPictureSide (the
// reader uses the surface it failed to get and crashes), or the file ends
// inside an extension's data blocks before the image (the reader waits for
// the empty block forever). Anything else, GIF or not, is true: the decoder
// then succeeds or fails on its own. data is read only.
bool GifIsSafeToDecode(const unsigned char* data, size_t length);

#endif  // ENGINE_PICTURECHECK_H
