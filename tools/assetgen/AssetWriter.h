#ifndef TOOLS_ASSETGEN_ASSETWRITER_H
#define TOOLS_ASSETGEN_ASSETWRITER_H

#include "TextFit.h"

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Writes the generated files of the data tree and remembers what it wrote, so
// that the final check can compare the tree with the clip table.
//
// Paths are relative to the data folder ("Game/Cloud1.tga", "Wav/tip.ogg");
// a leading "../_800/" (as the clip table spells them) is accepted and dropped.
// A generator drawing in another language than English (ArtLanguage) writes
// its pictures with words to "<code>/<path>" and skips the others.
// Folders are created as needed. Every write is safe to call from several
// generator threads at once. All writers report failure as false and print
// one line with the reason.

// What the writer remembers of one written file.
struct WrittenFile {
    std::string path;       // relative to the data folder
    std::string generator;  // name of the generator that wrote it
    int width = 0;          // pictures only, else 0
    int height = 0;
    bool hasAlpha = false;  // TGA, BMP with alpha, or a GIF mask
};

class AssetWriter {
public:
    explicit AssetWriter(const std::string& outDir);

    AssetWriter(const AssetWriter&) = delete;
    AssetWriter& operator=(const AssetWriter&) = delete;

    const std::string& OutDir() const { return outDir_; }
    // Absolute (or outDir-relative) file name for a relative data path.
    std::string FullPath(const std::string& rel) const;

    // The surface is a cairo ARGB32 (premultiplied) image; its colour is
    // un-premultiplied when written. The caller keeps the surface.

    // JPEG (quality 92, no chroma subsampling). Pixels whose alpha is 0 take
    // the colour of their nearest visible neighbours first, so that a mask
    // edge shows no dark fringe.
    bool WriteJpeg(const std::string& rel, cairo_surface_t* surface, int quality = 92);
    // Grey 8-bit GIF whose pixel value is the surface's alpha (the game's mask).
    bool WriteGifMask(const std::string& rel, cairo_surface_t* surface);
    // Picture + mask pair of the same size: colour to the JPEG, alpha to the GIF.
    bool WriteJpegWithMask(const std::string& jpegRel, const std::string& gifRel, cairo_surface_t* surface,
                           int quality = 92);
    // Opaque colour GIF (8-bit palette by a fixed colour cube with error diffusion).
    bool WriteGifColour(const std::string& rel, cairo_surface_t* surface);
    // Uncompressed 32-bit TGA with real alpha.
    bool WriteTga(const std::string& rel, cairo_surface_t* surface);
    // BMP: 32-bit with alpha when withAlpha, else 24-bit.
    bool WriteBmp(const std::string& rel, cairo_surface_t* surface, bool withAlpha);
    bool WriteText(const std::string& rel, const std::string& text);
    bool WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes);

    // Name recorded with the files written from now on by this thread.
    static void SetCurrentGenerator(const std::string& name);

    // Copy of the records, in path order.
    std::vector<WrittenFile> Files() const;
    // Record of one path, or false when it was not written.
    bool Find(const std::string& rel, WrittenFile* out) const;

    // How every text of every picture written was set, by language and
    // picture (in drawing order within a picture).
    std::vector<FitRecord> Fits() const;

    // Drops a leading "../_800/" from a path as the clip table spells it.
    static std::string DataPath(const std::string& tablePath);

private:
    // Pictures of a language other than English go to "<code>/<path>"; only
    // those with words are written there (the game falls back to English).
    static std::string LanguagePath(const std::string& rel);
    static bool SkipsPicture();
    bool Prepare(const std::string& rel, std::string* full);
    void Record(const std::string& rel, int w, int h, bool alpha);

    std::string outDir_;
    mutable std::mutex mutex_;
    std::vector<WrittenFile> files_;
    std::vector<FitRecord> fits_;
};

#endif
