#include "Audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AssetWriter.h"
#include "audio/MidiRenderer.h"
#include "audio/MusicComposer.h"
#include "audio/OggWriter.h"
#include "resources/LMusic.h"
#include "resources/LSound.h"
#include "resources/MidiSpan.h"

// The background music: every song of the composer's list as a Standard MIDI
// File under "midi/" and, rendered from that file with the mixer's
// synthesizer and the game's General MIDI sound font, as the Ogg Vorbis
// stream under "music/" that the game plays.

namespace {

// libvorbisenc's VBR quality for the music: about 52 kbit/s in stereo at
// 22,050 Hz, some 850 KB for two minutes.
constexpr float kMusicQuality = 0.3f;

struct Track {
    const audio::SongPlan* plan = nullptr;
    std::vector<uint8_t> midi;
    std::vector<uint8_t> ogg;
    bool rendered = false;
};

// Renders a track as the mixer plays its MIDI file: at the mixer's rate, up
// to the moment the music player ends it (its last note and the tail).
bool Render(Track& track)
{
    MidiSpan span;
    if (!MidiSpan::Read(track.midi.data(), static_cast<int>(track.midi.size()), span)) {
        std::fprintf(stderr, "assetgen: music %s: no notes to render\n", track.plan->name);
        return false;
    }
    audio::MidiRender settings;
    settings.soundFont = RAINTREE_SOUNDFONT;
    settings.rate = LSound::kFrequency;
    settings.frames = std::llround((span.lastNote + LMusic::kTailSeconds) * settings.rate);
    std::vector<float> stereo;
    return audio::RenderMidi(track.midi, settings, stereo) &&
           audio::EncodeOggVorbis(stereo, 2, settings.rate, kMusicQuality, track.ogg);
}

}  // namespace

bool GenerateMusic(AssetWriter& out)
{
    std::vector<Track> tracks;
    for (const audio::SongPlan& plan : audio::SongPlans()) {
        Track track;
        track.plan = &plan;
        track.midi = audio::ComposeSong(plan, nullptr).Bytes();
        tracks.push_back(std::move(track));
    }

    // Rendering and encoding take about a second a track, longer than any
    // picture: the tracks are rendered side by side on threads of their own.
    std::atomic<size_t> next{0};
    auto worker = [&tracks, &next]() {
        for (size_t i = next++; i < tracks.size(); i = next++)
            tracks[i].rendered = Render(tracks[i]);
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, tracks.size());
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();

    bool ok = true;
    for (const Track& track : tracks) {
        const std::string name = track.plan->name;
        if (!out.WriteBytes("midi/" + name + ".mid", track.midi) || !track.rendered ||
            !out.WriteBytes("music/" + name + ".ogg", track.ogg)) {
            std::fprintf(stderr, "assetgen: music %s failed\n", name.c_str());
            ok = false;
        }
    }
    return ok;
}
