// LClip::LoadFromFile: reading a clip's image strip through the pack and
// composing its mask picture into the image's alpha. Kept apart from LClip.cpp
// because it belongs to the clip library's side of the engine (it is the only
// part of a clip that touches the pack and SDL_image).
#include "engine/SurfaceUtils.h"
#include "engine/LClip.h"

#include "engine/PictureCheck.h"
#include "resources/LPackFile.h"
#include "platform/Log.h"

#include <SDL_image.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Only the name decides the decoder: TGA data has no reliable signature, and
// TGA is the one format whose pictures carry their own alpha.
bool IsTgaName(const char* name)
{
    std::string lower(name);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.find(".tga") != std::string::npos;
}

// The whole file through the pack (or the loose file when there is no pack),
// decoded from memory. Sets readFailed when the bytes could not be read and
// returns null then or when decoding fails. The caller owns the surface.
SDL_Surface* ReadPicture(const char* name, bool& readFailed)
{
    readFailed = false;
    PackBytes data;
    const int length = LPackFile::Load(name, data);
    if (length < 0) {
        readFailed = true;
        return nullptr;
    }
    SDL_Surface* picture = nullptr;
    if (IsTgaName(name)) {
        SDL_RWops* rw = SDL_RWFromMem(data.get(), length);
        if (rw != nullptr) {
            picture = IMG_LoadTGA_RW(rw);
            SDL_RWclose(rw);
        }
    } else {
        picture = DecodeOpaquePicture(data.get(), length);
    }
    return picture;
}

bool NeedsLock(SDL_Surface* s)
{
    return SDL_MUSTLOCK(s) != 0;
}

// Multiplies the mask's grey values into the strip's alpha (and keeps them
// in loadedAlpha when it is given). Locks both surfaces for the walk; false,
// with the reason in the log, when the formats or the locks refuse.
bool ComposeMaskIntoAlpha(SDL_Surface* strip, SDL_Surface* maskConverted, const char* file,
                          const char* maskFile, int W, int H, LAlphaMask* loadedAlpha)
{
    if (maskConverted == nullptr || strip == nullptr) {
        LogFormat("Error(LClip::LoadFromFile):  Unable to convert file: %s\n", file);
        return false;
    }
    if (strip->format->BytesPerPixel != 4 || maskConverted->format->BytesPerPixel != 4) {
        LogFormat("Error(Unsupported surface format)\n");
        return false;
    }
    if ((NeedsLock(strip) && SDL_LockSurface(strip) < 0)) {
        LogFormat("Error(LClip::LoadFromFile):  Unable to lock file: %s\n", file);
        return false;
    }
    if (NeedsLock(maskConverted) && SDL_LockSurface(maskConverted) < 0) {
        if (NeedsLock(strip)) {
            SDL_UnlockSurface(strip);
        }
        LogFormat("Error(LClip::LoadFromFile):  Unable to lock file: %s\n", maskFile);
        return false;
    }
    // The mask's blue channel is its grey value. ANDing with white of
    // alpha a keeps the colour and replaces the full alpha the opaque
    // picture was decoded with. Walked row by row so padded rows can
    // never run the kept alpha bytes past W x H.
    const SDL_PixelFormat* mf = maskConverted->format;
    Uint32 keepColourWithAlpha[256];
    for (int a = 0; a < 256; ++a) {
        keepColourWithAlpha[a] = SDL_MapRGBA(strip->format, 255, 255, 255, static_cast<Uint8>(a));
    }
    for (int row = 0; row < H; ++row) {
        Uint32* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(strip->pixels) + row * strip->pitch);
        const Uint32* maskPixel = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(maskConverted->pixels) + row * maskConverted->pitch);
        for (int col = 0; col < W; ++col) {
            const Uint8 a = static_cast<Uint8>((maskPixel[col] & mf->Bmask) >> mf->Bshift);
            pixel[col] &= keepColourWithAlpha[a];
            if (loadedAlpha != nullptr) {
                loadedAlpha->bytes[static_cast<size_t>(row) * W + col] = a;
            }
        }
    }
    if (NeedsLock(maskConverted)) {
        SDL_UnlockSurface(maskConverted);
    }
    if (NeedsLock(strip)) {
        SDL_UnlockSurface(strip);
    }
    return true;
}

// The decoded picture converted to a blended strip with the mask file's grey
// values as its alpha. Returns the strip (the caller owns it) and, when
// keepAlphaMask is set, the kept alpha values in loadedAlpha; null, with the
// reason in the log and nothing left allocated, when the mask cannot be read,
// does not match the picture's size or cannot be composed. The caller still
// owns and frees decoded.
SDL_Surface* ConvertWithMask(SDL_Surface* decoded, const char* file, const char* maskFile, bool keepAlphaMask,
                             LAlphaMask*& loadedAlpha)
{
    const int W = decoded->w;
    const int H = decoded->h;
    bool readFailed = false;
    SDL_Surface* mask = ReadPicture(maskFile, readFailed);
    if (mask == nullptr) {
        if (readFailed) {
            LogFormat("Error(LClip::LoadFromFile(Mask)):  Unable to load file mask: %s\n", maskFile);
        } else {
            LogFormat("Error(LClip::LoadFromFile(FMaskName)):  Unable to load file: %s\n", maskFile);
        }
        return nullptr;
    }
    if (mask->w != W || mask->h != H) {
        LogFormat("Error(mask->w != PicW || mask->h != PicH || mask->format->BitsPerPixel "
                  "!= 8):  File: %s     Mask: %s\n",
                  file, maskFile);
        SDL_FreeSurface(mask);
        return nullptr;
    }
    if (keepAlphaMask) {
        loadedAlpha = new LAlphaMask(W, H);
    }
    SDL_Surface* maskConverted = ConvertToAlphaFormat(mask);
    SDL_Surface* strip = ConvertToAlphaFormat(decoded);
    // An opaque picture converts without blending; the composed mask
    // would then be ignored by every blit.
    SetBlending(strip, true);
    const bool composed = ComposeMaskIntoAlpha(strip, maskConverted, file, maskFile, W, H, loadedAlpha);
    if (maskConverted != nullptr) {
        SDL_FreeSurface(maskConverted);
    }
    SDL_FreeSurface(mask);
    if (!composed) {
        if (strip != nullptr) {
            SDL_FreeSurface(strip);
        }
        if (loadedAlpha != nullptr) {
            loadedAlpha->Release();
            loadedAlpha = nullptr;
        }
        return nullptr;
    }
    return strip;
}

}  // namespace

bool LClip::LoadFromFile(const char* file, const char* maskFile, int iNumberFrames, bool keepAlphaMask)
{
    ReleaseImage();
    MarkChanged();
    if (file == nullptr || file[0] == '\0') {
        return false;
    }
    if (maskFile == nullptr) {
        maskFile = "";
    }

    bool readFailed = false;
    SDL_Surface* decoded = ReadPicture(file, readFailed);
    if (decoded == nullptr) {
        if (readFailed) {
            LogFormat("Error(LClip::LoadFromFile(Mask)):  Unable to load file: %s\n", file);
        } else {
            LogFormat("Error(LClip::LoadFromFile):  Unable to load file: %s\n", file);
        }
        return false;
    }
    const bool hasAlpha = IsTgaName(file);
    const int W = decoded->w;
    const int H = decoded->h;

    SDL_Surface* strip = nullptr;       // the converted image, becomes the clip's surface
    LAlphaMask* loadedAlpha = nullptr;  // the kept alpha values, when asked for

    if (maskFile[0] != '\0') {
        strip = ConvertWithMask(decoded, file, maskFile, keepAlphaMask, loadedAlpha);
        if (strip == nullptr) {
            SDL_FreeSurface(decoded);
            return false;
        }
    } else {
        strip = hasAlpha ? ConvertToAlphaFormat(decoded) : ConvertToDisplayFormat(decoded);
        if (strip == nullptr) {
            LogFormat("Error(LClip::LoadFromFile):  Unable to convert file: %s\n", file);
            SDL_FreeSurface(decoded);
            return false;
        }
    }
    SDL_FreeSurface(decoded);

    // Negative counts are refused with the same message as 0: they would give
    // a negative frame width.
    if (iNumberFrames <= 0 || iNumberFrames > W) {
        LogFormat("Error(LClip::LoadFromFile): iNumberFrames == 0 || iNumberFrames > PicW.\n");
        SDL_FreeSurface(strip);
        if (loadedAlpha != nullptr) {
            loadedAlpha->Release();
        }
        return false;
    }

    image_ = new LClipImage(strip, iNumberFrames);
    alphaMask_ = loadedAlpha;
    if (iNumberFrames < 2) {
        mode_ = CLIP_STOPPED;
    }
    cFrame_ = 0;
    picW_ = W / iNumberFrames;
    picH_ = H;
    frameRect_.x = 0;
    frameRect_.y = 0;
    frameRect_.w = static_cast<Uint16>(picW_);
    frameRect_.h = static_cast<Uint16>(picH_);
    anchors_.assign(static_cast<size_t>(iNumberFrames), Anchor());

    if (hasAlpha && keepAlphaMask) {
        BuildAlphaMaskFromImage();
    }
    return true;
}
