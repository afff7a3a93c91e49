#ifndef TOOLS_ASSETGEN_AUDIO_OGGWRITER_H
#define TOOLS_ASSETGEN_AUDIO_OGGWRITER_H

#include <cstdint>
#include <vector>

namespace audio {

// Encodes mono samples (-1 … 1) as an Ogg Vorbis stream at the given rate
// into out. quality is libvorbisenc's VBR quality (-0.1 … 1.0). The stream
// serial number is fixed so that the same samples give the same bytes on
// every run. Returns false (with a line on stderr) when the encoder refuses.
bool EncodeOggVorbis(const std::vector<float>& samples, int rate, float quality, std::vector<uint8_t>& out);

// Decodes an Ogg Vorbis stream (all channels averaged) into samples; used by
// the generator's own level check. Returns false when it does not decode.
bool DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::vector<float>& samples, int& rate);

}  // namespace audio

#endif
