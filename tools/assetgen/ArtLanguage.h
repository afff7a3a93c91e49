#ifndef TOOLS_ASSETGEN_ARTLANGUAGE_H
#define TOOLS_ASSETGEN_ARTLANGUAGE_H

#include "PoCatalog.h"

#include <string>
#include <vector>

// Marks a text of a picture for translation (xgettext keyword N_); the
// drawing code looks it up with Tr when it draws.
#ifndef N_
#define N_(text) text
#endif

// The language the pictures of the current generator thread are drawn in.
// English (code "") is the source language and has no catalog; every other
// language comes from po/<code>.po. The generators run on several threads,
// each drawing one language at a time, so the choice is per thread.
class ArtLanguage {
public:
    // One language's catalog.
    struct Language {
        std::string code;
        PoCatalog catalog;
    };

    // Reads every <code>.po of folder into `out`, sorted by code. A missing
    // folder gives no languages; false when a catalog cannot be read.
    static bool LoadCatalogs(const std::string& folder, std::vector<Language>* out);

    // Draws in `language` on this thread until the scope ends (null: English).
    class Scope {
    public:
        explicit Scope(const Language* language);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const Language* previous_;
    };

    // "" for English, else the code of this thread's language.
    static std::string Code();
    // The code as the fit log names it ("en" for English).
    static std::string Name();
};

// This thread's translation of an English text, or the text itself.
std::string Tr(const std::string& english);

#endif
