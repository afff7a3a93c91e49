#ifndef TOOLS_ASSETGEN_CONTACTSHEET_H
#define TOOLS_ASSETGEN_CONTACTSHEET_H

#include <string>
#include <vector>

// Draws every picture of the clip table found under dataDir (all frames, on a
// checkerboard, labelled with clip ids and file name) into a PNG file. When
// ids is not empty only those rows are drawn. Returns false on failure.
bool WriteContactSheet(const std::string& dataDir, const std::string& pngPath, const std::vector<int>& ids);

#endif
