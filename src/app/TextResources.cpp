/*
 * Fetches small files through LPackFile and passes their bytes on: a web address to the caller, a
 * version text to Globals, and a message catalog to the translation layer. Each loader takes a
 * negative length as failure, logs the path and returns false. The defaults for address and
 * language are set before loading, so a failed load leaves them in force.
 */
#include "app/TextResources.h"

#include <utility>

#include "platform/BuildSettings.h"
#include "platform/LinksText.h"
#include "platform/Translate.h"
#include "resources/LPackFile.h"
#include "windows/Globals.h"
#include "platform/Log.h"

namespace {
const char* const kLinksFile = "../_800/links.txt";
const char* const kVersionFile = "../_800/ver.txt";
}  // namespace

bool LoadLinks(std::string& url)
{
    url = kDefaultSiteUrl;
    PackBytes text;
    int length = LPackFile::Load(kLinksFile, text);
    if (length < 0) {
        Log(std::string("Error load from file [") + kLinksFile + "]\n");
        return false;
    }
    ParseSiteUrl(reinterpret_cast<const char*>(text.get()), static_cast<std::size_t>(length), url);
    return true;
}

bool LoadVersion()
{
    PackBytes text;
    int length = LPackFile::Load(kVersionFile, text);
    if (length < 0) {
        Log(std::string("Error load from file [") + kVersionFile + "]\n");
        return false;
    }
    // The length is passed along because assign would otherwise stop at the first zero byte.
    Globals.Version.assign(reinterpret_cast<const char*>(text.get()), static_cast<std::size_t>(length));
    return true;
}

bool LoadLanguage(const std::string& code)
{
    SetCurrentCatalog(Catalog());
    if (code.empty() || code == "en")
        return true;
    const std::string path = "../_800/locale/" + code + ".mo";
    PackBytes bytes;
    const int length = LPackFile::Load(path.c_str(), bytes);
    if (length < 0) {
        Log("Error load from file [" + path + "]\n");
        return false;
    }
    // Filled as a local first, so a damaged file never becomes the current catalog.
    Catalog catalog;
    const bool read = catalog.Read(bytes.get(), static_cast<std::size_t>(length));
    if (!read) {
        Log("Damaged catalog [" + path + "], the texts stay English\n");
        return false;
    }
    SetCurrentCatalog(std::move(catalog));
    return true;
}
