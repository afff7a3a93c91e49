#include "Audio.h"

#include <cstdio>

#include "AssetWriter.h"
#include "audio/MusicComposer.h"

// The background music: every song of the composer's list as a Standard MIDI
// File under "midi/".
bool GenerateMusic(AssetWriter& out)
{
    for (const audio::SongPlan& plan : audio::SongPlans()) {
        double seconds = 0.0;
        audio::MidiFile song = audio::ComposeSong(plan, &seconds);
        if (!out.WriteBytes(plan.file, song.Bytes())) {
            fprintf(stderr, "assetgen: music %s failed\n", plan.file);
            return false;
        }
    }
    return true;
}
