#include "AssetRegistry.h"
#include "Audio.h"

// Sounds and music run as two generators of their own, beside the pictures.
ASSETGEN_REGISTER_FILES(audio_music, GenerateMusic);
ASSETGEN_REGISTER_FILES(audio_sounds, GenerateSounds);
