#ifndef TOOLS_ASSETGEN_PICTUREREADER_H
#define TOOLS_ASSETGEN_PICTUREREADER_H

#include "Paint.h"

#include <string>

// Reads a written picture back (JPEG, GIF, TGA or BMP) as the game will show
// it: with the grey mask's values as alpha when maskPath is not empty, with
// the file's own alpha for ".tga", opaque otherwise. Returns null and prints
// the reason on failure.
SurfacePtr ReadPicture(const std::string& path, const std::string& maskPath);

#endif
