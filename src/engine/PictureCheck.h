// Decoding the game's opaque pictures from their bytes, with the checks made
// before the bytes reach SDL_image's decoders: a damaged file must fail to
// load, never crash or hang a decoder.
#ifndef ENGINE_PICTURECHECK_H
#define ENGINE_PICTURECHECK_H

#include <SDL.h>

#include <cstddef>

#include "engine/EngineConstants.h"  // kMaxPictureSide, kGifPadding

// How SDL_image's GIF reader fares with some bytes, found by walking them as
// it does up to the first image (whose size it then makes a surface for).
enum class GifWalk {
    kNotGif,   // not GIF data of a version the reader takes: it fails at once
    kNoImage,  // the reader fails (short data, or the trailer before an image)
    kHangs,    // the data ends inside an extension's data blocks: the reader
               // waits for their empty block forever
    kImage,    // the first image's width and height were read
};
GifWalk WalkGifToFirstImage(const unsigned char* data, size_t length, int& width, int& height);

// False when the bytes are GIF data that SDL_image's GIF reader cannot be
// trusted with: its first image is empty (no pixel rows to write to) or wider
// or taller than kMaxPictureSide (no surface at all): the reader writes into
// what it did not get and crashes; or the file ends
// inside an extension's data blocks before the image (the reader waits for
// the empty block forever). Anything else, GIF or not, is true: the decoder
// then succeeds or fails on its own. data is read only.
bool GifIsSafeToDecode(const unsigned char* data, size_t length);

// Decodes an opaque picture (a clip's image or mask, the window icon) from
// its bytes, as one of the formats the game uses, told by the data: JPEG, GIF
// or BMP. Anything else is refused rather than handed to one of SDL_image's
// other readers, which the game does not need and which do not all survive
// damaged data (its PNG reader, for one, never returns from some). GIF data
// gets kGifPadding zero bytes after it and must pass GifIsSafeToDecode.
// Returns a new surface owned by the caller, or null. data is only read.
SDL_Surface* DecodeOpaquePicture(const unsigned char* data, int length);

#endif  // ENGINE_PICTURECHECK_H
