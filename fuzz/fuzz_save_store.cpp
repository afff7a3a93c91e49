// LSaveStore::OpenRead and every typed Exchange on an arbitrary save file.
// Byte 0 selects whether the rest is the file itself or its plain text (then
// coded correctly, so the parser is reached). Whatever loads must survive a
// save and load unchanged (adjacent duplicates aside).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "resources/LSaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* data = input + 1;
    const size_t len = size - 1;
    fuzz::Bytes file = (input[0] & 1) ? fuzz::Encode(data, len, (input[0] & 2) != 0)
                                      : fuzz::Bytes(data, data + len);
    static const std::string path = fuzz::ScratchPath("game.sav");
    static const std::string copy = fuzz::ScratchPath("copy.sav");
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    fuzz::WriteFile(path, file);

    const bool opened = LSaveStore::OpenRead(path);
    fuzz::Check(opened == LSaveStore::IsOk(), "status after open");
    fuzz::Check(opened || LSaveStore::Entries().empty(), "entries after a failed open");
    const auto loaded = LSaveStore::Entries();

    for (const auto& entry : loaded) {
        std::string s;
        double d = 0;
        int i = 0;
        long l = 0;
        bool b = false;
        SavePoint p = {0, 0};
        fuzz::Check(LSaveStore::Exchange("", entry.first, s, 0), "string load");
        LSaveStore::Exchange("", entry.first, d, 0);
        LSaveStore::Exchange("", entry.first, i, 0);
        LSaveStore::Exchange("", entry.first, l, 0);
        LSaveStore::Exchange("", entry.first, b, 0);
        LSaveStore::Exchange("", entry.first, p, 0, true);
    }
    // A key the file does not hold leaves the value alone and clears the status.
    bool present = false;
    for (const auto& entry : loaded)
        present = present || entry.first == "Game.missing";
    std::string missing = "x";
    bool found = LSaveStore::Exchange("Game.", "missing", missing, 0);
    fuzz::Check(found == present, "lookup of a key");
    if (!present)
        fuzz::Check(missing == "x" && !LSaveStore::IsOk(), "missing key changed the value or kept the status");
    LSaveStore::Close();

    if (!opened)
        return 0;
    fuzz::Check(LSaveStore::OpenWrite(copy), "open copy");
    for (auto entry : loaded)
        LSaveStore::Exchange("", entry.first, entry.second, 1);
    fuzz::Check(LSaveStore::Close(), "save copy");
    fuzz::Check(LSaveStore::OpenRead(copy), "reload copy");
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& entry : loaded) {
        if (expected.empty() || expected.back() != entry)
            expected.push_back(entry);
    }
    fuzz::Check(LSaveStore::Entries() == expected, "save and load changed the entries");
    LSaveStore::Close();
    return 0;
}
