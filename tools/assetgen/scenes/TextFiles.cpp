// The small text resources: the version text and the web-address list.

#include "AssetRegistry.h"
#include "AssetWriter.h"

namespace {

bool WriteTextFiles(AssetWriter& out)
{
    // The version text is the whole file, so it carries no line break.
    bool ok = out.WriteText("ver.txt", "1.0");
    // One address per line; the game uses the fifth line as its web address.
    ok = out.WriteText("links.txt", "https://raintree-arcus.example/more-games/\n"
                                    "https://raintree-arcus.example/help/\n"
                                    "https://raintree-arcus.example/news/\n"
                                    "https://raintree-arcus.example/forum/\n"
                                    "https://raintree-arcus.example/\n"
                                    "https://raintree-arcus.example/contact/\n") &&
         ok;
    return ok;
}

}  // namespace

ASSETGEN_REGISTER_FILES(text_files, WriteTextFiles);
