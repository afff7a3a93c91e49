/*
 * Holds, for each thread, a pointer to the language its pictures are drawn in, and reads the
 * catalogs from disk. A Scope sets the pointer and restores the previous one when it ends; Tr,
 * Code and Name read it, and null means English.
 */
#include "ArtLanguage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

thread_local const ArtLanguage::Language* gLanguage = nullptr;

}  // namespace

bool ArtLanguage::LoadCatalogs(const std::string& folder, std::vector<Language>* out)
{
    out->clear();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return true;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".po")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same language order on each run.
    std::sort(files.begin(), files.end());
    out->resize(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        (*out)[i].code = files[i].stem().string();
        if (!(*out)[i].catalog.Load(files[i].string())) {
            std::fprintf(stderr, "assetgen: cannot read the catalog %s\n", files[i].c_str());
            return false;
        }
    }
    return true;
}

ArtLanguage::Scope::Scope(const Language* language) : previous_(gLanguage)
{
    // Only the pointer is kept, so the Language must outlive the scope.
    gLanguage = language;
}

ArtLanguage::Scope::~Scope()
{
    gLanguage = previous_;
}

std::string ArtLanguage::Code()
{
    return gLanguage == nullptr ? std::string() : gLanguage->code;
}

std::string ArtLanguage::Name()
{
    return gLanguage == nullptr ? std::string("en") : gLanguage->code;
}

std::string Tr(const std::string& english)
{
    if (gLanguage == nullptr)
        return english;
    const std::string* text = gLanguage->catalog.Find(english);
    return text != nullptr ? *text : english;
}
