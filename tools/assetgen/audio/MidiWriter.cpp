/*
 * Builds a Standard MIDI File in memory and writes it out in one go. Each track keeps its events
 * as finished message bytes with absolute ticks, in the order they were added. Chunk sorts them
 * and turns the ticks into delta times, and Bytes puts the file header in front of the chunks.
 * Neither changes the stored events, so more can be added afterwards.
 */
#include "audio/MidiWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace audio {

namespace {

// Seven bits a byte, highest group first, with the top bit set on all but the last byte. The
// groups are found lowest first, hence the reversal: 480 becomes 0x83 0x60.
void PutVariable(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while ((value >>= 7) != 0)
        bytes[n++] = static_cast<uint8_t>((value & 0x7F) | 0x80);
    while (n > 0)
        out.push_back(bytes[--n]);
}

void PutBig(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// MIDI data bytes must keep the top bit clear, or a reader would take them for a status byte.
uint8_t Clamp7(int v)
{
    return static_cast<uint8_t>(std::min(127, std::max(0, v)));
}

std::vector<uint8_t> MetaText(uint8_t type, const std::string& text)
{
    std::vector<uint8_t> d = {0xFF, type};
    PutVariable(d, static_cast<uint32_t>(text.size()));
    d.insert(d.end(), text.begin(), text.end());
    return d;
}

}  // namespace

MidiTrack::MidiTrack(const std::string& name)
{
    Add(0, 1, MetaText(0x03, name));
}

void MidiTrack::Add(uint32_t tick, int order, std::vector<uint8_t> data)
{
    events_.push_back({tick, order, static_cast<uint32_t>(events_.size()), std::move(data)});
}

void MidiTrack::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity)
{
    // At equal ticks the note-off sorts before the note-on, so a note of no length would start
    // after its own end and keep sounding.
    if (length == 0)
        return;
    uint8_t ch = static_cast<uint8_t>(channel & 0x0F);
    // Velocity is at least 1 because a note-on with velocity 0 means note-off.
    Add(tick, 2, {static_cast<uint8_t>(0x90 | ch), Clamp7(key), Clamp7(std::max(1, velocity))});
    Add(tick + length, 0, {static_cast<uint8_t>(0x80 | ch), Clamp7(key), 64});
    ++noteCount_;
}

void MidiTrack::Program(uint32_t tick, int channel, int program)
{
    Add(tick, 1, {static_cast<uint8_t>(0xC0 | (channel & 0x0F)), Clamp7(program)});
}

void MidiTrack::Control(uint32_t tick, int channel, int controller, int value)
{
    Add(tick, 1, {static_cast<uint8_t>(0xB0 | (channel & 0x0F)), Clamp7(controller), Clamp7(value)});
}

void MidiTrack::Tempo(uint32_t tick, double beatsPerMinute)
{
    // Microseconds per quarter note: 120 beats a minute gives 500000. The event has three bytes
    // for it, so the tempo must stay above about 3.58.
    uint32_t us = static_cast<uint32_t>(std::lround(60000000.0 / beatsPerMinute));
    std::vector<uint8_t> d = {0xFF, 0x51, 0x03};
    PutBig(d, us, 3);
    Add(tick, 1, d);
}

void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominatorPower)
{
    Add(tick, 1, {0xFF, 0x58, 0x04, Clamp7(numerator), Clamp7(denominatorPower), 24, 8});
}

void MidiTrack::KeySignature(uint32_t tick, int sharps, bool minor)
{
    // Flats are stored as a signed byte: -3 becomes 0xFD.
    Add(tick, 1,
        {0xFF, 0x59, 0x02, static_cast<uint8_t>(static_cast<int8_t>(sharps)),
         static_cast<uint8_t>(minor ? 1 : 0)});
}

uint32_t MidiTrack::LastTick() const
{
    uint32_t last = 0;
    for (const Event& e : events_)
        last = std::max(last, e.tick);
    return last;
}

std::vector<uint8_t> MidiTrack::Chunk() const
{
    std::vector<Event> sorted = events_;
    // std::sort is not stable, so the sequence number settles ties and keeps the output the same
    // on every run.
    std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.order != b.order)
            return a.order < b.order;
        return a.sequence < b.sequence;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : sorted) {
        // Ascending ticks keep this unsigned difference from wrapping; events at 0, 480 and 480
        // get deltas 0, 480 and 0.
        PutVariable(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});  // end of track
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    PutBig(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

MidiTrack& MidiFile::AddTrack(const std::string& name)
{
    tracks_.emplace_back(name);
    return tracks_.back();
}

std::vector<uint8_t> MidiFile::Bytes() const
{
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    PutBig(out, 6, 4);
    PutBig(out, 1, 2);  // format 1: simultaneous tracks
    PutBig(out, static_cast<uint32_t>(tracks_.size()), 2);
    PutBig(out, kTicksPerQuarter, 2);
    for (const MidiTrack& t : tracks_) {
        std::vector<uint8_t> c = t.Chunk();
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

bool MidiFile::Write(const std::string& path) const
{
    std::vector<uint8_t> bytes = Bytes();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failure here also counts as a failed
    // write.
    if (fclose(f) != 0)
        ok = false;
    if (!ok)
        fprintf(stderr, "assetgen: error writing %s\n", path.c_str());
    return ok;
}

}  // namespace audio
