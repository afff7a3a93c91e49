/*
 * Holds the program's one settings object and turns its raw fields into usable answers, falling
 * back where a field is unset or unusable.
 */
#include "windows/Globals.h"

#include "resources/PlayerRegistry.h"

GlobalSettings Globals;

const char* const kDefaultPlayerName = "Manager";
const char* const kPlayersFolder = "savep";

bool IsSafePlayerName(const std::string& name)
{
    return PlayerRegistry::IsPlainFileName(name);
}

bool IsUsablePlayerName(const std::string& name)
{
    return !name.empty() && PlayerRegistry::CharCount(name) <= PlayerRegistry::kMaxNameChars;
}

bool CalmEffectsOn()
{
    return Globals.CalmEffects >= 0 ? Globals.CalmEffects == 1 : Globals.DesktopReducedMotion;
}

std::string PlayerSaveFile()
{
    // The second branch is a temporary, so the whole expression yields a copy, which the reference
    // keeps alive until the return.
    const std::string& name = IsUsablePlayerName(Globals.PlayerName) ? Globals.PlayerName
                                                                     : std::string(kDefaultPlayerName);
    return PlayerRegistry(kPlayersFolder).FileFor(name);
}
