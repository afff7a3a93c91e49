// Where the level map's stations stand: the centre of each level's station
// on the 800 x 600 map, index 0 (level 1) to 50. The map window places its
// station clips here, and the art tool draws the path, the pads and the
// level badges through the same points.
#ifndef WINDOWS_MAPSTATIONS_H
#define WINDOWS_MAPSTATIONS_H

constexpr int kMapStationCount = 51;  // one station per level

constexpr int kMapStations[kMapStationCount][2] = {
    {297, 494}, {255, 505}, {201, 487}, {228, 440}, {298, 448}, {351, 437}, {407, 412}, {457, 387},
    {403, 355}, {353, 371}, {288, 381}, {233, 390}, {228, 345}, {280, 325}, {350, 315}, {394, 314},
    {474, 341}, {514, 371}, {564, 341}, {600, 350}, {655, 350}, {704, 316}, {659, 318}, {619, 289},
    {554, 297}, {484, 302}, {424, 282}, {383, 270}, {340, 269}, {291, 273}, {253, 263}, {205, 275},
    {194, 331}, {142, 309}, {157, 244}, {27, 274},  {93, 269},  {113, 204}, {167, 194}, {217, 199},
    {276, 216}, {324, 215}, {393, 236}, {452, 247}, {397, 203}, {357, 158}, {302, 153}, {275, 170},
    {224, 155}, {244, 124}, {209, 64}};

#endif  // WINDOWS_MAPSTATIONS_H
