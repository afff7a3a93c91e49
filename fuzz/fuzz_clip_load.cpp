// LClip::LoadFromFile on arbitrary picture and mask bytes, read as loose
// files (no pack is open) from a scratch folder of this process. Input:
//   byte 0  bit 0 picture named ".tga" (else ".gif"), bit 1 a mask is given,
//           bit 2 mask named ".tga", bit 3 keep the alpha mask, bit 4 the
//           picture's name in capitals, bit 5 the mask file is left out
//   byte 1  frame count (values from 250 on stand for -1 ... -6)
//   byte 2  how many of the remaining bytes are the mask (times 16);
//           the picture gets the rest.
// A load either fails and leaves no image, or gives a strip whose frames,
// frame size and alpha mask agree with the decoded picture; the clip must then
// draw, step its frames and fade without leaving its surfaces. The reader's
// log lines go to standard error: run with -close_fd_mask=2 to drop them.
#include <cstddef>
#include <cstdint>

#include <dlfcn.h>

#include "FuzzSupport.h"
#include "engine/LAlphaMask.h"
#include "engine/LClip.h"
#include "engine/LClipImage.h"
#include "engine/PictureCheck.h"

// Surfaces of more than this many pixels (256 x 256) are refused, as on a
// machine short of memory: a few header bytes can declare a 16383 x 16383
// picture, and decoding that takes seconds and a gigabyte. Refusing it at the
// surface keeps every execution quick and sends such pictures down the
// reader's decode-failure path instead; no step of the reader depends on the
// size beyond that. GIF data is the exception: SDL_image's GIF reader crashes
// when it gets no surface (the reader only keeps it from pictures SDL would
// refuse anyway), so GIF pictures over this size are skipped here.
const long kMaxSurfacePixels = 1L << 16;

// Off while the fuzzer sets up its own 800 x 600 screen.
bool limitSurfaces = false;

// Take the place of SDL's own for the picture decoders and the reader.
extern "C" SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 rmask,
                                             Uint32 gmask, Uint32 bmask, Uint32 amask)
{
    typedef SDL_Surface* (*Create)(Uint32, int, int, int, Uint32, Uint32, Uint32, Uint32);
    static Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateRGBSurface"));
    fuzz::Check(real != nullptr, "SDL_CreateRGBSurface");
    if (limitSurfaces && static_cast<long>(width) * height > kMaxSurfacePixels) {
        SDL_SetError("Out of memory");
        return nullptr;
    }
    return real(flags, width, height, depth, rmask, gmask, bmask, amask);
}

extern "C" SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth,
                                                       Uint32 format)
{
    typedef SDL_Surface* (*Create)(Uint32, int, int, int, Uint32);
    static Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateRGBSurfaceWithFormat"));
    fuzz::Check(real != nullptr, "SDL_CreateRGBSurfaceWithFormat");
    if (limitSurfaces && static_cast<long>(width) * height > kMaxSurfacePixels) {
        SDL_SetError("Out of memory");
        return nullptr;
    }
    return real(flags, width, height, depth, format);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartHeadlessVideo();
    limitSurfaces = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 3)
        return 0;
    const bool tga = input[0] & 1;
    const bool withMask = input[0] & 2;
    const bool maskTga = input[0] & 4;
    const bool keepAlpha = input[0] & 8;
    const bool capitals = input[0] & 16;
    const bool maskMissing = input[0] & 32;
    const int frames = input[1] < 250 ? input[1] : 249 - input[1];
    const uint8_t* data = input + 3;
    const size_t len = size - 3;
    const size_t maskLen = std::min<size_t>(size_t(input[2]) * 16, len);
    const fuzz::Bytes mask(data, data + maskLen);
    const fuzz::Bytes picture(data + maskLen, data + len);
    for (const fuzz::Bytes* bytes : {&mask, &picture}) {
        fuzz::Bytes padded(*bytes);  // as the reader hands it to the decoder
        padded.resize(padded.size() + kGifPadding, 0);
        int w = 0, h = 0;
        if (WalkGifToFirstImage(padded.data(), padded.size(), w, h) == GifWalk::kImage &&
            static_cast<long>(w) * h > kMaxSurfacePixels)
            return 0;
    }

    static const std::string folder = fuzz::ScratchFolder("clip");
    static const char* const kNames[] = {"pic.gif", "pic.tga", "PIC.GIF", "PIC.TGA", "mask.gif", "mask.tga"};
    static bool made = [] {
        for (const char* name : kNames)
            fuzz::ScratchFile(folder, name);
        fuzz::EnterFolder(folder);
        return true;
    }();
    (void)made;
    fuzz::QuietStdout();

    const char* pictureName = kNames[(capitals ? 2 : 0) + (tga ? 1 : 0)];
    const char* maskName = maskTga ? "mask.tga" : "mask.gif";
    for (const char* name : kNames)
        unlink(name);
    fuzz::WriteFile(pictureName, picture);
    if (withMask && !maskMissing)
        fuzz::WriteFile(maskName, mask);

    LClip clip;
    const bool loaded = clip.LoadFromFile(pictureName, withMask ? maskName : "", frames, keepAlpha);
    if (!loaded) {
        fuzz::Check(clip.Image() == nullptr && clip.AlphaMask() == nullptr, "a failed load left an image");
        return 0;
    }
    fuzz::Check(!(withMask && maskMissing), "loaded without its mask file");
    SDL_Surface* s = clip.Surface();
    fuzz::Check(s != nullptr && clip.Image()->frameCount == frames, "image after a load");
    fuzz::Check(frames >= 1 && frames <= s->w, "frame count outside 1 ... width");
    fuzz::Check(clip.PicW() == s->w / frames && clip.PicH() == s->h, "frame size");
    fuzz::Check(clip.FrameRect().x == 0 && clip.FrameRect().y == 0 && clip.FrameRect().w == clip.PicW() &&
                    clip.FrameRect().h == clip.PicH(),
                "first frame rectangle");
    fuzz::Check(clip.Anchors().size() == static_cast<size_t>(frames), "anchors");
    if (keepAlpha && (withMask || tga)) {
        fuzz::Check(clip.AlphaMask() != nullptr && clip.AlphaMask()->width == s->w &&
                        clip.AlphaMask()->height == s->h &&
                        clip.AlphaMask()->bytes.size() == static_cast<size_t>(s->w) * s->h,
                    "kept alpha mask does not match the strip");
    }

    // The frames lie inside the strip and can be drawn (the first, one in
    // the middle and the last).
    SDL_Surface* screen = fuzz::StartHeadlessVideo();
    for (int f : {0, frames / 2, frames - 1}) {
        clip.SetFrame(f);
        fuzz::Check(clip.FrameRect().x >= 0 && clip.FrameRect().x + clip.FrameRect().w <= s->w,
                    "frame rectangle outside the strip");
        SDL_Rect src = clip.FrameRect();
        SDL_Rect dst = {static_cast<Sint16>(f * 7 % 800), static_cast<Sint16>(f * 13 % 600), 0, 0};
        BlitSurface(s, &src, screen, &dst);
    }
    if (clip.AlphaMask() != nullptr) {
        SDL_Rect half = {static_cast<Sint16>(s->w / 2), 0, static_cast<Uint16>(s->w),
                         static_cast<Uint16>(s->h)};
        clip.SetAlpha(128, &half, true);
        clip.SetAlphaChannel(0, 255, nullptr);
    }
    return 0;
}
