#ifndef TOOLS_ASSETGEN_AUDIO_SOUNDEFFECTS_H
#define TOOLS_ASSETGEN_AUDIO_SOUNDEFFECTS_H

#include <cstdint>
#include <vector>

#include "audio/Synth.h"
#include "content/SoundTable.h"

namespace audio {

// One effect of the game's sound table: its id, whose row names the file it
// is written to, and the function that synthesises its samples.
struct EffectRecipe {
    SoundId sound;
    Buffer (*make)();  // raw samples at kRate, before levelling

    const char* File() const { return kSoundFiles[sound]; }
};

// Every effect of the sound table, in sound-id order.
const std::vector<EffectRecipe>& EffectRecipes();

// Synthesises one effect, levels its peak to about -21 dBFS (measured on the
// decoded file; -3 dBFS once the mixer has given back its headroom) and
// encodes it as Ogg Vorbis into ogg. Returns false when the encoder fails.
bool EncodeEffect(const EffectRecipe& recipe, std::vector<uint8_t>& ogg);

}  // namespace audio

#endif
