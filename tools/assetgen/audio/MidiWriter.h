#ifndef TOOLS_ASSETGEN_AUDIO_MIDIWRITER_H
#define TOOLS_ASSETGEN_AUDIO_MIDIWRITER_H

// A small Standard MIDI File writer (format 1): one conductor track for
// tempo, metre and key, then one track per part. Times are in ticks of
// kTicksPerQuarter; events may be added in any order and are sorted when
// the file is written (note-offs before note-ons at the same tick, so a
// repeated note is never cut short).

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace audio {

constexpr int kTicksPerQuarter = 480;

class MidiTrack final {
public:
    explicit MidiTrack(const std::string& name);

    void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    void Program(uint32_t tick, int channel, int program);
    void Control(uint32_t tick, int channel, int controller, int value);
    void Tempo(uint32_t tick, double beatsPerMinute);
    void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
    // sharps > 0, flats < 0; minor selects the minor key of that signature.
    void KeySignature(uint32_t tick, int sharps, bool minor);

    // The track chunk ("MTrk", length, events, end of track).
    std::vector<uint8_t> Chunk() const;

    size_t NoteCount() const { return noteCount_; }
    uint32_t LastTick() const;

private:
    struct Event {
        uint32_t tick;
        int order;                  // at equal ticks: 0 note-off, 1 setup and meta, 2 note-on
        uint32_t sequence;          // keeps insertion order among equals
        std::vector<uint8_t> data;  // status byte onwards
    };
    void Add(uint32_t tick, int order, std::vector<uint8_t> data);

    std::vector<Event> events_;
    size_t noteCount_ = 0;
};

class MidiFile final {
public:
    // The first track added is the conductor track. The reference stays valid
    // for the life of the file.
    MidiTrack& AddTrack(const std::string& name);
    std::vector<uint8_t> Bytes() const;
    bool Write(const std::string& path) const;

private:
    std::deque<MidiTrack> tracks_;  // a deque: AddTrack hands out references that must stay valid
};

}  // namespace audio

#endif
