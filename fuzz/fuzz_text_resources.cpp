// LoadLinks and LoadVersion on arbitrary "../_800/links.txt" and
// "../_800/ver.txt" (loose files: no pack is open), and ParseSiteUrl on a
// buffer of exactly the text's length, so a read past the end is caught.
// Byte 0: bit 0 leaves links.txt out, bit 1 leaves ver.txt out. Byte 1: how
// many of the remaining bytes go to ver.txt; links.txt gets the rest.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "platform/BuildSettings.h"
#include "windows/Globals.h"
#include "app/TextResources.h"
#include "platform/LinksText.h"

namespace {

const char* const kUntouchedVersion = "untouched";

// The web address as the links file defines it, worked out line by line: the
// text ends at its length or its first zero byte; lines end at '\n'; the
// fifth line holding anything but white space gives its first word, cut to
// 1023 bytes. found is false when there is no fifth such line.
std::string ExpectedUrl(const uint8_t* text, size_t len, bool& found)
{
    size_t end = 0;
    while (end < len && text[end] != 0)
        ++end;
    int lines = 0;
    size_t lineStart = 0;
    while (lineStart < end) {
        size_t lineEnd = lineStart;
        while (lineEnd < end && text[lineEnd] != '\n')
            ++lineEnd;
        size_t p = lineStart;
        while (p < lineEnd && std::isspace(text[p]))
            ++p;
        if (p < lineEnd && ++lines == 5) {
            size_t q = p;
            while (q < lineEnd && !std::isspace(text[q]))
                ++q;
            found = true;
            return std::string(reinterpret_cast<const char*>(text) + p, std::min<size_t>(q - p, 1023));
        }
        lineStart = lineEnd + 1;
    }
    found = false;
    return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 2)
        return 0;
    const bool writeLinks = (input[0] & 1) == 0;
    const bool writeVersion = (input[0] & 2) == 0;
    const uint8_t* data = input + 2;
    const size_t len = size - 2;
    const size_t versionLen = std::min<size_t>(input[1], len);
    const fuzz::Bytes version(data, data + versionLen);
    const fuzz::Bytes links(data + versionLen, data + len);

    // root/game is the working folder, root/_800 the loose resources.
    static const std::string root = fuzz::ScratchFolder("text");
    static const std::string loose = fuzz::ScratchFolder("text/_800");
    static const std::string game = fuzz::ScratchFolder("text/game");
    static const std::string linksPath = fuzz::ScratchFile(loose, "links.txt");
    static const std::string versionPath = fuzz::ScratchFile(loose, "ver.txt");
    static bool entered = (fuzz::EnterFolder(game), true);
    (void)root;
    (void)entered;
    fuzz::QuietStdout();

    // An empty loose file cannot be read: it counts as missing.
    const bool haveLinks = writeLinks && !links.empty();
    const bool haveVersion = writeVersion && !version.empty();
    unlink(linksPath.c_str());
    unlink(versionPath.c_str());
    if (writeLinks)
        fuzz::WriteFile(linksPath, links);
    if (writeVersion)
        fuzz::WriteFile(versionPath, version);

    // Version: exactly the bytes of the file, line breaks and zero bytes included.
    Globals.Version = kUntouchedVersion;
    fuzz::Check(LoadVersion() == haveVersion, "LoadVersion result");
    if (haveVersion)
        fuzz::Check(Globals.Version == std::string(version.begin(), version.end()), "version text");
    else
        fuzz::Check(Globals.Version == kUntouchedVersion, "missing ver.txt changed the version");

    // Links through the reader: the fifth non-blank line's first word, or the default.
    std::string siteUrl = "stale";
    bool found = false;
    const std::string expected = ExpectedUrl(links.data(), links.size(), found);
    fuzz::Check(LoadLinks(siteUrl) == haveLinks, "LoadLinks result");
    const std::string wanted = haveLinks && found ? expected : std::string(kDefaultSiteUrl);
    fuzz::Check(siteUrl == wanted, "web address");

    // The parser alone on a buffer without slack or terminator.
    std::unique_ptr<char[]> exact(new char[links.size() ? links.size() : 1]);
    if (!links.empty())
        std::memcpy(exact.get(), links.data(), links.size());
    std::string url = "unchanged";
    fuzz::Check(ParseSiteUrl(exact.get(), links.size(), url) == found, "ParseSiteUrl result");
    fuzz::Check(url == (found ? expected : std::string("unchanged")), "ParseSiteUrl address");
    return 0;
}
