#ifndef TOOLS_ASSETGEN_MOCKSCREEN_H
#define TOOLS_ASSETGEN_MOCKSCREEN_H

#include <string>

// Assembles a main-window screenshot from the pictures under dataDir the way
// the game layers them (landscape of `level`, mist and rainbow arc for
// `percent`, cloud, frame pictures, buttons, a few drops on the field and the
// tree's markers) and writes it as a PNG. Returns false on failure.
bool WriteMockScreen(const std::string& dataDir, const std::string& pngPath, int level, int percent);

#endif
