/*
 * Maps each sound id to its file by position alone, from kSoundRain in the first entry to
 * kSoundDropLife in the last.
 */
#include "content/SoundTable.h"

// The fixed size refuses an extra entry at compile time, but a missing one would leave a null
// pointer at the end.
const char* const kSoundFiles[kSoundCount] = {
    "../_800/Wav/Rain.ogg",        "../_800/Wav/MoveSide.ogg",   "../_800/Wav/Tips.ogg",
    "../_800/Wav/ActiveOk.ogg",    "../_800/Wav/ClickBt.ogg",    "../_800/Wav/Light.ogg",
    "../_800/Wav/LightLong.ogg",   "../_800/Wav/LightGor.ogg",   "../_800/Wav/ActiveBad.ogg",
    "../_800/Wav/BadGameOver.ogg", "../_800/Wav/AddRain.ogg",    "../_800/Wav/Targeted.ogg",
    "../_800/Wav/CommonDrops.ogg", "../_800/Wav/RemoveRain.ogg", "../_800/Wav/Cricket.ogg",
    "../_800/Wav/Eagle.ogg",       "../_800/Wav/Hawk.ogg",       "../_800/Wav/Meadowlark.ogg",
    "../_800/Wav/Oriole.ogg",      "../_800/Wav/Skylark.ogg",    "../_800/Wav/Woodlark.ogg",
    "../_800/Wav/DropLife.ogg",
};
