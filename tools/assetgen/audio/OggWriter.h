#ifndef TOOLS_ASSETGEN_AUDIO_OGGWRITER_H
#define TOOLS_ASSETGEN_AUDIO_OGGWRITER_H

#include <cstdint>
#include <vector>

namespace audio {

// Encodes samples (-1 … 1; interleaved when there are two channels or more)
// as an Ogg Vorbis stream of that many channels at the given rate into out.
// quality is libvorbisenc's VBR quality (-0.1 … 1.0). The stream serial
// number is fixed so that the same samples give the same bytes on every run.
// Returns false (with a line on stderr) when the encoder refuses.
bool EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                     std::vector<uint8_t>& out);

// Decodes an Ogg Vorbis stream (all channels averaged) into samples; used by
// the generator's own level check. Returns false when it does not decode.
bool DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::vector<float>& samples, int& rate);

}  // namespace audio

#endif
