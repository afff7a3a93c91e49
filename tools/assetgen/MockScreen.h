#ifndef TOOLS_ASSETGEN_MOCKSCREEN_H
#define TOOLS_ASSETGEN_MOCKSCREEN_H

#include <string>

// Assembles a main-window screenshot from the pictures under dataDir the way
// the game layers them (landscape of `level`, mist and rainbow arc for
// `percent`, cloud, frame pictures, buttons, a few drops on the field and the
// tree's markers) and writes it as a PNG. Returns false on failure.
bool WriteMockScreen(const std::string& dataDir, const std::string& pngPath, int level, int percent);

// The same for the other windows, each on its own: "options", "message",
// "help", "map" (the level map at `level`) and "intro" (the loading screen).
// Returns false for an unknown name or on failure.
bool WriteMockWindow(const std::string& dataDir, const std::string& pngPath, const std::string& window,
                     int level);

#endif
