#include "DataCheck.h"

#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"
#include "content/ClipTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// Finds ".tga" anywhere in the path and in any letter case, whereas EndsWith compares the case
// exactly.
bool IsTga(const std::string& path)
{
    std::string lower = path;
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char for
    // bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(".tga") != std::string::npos;
}

bool EndsWith(const std::string& s, const char* tail)
{
    const std::string t = tail;
    // The size test comes first, because for a string shorter than the tail the subtraction would
    // wrap round.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

SurfacePtr DrawPlaceholder(int frames)
{
    const int fw = 48, fh = 48;
    // The lambda captures nothing: fw and fh are compile-time constants and can be used inside it
    // as they are. Giving them run-time values would need a capture.
    return MakeStrip(fw, fh, frames, [](cairo_t* cr, int frame) {
        RoundedRect(cr, 3, 3, fw - 6, fh - 6, 8);
        cairo_set_source_rgba(cr, 0.75, 0.72, 0.85, 0.8);
        // Keeps the path, so that the outline below follows the same shape.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.4, 0.35, 0.5, 1);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        SelectFont(cr, 16, true);
        DrawText(cr, std::to_string(frame), fw / 2.0, fh / 2.0 + 6, TextAlign::Centre);
    });
}

}  // namespace

std::vector<std::string> WritePlaceholders(AssetWriter& out)
{
    AssetWriter::SetCurrentGenerator("placeholder");
    std::vector<std::string> written;
    for (int id = 0; id < kClipCount; ++id) {
        const ClipDef& def = kClipTable[id];
        if (IsReservedClip(def) || out.Find(def.file, nullptr))
            continue;
        SurfacePtr s = DrawPlaceholder(std::max(1, def.frames));
        const std::string file = def.file;
        // Stays false for an extension not handled below; nothing is written for such a row and
        // its path is not returned.
        bool ok = false;
        if (IsTga(file))
            ok = out.WriteTga(file, s.get());
        else if (EndsWith(file, ".jpg"))
            ok = out.WriteJpeg(file, s.get());
        else if (EndsWith(file, ".gif"))
            ok = out.WriteGifColour(file, s.get());
        else if (EndsWith(file, ".bmp"))
            ok = out.WriteBmp(file, s.get(), false);
        if (ok && def.maskFile[0] != '\0' && !out.Find(def.maskFile, nullptr))
            ok = out.WriteGifMask(def.maskFile, s.get());
        if (ok)
            written.push_back(AssetWriter::DataPath(file));
    }
    if (!written.empty())
        std::fprintf(stderr, "assetgen: %zu clip files have no generator yet and got stand-ins (first: %s)\n",
                     written.size(), written.front().c_str());
    return written;
}

namespace {

// A language's picture ("de/Game/TextPause.tga") replaces the English one in
// the game, so it must have the English picture's size. Returns the number of
// problems.
int CheckLanguagePictures(const AssetWriter& out)
{
    int problems = 0;
    for (const WrittenFile& f : out.Files()) {
        const size_t slash = f.path.find('/');
        WrittenFile english;
        // Width 0 marks a file that is not a picture, such as a sound or a text.
        if (slash == std::string::npos || f.width == 0)
            continue;
        // Dropping the first folder turns "de/Game/TextPause.tga" into "Game/TextPause.tga", the
        // path under which the English picture is recorded.
        if (!out.Find(f.path.substr(slash + 1), &english)) {
            // A first folder that is not a language (Game/, Interface/) has no English twin.
            continue;
        }
        if (english.width != f.width || english.height != f.height) {
            std::fprintf(stderr, "assetgen: check: %s is %dx%d, the English picture %dx%d\n", f.path.c_str(),
                         f.width, f.height, english.width, english.height);
            ++problems;
        }
    }
    return problems;
}

}  // namespace

int CheckDataTree(const AssetWriter& out)
{
    int problems = 0;
    auto problem = [&problems](int id, const std::string& what) {
        std::fprintf(stderr, "assetgen: check: clip %d: %s\n", id, what.c_str());
        ++problems;
    };
    for (int id = 0; id < kClipCount; ++id) {
        const ClipDef& def = kClipTable[id];
        if (IsReservedClip(def))
            continue;
        WrittenFile pic;
        // The file must be both on record and on disk; one left over from an earlier run does not
        // count. Going on to the next row avoids follow-up messages about its size and mask.
        if (!out.Find(def.file, &pic) || !std::filesystem::exists(out.FullPath(def.file))) {
            problem(id, std::string("missing ") + def.file);
            continue;
        }
        if (pic.width <= 0 || pic.height <= 0) {
            problem(id, std::string("not a picture: ") + def.file);
            continue;
        }
        // The test for frames below 1 has to come first, or the remainder could divide by zero. A
        // width of 480 with 10 frames passes with 48 each; 500 with 12 frames leaves 8 over and is
        // reported.
        if (def.frames < 1 || pic.width < def.frames || pic.width % def.frames != 0)
            problem(id, std::string(def.file) + " is " + std::to_string(pic.width) +
                            " wide, not a multiple of " + std::to_string(def.frames) + " frames");
        if (IsTga(def.file) && !pic.hasAlpha)
            problem(id, std::string(def.file) + " has no alpha");
        if (def.maskFile[0] != '\0') {
            WrittenFile mask;
            if (!out.Find(def.maskFile, &mask) || !std::filesystem::exists(out.FullPath(def.maskFile)))
                problem(id, std::string("missing mask ") + def.maskFile);
            else if (mask.width != pic.width || mask.height != pic.height)
                problem(id, std::string("mask ") + def.maskFile + " is " + std::to_string(mask.width) + "x" +
                                std::to_string(mask.height) + ", picture " + std::to_string(pic.width) + "x" +
                                std::to_string(pic.height));
        }
    }
    // Each generator must have written the files of the ids it claims.
    for (const AssetGenerator& g : AssetRegistry::All()) {
        for (int id : g.clipIds) {
            // The range has to be tested before the table is indexed.
            if (id >= kClipCount || IsReservedClip(kClipTable[id])) {
                problem(id, "registered by " + g.name + " but holds no picture");
                continue;
            }
            WrittenFile pic;
            // A file without a record was already reported as missing by the loop above, so only a
            // different writer counts here.
            if (out.Find(kClipTable[id].file, &pic) && pic.generator != g.name)
                problem(id, "registered by " + g.name + " but written by " + pic.generator);
        }
    }
    return problems + CheckLanguagePictures(out);
}
