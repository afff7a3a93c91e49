#ifndef TOOLS_ASSETGEN_ASSETREGISTRY_H
#define TOOLS_ASSETGEN_ASSETREGISTRY_H

#include "ArtLanguage.h"
#include "content/ClipId.h"

#include <initializer_list>
#include <string>
#include <vector>

class AssetWriter;

// Each drawing file registers the generators it provides, with the rows of
// the clip table whose files they write, from a static object. The rows are
// ClipId ranges (first and last, both included), so that a picture is known
// by its ClipId and its table row alone:
//
//     static bool DrawClouds(AssetWriter& out) { ... out.WriteTga("Game/Cloud1.tga", s); ... }
//     ASSETGEN_REGISTER(clouds, DrawClouds, ClipRange(kClipCloudFirst, kClipCloudLast));
//
// A generator with parts is called once per part (0 .. parts-1), so that big
// families (the 52 landscapes) spread over the worker threads:
//
//     ASSETGEN_REGISTER_PARTS(landscapes, 52, DrawLandscape,
//                             ClipRange(kClipLandscapeFirst, kClipLandscapeLast));
//
// Generators must not depend on each other or on their order: they run on
// several threads. Files that no clip id names (sounds, music, icon, texts)
// are registered with ASSETGEN_REGISTER_FILES.

// Rows first ... last of the clip table (one row when last is left out).
struct ClipRange {
    explicit ClipRange(ClipId only) : first(only), last(only) {}
    ClipRange(ClipId from, ClipId to) : first(from), last(to) {}
    ClipId first;
    ClipId last;
};

using AssetFn = bool (*)(AssetWriter& out);
using AssetPartFn = bool (*)(AssetWriter& out, int part);

struct AssetGenerator {
    std::string name;          // unique, used for ordering and messages
    std::vector<int> clipIds;  // rows of the clip table whose files it writes
    int parts = 1;
    AssetFn fn = nullptr;          // used when parts == 1 and set
    AssetPartFn partFn = nullptr;  // used otherwise
    bool withWords = false;        // run again for every language
};

class AssetRegistry {
public:
    static void Add(const AssetGenerator& generator);
    // Every generator, sorted by name.
    static std::vector<AssetGenerator> All();
    // Parses a list of rows typed on the command line ("8-59,61,63-66",
    // for --ids) into ids; false on malformed text.
    static bool ParseIds(const std::string& idList, std::vector<int>* ids);
};

// One registration; the macros below make it. A range whose last row comes
// before its first, or past the table, ends the tool with a message.
struct AssetRegistration {
    AssetRegistration(const char* name, AssetFn fn, bool withWords, std::initializer_list<ClipRange> rows);
    AssetRegistration(const char* name, int parts, AssetPartFn fn, std::initializer_list<ClipRange> rows);
};

#define ASSETGEN_REGISTER(ident, fn, ...)                                                                    \
    static AssetRegistration ident##_registration(#ident, fn, false, {__VA_ARGS__})
// A generator of pictures with words runs once in English and once per
// language (ArtLanguage); in another language only its pictures that drew
// words (TextFit) are written, to "<code>/<path>":
//
//     ASSETGEN_REGISTER_WORDS(help, DrawHelp, ClipRange(kClipHelpBackground));
#define ASSETGEN_REGISTER_WORDS(ident, fn, ...)                                                              \
    static AssetRegistration ident##_registration(#ident, fn, true, {__VA_ARGS__})
#define ASSETGEN_REGISTER_PARTS(ident, parts, fn, ...)                                                       \
    static AssetRegistration ident##_registration(#ident, parts, fn, {__VA_ARGS__})
// A generator of files that no row of the clip table names.
#define ASSETGEN_REGISTER_FILES(ident, fn)                                                                   \
    static AssetRegistration ident##_registration(#ident, fn, false, {})

// Runs every registered generator into the writer on `threads` threads, the
// ones with words also in each of `languages`. Returns false when a
// generator failed.
bool RunAllGenerators(AssetWriter& out, int threads, const std::vector<ArtLanguage::Language>& languages);

#endif
