#ifndef TOOLS_ASSETGEN_AUDIO_H
#define TOOLS_ASSETGEN_AUDIO_H

class AssetWriter;

// Sound and music generation, provided by the files under audio/.
// Each writes its files through the writer (paths relative to the data folder,
// e.g. "Wav/tip.ogg", "midi/track1.mid") and returns false on failure.

// The sound effects of the sound table, as Ogg Vorbis.
bool GenerateSounds(AssetWriter& out);
// The background music tracks, as Standard MIDI Files and rendered from
// them as Ogg Vorbis streams.
bool GenerateMusic(AssetWriter& out);

#endif
