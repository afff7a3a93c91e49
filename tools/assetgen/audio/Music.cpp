#include "Audio.h"

#include "AssetWriter.h"

// Filled in by the music generator; until then no track is written.
bool GenerateMusic(AssetWriter& out)
{
    (void)out;
    return true;
}
