/*
 * Defines the shared settings object and builds the saved game's path from its player name.
 */
#include "windows/Globals.h"

GlobalSettings Globals;

const char* const kDefaultPlayerName = "Manager";

namespace {
const size_t kMaxPlayerNameLength = 64;  // bytes
}

bool IsSafePlayerName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxPlayerNameLength) {
        return false;
    }
    if (name.find("..") != std::string::npos) {
        return false;
    }
    for (char ch : name) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast and count
        // as below 0x20, so UTF-8 names would be refused.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

std::string PlayerSaveFile()
{
    const std::string& name = IsSafePlayerName(Globals.PlayerName) ? Globals.PlayerName
                                                                   : std::string(kDefaultPlayerName);
    return "savep/" + name + ".sav";
}
