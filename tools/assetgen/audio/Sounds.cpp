#include "Audio.h"

#include <cstdio>

#include "AssetWriter.h"
#include "audio/SoundEffects.h"

// The effects of the game's sound table, synthesised and encoded as Ogg
// Vorbis to the files the table names.
bool GenerateSounds(AssetWriter& out)
{
    // One recipe per row, in id order: a row without one would leave the
    // game silent, since the sound player stops at the first missing file.
    const std::vector<audio::EffectRecipe>& recipes = audio::EffectRecipes();
    for (int id = 0; id < kSoundCount; ++id) {
        if (id >= static_cast<int>(recipes.size()) || recipes[id].sound != id) {
            fprintf(stderr, "assetgen: sound %d (%s) has no recipe in its place\n", id, kSoundFiles[id]);
            return false;
        }
    }
    for (const audio::EffectRecipe& recipe : recipes) {
        std::vector<uint8_t> ogg;
        if (!audio::EncodeEffect(recipe, ogg) || !out.WriteBytes(recipe.File(), ogg)) {
            fprintf(stderr, "assetgen: sound effect %s failed\n", recipe.File());
            return false;
        }
    }
    return true;
}
