/*
 * Converts between float samples and Ogg Vorbis streams held entirely in memory. Encoding runs PCM
 * through libvorbis analysis and its bitrate manager, wraps the resulting packets in an Ogg stream
 * and appends the finished pages to the output vector. Decoding goes the other way: vorbisfile
 * pulls bytes through a read callback, and its output is mixed down to mono. Both directions set
 * up their own library state and keep nothing between calls.
 */
#include "audio/OggWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace audio {

namespace {

// Any fixed value will do; a random serial would make every build differ.
constexpr int kStreamSerial = 0x52414E41;  // "RANA"

// Appends every page the stream has ready (or, with flush, every page at all).
void TakePages(ogg_stream_state& os, std::vector<uint8_t>& out, bool flush)
{
    ogg_page page;
    // Pageout holds packets back until a page is reasonably full, whereas flush forces out a
    // partial one. The page points into the stream's own storage, so its bytes are copied before
    // the next call.
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

// vorbisfile reads the decoded check copy straight from memory.
struct MemoryStream {
    // Borrowed, so the vector must outlive the decoder reading it.
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

// Follows fread: only whole items are copied and counted, and 0 means the end. With size 4, count
// 10 and 10 bytes left, n is 2 and pos advances by 8.
size_t MemoryRead(void* dst, size_t size, size_t count, void* source)
{
    MemoryStream* m = static_cast<MemoryStream*>(source);
    size_t left = m->bytes->size() - m->pos;
    size_t n = size == 0 ? 0 : std::min(count, left / size);
    memcpy(dst, m->bytes->data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}

}  // namespace

bool EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                     std::vector<uint8_t>& out)
{
    out.clear();
    // Must come before the frame count below, which divides by channels.
    if (channels < 1) {
        fprintf(stderr, "assetgen: vorbis encoder given %d channels\n", channels);
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        fprintf(stderr, "assetgen: vorbis encoder rejected %d channels at %d Hz q%.2f\n", channels, rate,
                quality);
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "raintree assetgen");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kStreamSerial);

    ogg_packet header, headerComm, headerCode;
    // A decoder needs these three packets first, in this order, before any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    TakePages(os, out, true);  // the headers end their page; audio starts on a fresh one

    const size_t kChunk = 1024;  // frames
    // Rounds down, so a trailing incomplete frame is dropped: 2049 stereo floats give 1024 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t pos = 0;
    bool ended = false;
    while (!ended) {
        // For 2500 frames n runs 1024, 1024, 452, 0; empty input reaches the closing 0 at once.
        size_t n = std::min(kChunk, frames - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            const float* from = samples.data() + pos * channels;
            for (int c = 0; c < channels; ++c) {
                for (size_t i = 0; i < n; ++i)
                    buffer[c][i] = from[i * channels + c];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // One chunk may complete no block or several, so drain until none is ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                TakePages(os, out, false);
            }
        }
    }
    TakePages(os, out, true);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // Cleared last because the encoder state refers to it.
    vorbis_info_clear(&vi);
    return true;
}

bool DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::vector<float>& samples, int& rate)
{
    MemoryStream stream = {&bytes, 0};
    ov_callbacks callbacks = {MemoryRead, nullptr, nullptr, nullptr};  // no seeking needed
    OggVorbis_File vf;
    if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0)
        return false;
    vorbis_info* vi = ov_info(&vf, -1);
    rate = static_cast<int>(vi->rate);
    int channels = vi->channels;
    samples.clear();
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Yields at most 1024 frames per call, one array per channel, owned by the decoder. A
        // negative result fails the decode, leaving the samples gathered so far in place.
        long n = ov_read_float(&vf, &pcm, 1024, &section);
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0)
            break;
        for (long i = 0; i < n; ++i) {
            float v = 0.0f;
            for (int c = 0; c < channels; ++c)
                v += pcm[c][i];
            samples.push_back(v / channels);
        }
    }
    ov_clear(&vf);
    return true;
}

}  // namespace audio
