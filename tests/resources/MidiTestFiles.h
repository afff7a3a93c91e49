#ifndef TESTS_RESOURCES_MIDITESTFILES_H
#define TESTS_RESOURCES_MIDITESTFILES_H

// Small Standard MIDI Files made in the tests.

#include <cstddef>
#include <vector>

#include "resources/ResourceTestUtil.h"

namespace testutil {

// A Standard MIDI File: header, an optional chunk of another kind, then the
// tracks (their event bytes, delta times included).
inline Bytes Smf(int format, int division, const std::vector<Bytes>& tracks, const Bytes& otherChunk = {})
{
    Bytes b = {'M',
               'T',
               'h',
               'd',
               0,
               0,
               0,
               6,
               0,
               static_cast<unsigned char>(format),
               0,
               static_cast<unsigned char>(tracks.size()),
               static_cast<unsigned char>(division >> 8),
               static_cast<unsigned char>(division & 0xFF)};
    b.insert(b.end(), otherChunk.begin(), otherChunk.end());
    for (const Bytes& t : tracks) {
        const size_t n = t.size();
        Bytes chunk = {'M',
                       'T',
                       'r',
                       'k',
                       static_cast<unsigned char>(n >> 24),
                       static_cast<unsigned char>(n >> 16),
                       static_cast<unsigned char>(n >> 8),
                       static_cast<unsigned char>(n)};
        b.insert(b.end(), chunk.begin(), chunk.end());
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

// One note of the given length at 120 beats a minute, 480 ticks a beat.
inline Bytes OneNote(double seconds)
{
    const unsigned ticks = static_cast<unsigned>(seconds * 960.0 + 0.5);
    Bytes t = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 90};
    Bytes delta;
    for (unsigned v = ticks; v != 0 || delta.empty(); v >>= 7)
        delta.insert(delta.begin(), static_cast<unsigned char>((v & 0x7F) | (delta.empty() ? 0 : 0x80)));
    t.insert(t.end(), delta.begin(), delta.end());
    const Bytes end = {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    t.insert(t.end(), end.begin(), end.end());
    return Smf(0, 480, {t});
}

}  // namespace testutil

#endif
