#include "Audio.h"

#include "AssetWriter.h"

// Filled in by the sound generator; until then no effect is written.
bool GenerateSounds(AssetWriter& out)
{
    (void)out;
    return true;
}
