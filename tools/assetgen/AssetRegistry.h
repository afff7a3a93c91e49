#ifndef TOOLS_ASSETGEN_ASSETREGISTRY_H
#define TOOLS_ASSETGEN_ASSETREGISTRY_H

#include "ArtLanguage.h"

#include <string>
#include <vector>

class AssetWriter;

// Each drawing file registers the generators it provides, with the clip ids
// whose files they write, from a static object:
//
//     static bool DrawClouds(AssetWriter& out) { ... out.WriteTga("Game/Cloud1.tga", s); ... }
//     ASSETGEN_REGISTER(clouds, "147-152", DrawClouds);
//
// A generator with parts is called once per part (0 .. parts-1), so that big
// families (the 52 landscapes) spread over the worker threads:
//
//     ASSETGEN_REGISTER_PARTS(landscapes, "8-59", 52, DrawLandscape);
//
// Generators must not depend on each other or on their order: they run on
// several threads. Files that no clip id names (sounds, music, icon, texts)
// are registered with an empty id list.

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
    // Parses "8-59,61,63-66" into ids; false on malformed text.
    static bool ParseIds(const std::string& idList, std::vector<int>* ids);
};

struct AssetRegistration {
    AssetRegistration(const char* name, const char* clipIds, AssetFn fn);
    AssetRegistration(const char* name, const char* clipIds, AssetFn fn, bool withWords);
    AssetRegistration(const char* name, const char* clipIds, int parts, AssetPartFn fn);
};

#define ASSETGEN_REGISTER(ident, clipIds, fn)                                                                \
    static AssetRegistration ident##_registration(#ident, clipIds, fn)
// A generator of pictures with words runs once in English and once per
// language (ArtLanguage); in another language only its pictures that drew
// words (TextFit) are written, to "<code>/<path>":
//
//     ASSETGEN_REGISTER_WORDS(help, "114", DrawHelp);
#define ASSETGEN_REGISTER_WORDS(ident, clipIds, fn)                                                          \
    static AssetRegistration ident##_registration(#ident, clipIds, fn, true)
#define ASSETGEN_REGISTER_PARTS(ident, clipIds, parts, fn)                                                   \
    static AssetRegistration ident##_registration(#ident, clipIds, parts, fn)

// Runs every registered generator into the writer on `threads` threads, the
// ones with words also in each of `languages`. Returns false when a
// generator failed.
bool RunAllGenerators(AssetWriter& out, int threads, const std::vector<ArtLanguage::Language>& languages);

#endif
