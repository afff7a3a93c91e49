// SaveReader::Open and every typed Get on an arbitrary save file.
// Byte 0 selects whether the rest is the file itself or its plain text (then
// coded correctly, so the parser is reached). Whatever loads must survive a
// save and load unchanged (adjacent duplicates aside).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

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
    static const std::string copyBackup = fuzz::ScratchPath("copy.sav.bak");  // what each save keeps
    (void)copyBackup;
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    fuzz::WriteFile(path, file);

    SaveReader reader;
    const bool opened = reader.Open(path);
    fuzz::Check(opened == reader.IsOk(), "status after open");
    fuzz::Check(opened || reader.Entries().empty(), "entries after a failed open");
    const auto loaded = reader.Entries();

    for (const auto& entry : loaded) {
        std::string s;
        double d = 0;
        int i = 0;
        long l = 0;
        bool b = false;
        SavePoint p = {0, 0};
        fuzz::Check(reader.Get("", entry.first, s), "string load");
        reader.Get("", entry.first, d);
        reader.Get("", entry.first, i);
        reader.Get("", entry.first, l);
        reader.Get("", entry.first, b);
        reader.Get("", entry.first, p, true);
    }
    // A key the file does not hold leaves the value alone and clears the status.
    bool present = false;
    for (const auto& entry : loaded)
        present = present || entry.first == "Game.missing";
    std::string missing = "x";
    bool found = reader.Get("Game.", "missing", missing);
    fuzz::Check(found == present, "lookup of a key");
    if (!present)
        fuzz::Check(missing == "x" && !reader.IsOk(), "missing key changed the value or kept the status");

    if (!opened)
        return 0;
    SaveWriter writer;
    fuzz::Check(writer.Open(copy), "open copy");
    for (const auto& entry : loaded)
        writer.Put("", entry.first, entry.second);
    fuzz::Check(writer.Commit(), "save copy");
    SaveReader copied;
    fuzz::Check(copied.Open(copy), "reload copy");
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& entry : loaded) {
        if (expected.empty() || expected.back() != entry)
            expected.push_back(entry);
    }
    fuzz::Check(copied.Entries() == expected, "save and load changed the entries");
    return 0;
}
