/*
 * Works out, in seconds, when a MIDI file's first note starts, its last note event falls and its
 * longest track ends. Read checks the header, then walks the chunks and hands each track to
 * ScanTrack, which folds its events into one shared NoteTicks and one tempo list, both in ticks.
 * Ticks become seconds only after the last track, because a tempo change found in one track
 * applies to the notes of all. Each length is checked against the bytes left before the pointer
 * moves past it, and span is written only on success.
 */
#include "resources/MidiSpan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Most significant byte first: 01 E0 gives 480. The caller makes sure the bytes are there.
uint32_t Big(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A variable-length quantity: at most four bytes.
bool ReadVariable(const unsigned char*& p, const unsigned char* end, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        // Seven bits a byte, the top bit set while more follow: 81 48 gives 1 * 128 + 72 = 200.
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0)
            return true;
    }
    return false;
}

struct Tempo {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

struct NoteTicks {
    uint64_t first = UINT64_MAX;  // the first note-on
    uint64_t last = 0;            // the last note event, or the end of a track with a note left on
    uint64_t end = 0;             // the end of the last track
    bool any = false;
};

// One track chunk's events: notes, tempo changes and the track's end.
bool ScanTrack(const unsigned char* p, const unsigned char* end, NoteTicks& notes, std::vector<Tempo>& tempos)
{
    // Every track counts from tick 0, so the tracks merge as parallel lines, not end to end.
    uint64_t tick = 0;
    int status = 0;  // running status
    int sounding = 0;
    while (p < end) {
        uint32_t delta = 0;
        if (!ReadVariable(p, end, delta) || p >= end)
            return false;
        tick += delta;
        const int b = *p;
        if (b == 0xFF || b == 0xF0 || b == 0xF7) {
            ++p;
            int type = 0;
            if (b == 0xFF) {
                if (p >= end)
                    return false;
                type = *p++;
            }
            uint32_t length = 0;
            if (!ReadVariable(p, end, length) || length > static_cast<uint32_t>(end - p))
                return false;
            // Three bytes of microseconds per quarter note: 07 A1 20 is 500000.
            if (b == 0xFF && type == 0x51 && length >= 3)
                tempos.push_back({tick, Big(p, 3)});
            p += length;
            if (b != 0xFF)
                status = 0;  // a system exclusive message ends the running status
            if (b == 0xFF && type == 0x2F)
                break;  // end of track
            continue;
        }
        if (b >= 0xF0)
            return false;  // no other system message belongs in a file
        // A byte under 0x80 is already the first data byte under the running status, so p stays on
        // it.
        if (b & 0x80) {
            status = b;
            ++p;
        } else if (status == 0) {
            return false;  // data without a status
        }
        const int kind = status & 0xF0;
        const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (end - p < dataBytes)
            return false;
        // A note-on with velocity 0 is a note-off and falls through to the branch below.
        if (kind == 0x90 && p[1] > 0) {
            notes.first = std::min(notes.first, tick);
            notes.last = std::max(notes.last, tick);
            notes.any = true;
            ++sounding;
        } else if (kind == 0x80 || kind == 0x90) {
            notes.last = std::max(notes.last, tick);
            // Held at 0, so a stray note-off cannot cancel out a later note-on.
            sounding = std::max(0, sounding - 1);
        }
        p += dataBytes;
    }
    if (sounding > 0)
        notes.last = std::max(notes.last, tick);
    notes.end = std::max(notes.end, tick);
    return true;
}

}  // namespace

bool MidiSpan::Read(const unsigned char* data, int length, MidiSpan& span)
{
    if (data == nullptr || length < 14 || memcmp(data, "MThd", 4) != 0)
        return false;
    const uint32_t headerLength = Big(data + 4, 4);
    if (headerLength < 6 || headerLength > static_cast<uint32_t>(length - 8))
        return false;
    const uint32_t trackCount = Big(data + 10, 2);
    const uint32_t division = Big(data + 12, 2);
    // Ticks per second for SMPTE time, or ticks per quarter note.
    double ticksPerSecond = 0.0;
    if (division & 0x8000) {
        // The high byte is the negated frame rate: 0xE728 gives 25 frames of 40 ticks, 1000 ticks
        // a second.
        const int fps = -static_cast<int8_t>(division >> 8);
        ticksPerSecond = (fps == 29 ? 29.97 : fps) * static_cast<double>(division & 0xFF);
        if (ticksPerSecond <= 0.0)
            return false;
    } else if (division == 0) {
        return false;
    }

    NoteTicks notes;
    std::vector<Tempo> tempos;
    const unsigned char* end = data + length;
    const unsigned char* p = data + 8 + headerLength;
    uint32_t tracks = 0;
    while (tracks < trackCount) {
        if (end - p < 8)
            return false;
        const uint32_t chunkLength = Big(p + 4, 4);
        if (chunkLength > static_cast<uint32_t>(end - p - 8))
            return false;
        if (memcmp(p, "MTrk", 4) == 0) {
            if (!ScanTrack(p + 8, p + 8 + chunkLength, notes, tempos))
                return false;
            ++tracks;
        }
        p += 8 + chunkLength;  // chunks of other kinds are skipped
    }
    if (!notes.any)
        return false;

    // Stable, so of several changes on one tick the last one read takes effect; the others span
    // zero ticks.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    auto seconds = [&](uint64_t tick) {
        if (ticksPerSecond > 0.0)
            return static_cast<double>(tick) / ticksPerSecond;
        double s = 0.0;
        uint64_t from = 0;
        uint32_t micros = 500000;  // 120 beats a minute until told otherwise
        for (const Tempo& t : tempos) {
            if (t.tick >= tick)
                break;
            // Each stretch is timed at the tempo before the change. With division 480 and a change
            // to 250000 at tick 960, tick 1440 lies at 1.0 + 0.25 = 1.25 s.
            s += static_cast<double>(t.tick - from) * micros / (1.0e6 * division);
            from = t.tick;
            micros = t.microsPerQuarter;
        }
        return s + static_cast<double>(tick - from) * micros / (1.0e6 * division);
    };
    span.firstNote = seconds(notes.first);
    span.lastNote = seconds(notes.last);
    span.end = seconds(notes.end);
    return true;
}
