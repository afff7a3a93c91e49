#include "Audio.h"

#include <cstdio>

#include "AssetWriter.h"
#include "audio/SoundEffects.h"

// The 22 effects of the game's sound table, synthesised and encoded as Ogg
// Vorbis under "Wav/".
bool GenerateSounds(AssetWriter& out)
{
    for (const audio::EffectRecipe& recipe : audio::EffectRecipes()) {
        std::vector<uint8_t> ogg;
        if (!audio::EncodeEffect(recipe, ogg) || !out.WriteBytes(recipe.file, ogg)) {
            fprintf(stderr, "assetgen: sound effect %s failed\n", recipe.file);
            return false;
        }
    }
    return true;
}
