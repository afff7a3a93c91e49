/*
 * Turns cairo surfaces, text and raw bytes into files under one output folder and records each
 * file that was written. A writer method first asks SkipsPicture, then has Prepare build the file
 * name and create its folder, then encodes, and calls Record last, so a failed write adds no
 * record. Encoding works on local buffers without a lock; mutex_ guards only files_ and fits_. The
 * texts pending in TextFit decide whether a picture is skipped, and Record takes them away, so the
 * skip test has to come before it.
 */
#include "AssetWriter.h"

#include "ArtLanguage.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
// Third-party single-file library: its own warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// One value per thread, so generators running side by side do not overwrite each other's name. A
// file written before its thread has set a name is recorded under "?".
thread_local std::string gCurrentGenerator = "?";

// Un-premultiplied RGBA copy of a cairo ARGB32 surface.
std::vector<uint8_t> ToRgba(cairo_surface_t* surface, int* w, int* h)
{
    // Cairo may still hold drawing that has not reached the pixel memory, so the flush must come
    // before the data is read.
    cairo_surface_flush(surface);
    *w = cairo_image_surface_get_width(surface);
    *h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgba(size_t(*w) * *h * 4);
    for (int y = 0; y < *h; ++y) {
        // Rows lie stride bytes apart, which can be more than w * 4, so the row address must come
        // from the stride.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < *w; ++x) {
            uint32_t p = row[x];
            int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Dividing by alpha undoes the premultiplication, and adding a / 2 rounds: red 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 cannot be divided by and alpha 255
            // needs no change. The min keeps a channel that exceeds its alpha from overflowing the
            // byte.
            if (a > 0 && a < 255) {
                r = std::min(255, (r * 255 + a / 2) / a);
                g = std::min(255, (g * 255 + a / 2) / a);
                b = std::min(255, (b * 255 + a / 2) / a);
            }
            uint8_t* o = &rgba[(size_t(y) * *w + x) * 4];
            o[0] = uint8_t(r);
            o[1] = uint8_t(g);
            o[2] = uint8_t(b);
            o[3] = uint8_t(a);
        }
    }
    return rgba;
}

// Gives fully transparent pixels the mean colour of their visible neighbours,
// spreading outwards a few rings; what is left takes the mean visible colour.
void BleedColour(std::vector<uint8_t>& rgba, int w, int h)
{
    // Holds 1 for a pixel whose colour may be passed on. At first these are the pixels with any
    // alpha at all; filled pixels join them ring by ring. Alpha itself is never changed here.
    std::vector<uint8_t> known(size_t(w) * h);
    long sum[3] = {0, 0, 0};
    long count = 0;
    for (size_t i = 0; i < known.size(); ++i) {
        known[i] = rgba[i * 4 + 3] > 0;
        if (known[i]) {
            for (int c = 0; c < 3; ++c)
                sum[c] += rgba[i * 4 + c];
            ++count;
        }
    }
    for (int pass = 0; pass < 8; ++pass) {
        // New pixels are marked in next while the tests read known, so one pass grows the area by
        // exactly one ring. Marking them in known at once would let a colour run right and down
        // across the picture within a single scan. With 8 passes, a lone visible pixel at x = 10
        // reaches x = 2 to 18.
        std::vector<uint8_t> next = known;
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * w + x;
                if (known[i])
                    continue;
                int acc[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        size_t j = size_t(ny) * w + nx;
                        if (!known[j])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            acc[c] += rgba[j * 4 + c];
                        ++n;
                    }
                }
                if (n > 0) {
                    for (int c = 0; c < 3; ++c)
                        rgba[i * 4 + c] = uint8_t(acc[c] / n);
                    next[i] = 1;
                    changed = true;
                }
            }
        }
        known.swap(next);
        if (!changed)
            break;
    }
    // Pixels beyond the last ring take the mean of the originally visible pixels; the sums were
    // made before any filling. A picture with no visible pixel has count 0 and becomes black
    // instead of dividing by zero.
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i])
            continue;
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] = uint8_t(count ? sum[c] / count : 0);
    }
}

// Writes one full-size 8-bit image. colours must hold 256 entries and pixels at least w * h
// indices, row after row. An existing file is overwritten, since the false passed on opening turns
// off the existence test.
bool WriteGifIndexed(const std::string& full, int w, int h, const GifColorType* colours,
                     const std::vector<uint8_t>& pixels)
{
    int err = 0;
    GifFileType* gif = EGifOpenFileName(full.c_str(), false, &err);
    if (!gif) {
        std::fprintf(stderr, "assetgen: cannot open %s for writing (gif error %d)\n", full.c_str(), err);
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // The chain stops at the first failing call, and ok then keeps the line loop from running on a
    // file whose header was not written.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType*>(&pixels[size_t(y) * w]), w) == GIF_OK;
    // giflib keeps its own copy of the colour map in the screen description, so this one is still
    // ours to free.
    if (map)
        GifFreeMapObject(map);
    // Closing runs after a failure too, because it releases the gif handle. Its own failure counts
    // as a failed write, as the end of the file is written here.
    if (EGifCloseFile(gif, &err) != GIF_OK)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "assetgen: writing %s failed\n", full.c_str());
    return ok;
}

}  // namespace

AssetWriter::AssetWriter(const std::string& outDir) : outDir_(outDir) {}

// Only a prefix at the very start is cut: "../_800/Game/Cloud1.tga" becomes "Game/Cloud1.tga". A
// path without it comes back unchanged, so applying this twice does no harm, and FullPath relies
// on that when Prepare hands it a path already stripped.
std::string AssetWriter::DataPath(const std::string& tablePath)
{
    const std::string prefix = "../_800/";
    if (tablePath.compare(0, prefix.size(), prefix) == 0)
        return tablePath.substr(prefix.size());
    return tablePath;
}

std::string AssetWriter::FullPath(const std::string& rel) const
{
    return outDir_ + "/" + DataPath(rel);
}

void AssetWriter::SetCurrentGenerator(const std::string& name)
{
    gCurrentGenerator = name;
}

// The prefix is dropped before the language code goes in front; afterwards DataPath would no
// longer find it at the start. An empty code means the plain path.
std::string AssetWriter::LanguagePath(const std::string& rel)
{
    const std::string code = ArtLanguage::Code();
    return code.empty() ? DataPath(rel) : code + "/" + DataPath(rel);
}

// True when a language is set and the pending texts hold no words. The writers then return true
// without touching the disk, so their callers see a skipped picture as success, yet Find will not
// know it.
bool AssetWriter::SkipsPicture()
{
    return !ArtLanguage::Code().empty() && !TextFit::PeekPending().words;
}

// Sets *full even when it then fails. Folders that already exist are no error, so several threads
// may prepare files in the same folder.
bool AssetWriter::Prepare(const std::string& rel, std::string* full)
{
    *full = FullPath(LanguagePath(rel));
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(*full).parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create the folder of %s: %s\n", full->c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

// Call only after the file is complete. It moves the pending text records into fits_, each tagged
// with the path of this picture, and so leaves none for the next one.
void AssetWriter::Record(const std::string& rel, int w, int h, bool alpha)
{
    TextFit::Pending texts = TextFit::TakePending();
    std::lock_guard<std::mutex> lock(mutex_);
    WrittenFile f;
    f.path = LanguagePath(rel);
    for (FitRecord& r : texts.records) {
        r.picture = f.path;
        fits_.push_back(r);
    }
    f.generator = gCurrentGenerator;
    f.width = w;
    f.height = h;
    f.hasAlpha = alpha;
    // A path has one record at most: a second write replaces the first entry in place and only
    // warns, so the later generator and size count.
    for (WrittenFile& old : files_) {
        if (old.path == f.path) {
            std::fprintf(stderr, "assetgen: warning: %s written twice (%s, then %s)\n", f.path.c_str(),
                         old.generator.c_str(), f.generator.c_str());
            old = f;
            return;
        }
    }
    files_.push_back(f);
}

bool AssetWriter::WriteJpeg(const std::string& rel, cairo_surface_t* surface, int quality)
{
    std::string full;
    if (SkipsPicture())
        return true;
    if (!Prepare(rel, &full))
        return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = ToRgba(surface, &w, &h);
    BleedColour(rgba, w, h);
    // JPEG has no alpha, so each fourth byte is dropped here. That is why the bleeding came first:
    // the colour under transparent pixels now becomes visible data.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = rgba[i * 4 + c];

    FILE* f = std::fopen(full.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot open %s for writing\n", full.c_str());
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The defaults halve the colour resolution, so the factors are set to 1 after
    // jpeg_set_defaults, which would otherwise overwrite them, and before compression starts.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline itself, so the row address follows it and
        // the loop needs no counter of its own.
        JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * w * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered bytes may reach the disk only on closing, so the result of fclose decides whether
    // the file is recorded.
    const bool ok = std::fclose(f) == 0;
    if (ok)
        Record(rel, w, h, false);
    return ok;
}

bool AssetWriter::WriteGifMask(const std::string& rel, cairo_surface_t* surface)
{
    std::string full;
    if (SkipsPicture())
        return true;
    if (!Prepare(rel, &full))
        return false;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    // Alpha needs no un-premultiplying, so the surface is read directly and not through ToRgba.
    std::vector<uint8_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = uint8_t(row[x] >> 24);
    }
    // Entry i is grey level i, which makes the palette index, the shown grey and the alpha the
    // same number.
    GifColorType grey[256];
    for (int i = 0; i < 256; ++i)
        grey[i].Red = grey[i].Green = grey[i].Blue = GifByteType(i);
    if (!WriteGifIndexed(full, w, h, grey, pixels))
        return false;
    Record(rel, w, h, true);
    return true;
}

bool AssetWriter::WriteJpegWithMask(const std::string& jpegRel, const std::string& gifRel,
                                    cairo_surface_t* surface, int quality)
{
    // The mask belongs to the same picture: in another language it is
    // written when the colour picture is.
    TextFit::Pending words;
    // WriteJpeg ends in Record, which takes the pending texts, and the mask would then look
    // wordless and be skipped. Only the words flag is kept and put back; the text records are left
    // out so that they are not entered a second time under the mask's path.
    words.words = TextFit::PeekPending().words;
    const bool ok = WriteJpeg(jpegRel, surface, quality);
    TextFit::RestorePending(words);
    return ok && WriteGifMask(gifRel, surface);
}

bool AssetWriter::WriteGifColour(const std::string& rel, cairo_surface_t* surface)
{
    std::string full;
    if (SkipsPicture())
        return true;
    if (!Prepare(rel, &full))
        return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = ToRgba(surface, &w, &h);
    // 6x7x6 colour cube (252 entries) plus four greys.
    GifColorType palette[256];
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b) {
                // The index reads as three digits in bases 6, 7 and 6. Its largest value is (5 * 7
                // + 6) * 6 + 5 = 251, and the lookup below must use the same formula.
                GifColorType& c = palette[(r * 7 + g) * 6 + b];
                c.Red = GifByteType(r * 51);
                c.Green = GifByteType(g * 255 / 6);
                c.Blue = GifByteType(b * 51);
            }
    for (int i = 252; i < 256; ++i)
        palette[i].Red = palette[i].Green = palette[i].Blue = GifByteType(40 + (i - 252) * 60);
    // Floyd-Steinberg error diffusion into the cube.
    std::vector<float> err(size_t(w + 2) * 3 * 2, 0.f);
    std::vector<uint8_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        // err holds two rows that swap roles by the parity of y. Each has one spare pixel at both
        // ends, so pixel x sits at x + 1 and the left and right neighbours need no border test.
        // The next row is cleared first because it still holds the errors of the row before.
        float* cur = &err[size_t(y & 1) * (w + 2) * 3];
        float* nxt = &err[size_t((y + 1) & 1) * (w + 2) * 3];
        std::fill(nxt, nxt + (w + 2) * 3, 0.f);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            float v[3];
            // Without the clamp, added error could push a value outside 0 to 255 and the rounding
            // below would pick a level outside the cube.
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(p[c] + cur[(x + 1) * 3 + c], 0.f, 255.f);
            // Rounds to the nearest level: red 100 gives int(1.96 + 0.5) = 2, which is 102. The
            // error of -2 is shared out below in sixteenths, 7 to the right and 3, 5 and 1 to the
            // row beneath, so -0.875 goes to the right neighbour.
            int r = int(v[0] / 51 + 0.5f), g = int(v[1] * 6 / 255 + 0.5f), b = int(v[2] / 51 + 0.5f);
            int idx = (r * 7 + g) * 6 + b;
            pixels[size_t(y) * w + x] = uint8_t(idx);
            const float q[3] = {float(palette[idx].Red), float(palette[idx].Green), float(palette[idx].Blue)};
            for (int c = 0; c < 3; ++c) {
                float e = v[c] - q[c];
                cur[(x + 2) * 3 + c] += e * 7 / 16;
                nxt[(x)*3 + c] += e * 3 / 16;
                nxt[(x + 1) * 3 + c] += e * 5 / 16;
                nxt[(x + 2) * 3 + c] += e * 1 / 16;
            }
        }
    }
    if (!WriteGifIndexed(full, w, h, palette, pixels))
        return false;
    Record(rel, w, h, false);
    return true;
}

bool AssetWriter::WriteTga(const std::string& rel, cairo_surface_t* surface)
{
    std::string full;
    if (SkipsPicture())
        return true;
    if (!Prepare(rel, &full))
        return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = ToRgba(surface, &w, &h);
    // Transparent pixels keep a neighbour's colour so that scaled or filtered
    // uses of the picture show no dark fringe.
    BleedColour(rgba, w, h);
    // Run-length coding: most of a sprite strip is empty, and the smaller file
    // is what makes loading from the coded pack as quick as from loose files.
    stbi_write_tga_with_rle = 1;
    if (!stbi_write_tga(full.c_str(), w, h, 4, rgba.data())) {
        std::fprintf(stderr, "assetgen: writing %s failed\n", full.c_str());
        return false;
    }
    Record(rel, w, h, true);
    return true;
}

bool AssetWriter::WriteBmp(const std::string& rel, cairo_surface_t* surface, bool withAlpha)
{
    std::string full;
    if (SkipsPicture())
        return true;
    if (!Prepare(rel, &full))
        return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = ToRgba(surface, &w, &h);
    std::vector<uint8_t> data;
    if (withAlpha) {
        // With alpha the buffer is taken over without a copy; otherwise three of every four bytes
        // are copied.
        data.swap(rgba);
    } else {
        data.resize(size_t(w) * h * 3);
        for (size_t i = 0; i < size_t(w) * h; ++i)
            for (int c = 0; c < 3; ++c)
                data[i * 3 + c] = rgba[i * 4 + c];
    }
    if (!stbi_write_bmp(full.c_str(), w, h, withAlpha ? 4 : 3, data.data())) {
        std::fprintf(stderr, "assetgen: writing %s failed\n", full.c_str());
        return false;
    }
    Record(rel, w, h, withAlpha);
    return true;
}

bool AssetWriter::WriteText(const std::string& rel, const std::string& text)
{
    return WriteBytes(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

// Text comes through here too, so the language rule for pictures applies to any file. The recorded
// size of 0 x 0 marks it as no picture for the data check.
bool AssetWriter::WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes)
{
    std::string full;
    if (SkipsPicture())
        return true;
    if (!Prepare(rel, &full))
        return false;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream is closed before it is tested, so a failed open, write or final flush all show up
    // in the one check.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: writing %s failed\n", full.c_str());
        return false;
    }
    Record(rel, 0, 0, false);
    return true;
}

// Returns a copy made under the lock, so the caller can walk it, and call Find meanwhile, while
// other threads go on writing.
std::vector<WrittenFile> AssetWriter::Files() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<WrittenFile> copy = files_;
    std::sort(copy.begin(), copy.end(),
              [](const WrittenFile& a, const WrittenFile& b) { return a.path < b.path; });
    return copy;
}

std::vector<FitRecord> AssetWriter::Fits() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FitRecord> copy = fits_;
    // The sort must be stable: records equal in language and picture keep the order in which
    // Record added them.
    std::stable_sort(copy.begin(), copy.end(), [](const FitRecord& a, const FitRecord& b) {
        return a.language != b.language ? a.language < b.language : a.picture < b.picture;
    });
    return copy;
}

// Looks for the path exactly as recorded and adds no language code, so a language's picture must
// be asked for as "de/Game/...". out may be null for a plain existence test and is left untouched
// when nothing is found.
bool AssetWriter::Find(const std::string& rel, WrittenFile* out) const
{
    const std::string path = DataPath(rel);
    std::lock_guard<std::mutex> lock(mutex_);
    for (const WrittenFile& f : files_) {
        if (f.path == path) {
            if (out)
                *out = f;
            return true;
        }
    }
    return false;
}
