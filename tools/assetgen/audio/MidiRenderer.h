#ifndef TOOLS_ASSETGEN_AUDIO_MIDIRENDERER_H
#define TOOLS_ASSETGEN_AUDIO_MIDIRENDERER_H

// Renders a Standard MIDI File to sound offline, with the synthesizer the
// game's mixer plays MIDI with (FluidSynth) set up as the mixer sets it up:
// a fresh synthesizer per track at the mixer's rate, the General MIDI sound
// font, FluidSynth's own defaults for everything else, and the gain the
// mixer gives it at the top music volume. The mixer plays a stream at a
// lower volume by scaling its samples, as it scales the synthesizer's gain
// for MIDI, so a track rendered here sounds as the MIDI file did.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// SDL_mixer 2.6 sets FluidSynth's gain to volume * 1.2 / 128 (music_fluidsynth.c).
constexpr double kMixerSynthGain = 1.2;

struct MidiRender {
    std::string soundFont;  // the sound font file
    int rate = 22050;       // frames a second
    double gain = kMixerSynthGain;
    long long frames = 0;  // the length rendered; the synthesizer goes on sounding past the file's end
};

// Renders midi into interleaved stereo samples (left, right; full scale is
// ±1). The same bytes and settings give the same samples on every run.
// Returns false, with a line on stderr, when the synthesizer, the sound font
// or the file fails. Safe to call from several threads at once.
bool RenderMidi(const std::vector<uint8_t>& midi, const MidiRender& settings, std::vector<float>& stereo);

}  // namespace audio

#endif
