/*
 * Checks the times, in seconds, that MidiSpan::Read finds in a MIDI file, and which files it
 * refuses. Both tests walk a table of named cases whose bytes Smf builds in memory, so nothing is
 * read from disk. The first table must be read with the right times, and the second holds
 * malformed or noteless files. A fresh span for each case keeps one result from passing for
 * another's.
 */
#include "resources/MidiSpan.h"

#include <gtest/gtest.h>

#include <vector>

#include "resources/MidiTestFiles.h"
#include "resources/ResourceTestUtil.h"

using testutil::Bytes;
using testutil::Smf;

TEST(MidiSpanTest, ReadsWhereTheNotesLie)
{
    const Bytes eot = {0x00, 0xFF, 0x2F, 0x00};
    auto track = [&eot](Bytes events) {
        events.insert(events.end(), eot.begin(), eot.end());
        return events;
    };
    struct Case {
        const char* name;
        Bytes file;
        // lastNote is when the last note stops, not when it starts. A track that runs on after the
        // notes puts end later than lastNote.
        double firstNote, lastNote, end;
    };
    // Delta times carry seven bits a byte: 0x83 0x60 is 3 * 128 + 96 = 480 ticks, one beat here,
    // so 0.5 s at the default tempo. The conductor track ends after 0x8F 0x00 = 1920 ticks, four
    // beats, hence 2.0. 0xE728 holds -25 and 40, so 1000 ticks a second, and 0x8B 0x5C = 1500
    // ticks last 1.5 s.
    const Case cases[] = {
        {"one note at the default 120 beats a minute",
         Smf(0, 480, {track({0x00, 0x90, 60, 64, 0x83, 0x60, 0x80, 60, 0})}), 0.0, 0.5, 0.5},
        {"tempo changes: a beat of 1 s, then of 0.25 s",
         Smf(0, 480, {track({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90, 60,   64, 0x83,
                             0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x83, 0x60, 0x80, 60, 0})}),
         0.0, 1.25, 1.25},
        {"a conductor track ending late, a part starting late with running status and note-on 0 as note-off",
         Smf(1, 480,
             {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x8F, 0x00, 0xFF, 0x2F, 0x00},
              track({0x83, 0x60, 0x90, 60, 64, 0x00, 64, 64, 0x83, 0x60, 60, 0, 0x00, 64, 0})}),
         0.5, 1.0, 2.0},
        {"system exclusive, text, a program change and a chunk of another kind are passed over",
         Smf(0, 480, {track({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0xFF, 0x01, 0x04, 'a',  'b', 'c',
                             'd',  0x00, 0xC0, 0x05, 0x00, 0x90, 60,   64,   0x81, 0x70, 0x80, 60,  0})},
             {'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2}),
         0.0, 0.25, 0.25},
        {"a note left sounding ends with its track",
         Smf(0, 480, {{0x00, 0x90, 60, 64, 0x87, 0x40, 0xFF, 0x2F, 0x00}}), 0.0, 1.0, 1.0},
        {"SMPTE time: 25 frames of 40 ticks a second",
         Smf(0, 0xE728, {track({0x00, 0x90, 60, 64, 0x8B, 0x5C, 0x80, 60, 0})}), 0.0, 1.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSpan span;
        ASSERT_TRUE(MidiSpan::Read(c.file.data(), static_cast<int>(c.file.size()), span));
        EXPECT_NEAR(c.firstNote, span.firstNote, 1e-9);
        EXPECT_NEAR(c.lastNote, span.lastNote, 1e-9);
        EXPECT_NEAR(c.end, span.end, 1e-9);
    }
}

TEST(MidiSpanTest, RefusesWhatIsNotAMidiFileWithNotes)
{
    Bytes cut = Smf(0, 480, {{0x00, 0x90, 60, 64, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}});
    // Drops the closing FF 2F 00 while the track header still announces 13 bytes, so the declared
    // length runs past the data.
    cut.resize(cut.size() - 3);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"not a MIDI file", testutil::ToBytes("RIFF\x24\0\0\0WAVEfmt and more")},
        {"a track cut short", cut},
        {"no note at all", Smf(0, 480, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00}})},
        {"data before any status", Smf(0, 480, {{0x00, 60, 64, 0x00, 0xFF, 0x2F, 0x00}})},
        {"a delta time of five bytes", Smf(0, 480, {{0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 64}})},
        {"a message cut off by the chunk's end", Smf(0, 480, {{0x00, 0x90, 60}})},
        {"no ticks per beat", Smf(0, 0, {{0x00, 0x90, 60, 64, 0x00, 0x80, 60, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSpan span;
        EXPECT_FALSE(MidiSpan::Read(c.file.data(), static_cast<int>(c.file.size()), span));
    }
}
