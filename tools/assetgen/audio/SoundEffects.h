#ifndef TOOLS_ASSETGEN_AUDIO_SOUNDEFFECTS_H
#define TOOLS_ASSETGEN_AUDIO_SOUNDEFFECTS_H

#include <cstdint>
#include <vector>

#include "audio/Synth.h"

namespace audio {

// One effect of the game's sound table: the file it is written to (relative
// to the data folder) and the function that synthesises its samples.
struct EffectRecipe {
    const char* file;  // e.g. "Wav/Rain.ogg"
    Buffer (*make)();  // raw samples at kRate, before levelling
};

// The 22 effects in sound-id order (0 Rain … 21 DropLife).
const std::vector<EffectRecipe>& EffectRecipes();

// Synthesises one effect, levels its peak to about -21 dBFS (measured on the
// decoded file; -3 dBFS once the mixer has given back its headroom) and
// encodes it as Ogg Vorbis into ogg. Returns false when the encoder fails.
bool EncodeEffect(const EffectRecipe& recipe, std::vector<uint8_t>& ogg);

}  // namespace audio

#endif
