#ifndef RESOURCES_MIDISPAN_H
#define RESOURCES_MIDISPAN_H

// Where the notes of a Standard MIDI File lie, in seconds from its start
// (tempo changes counted). Read from the file's bytes alone, without a
// mixer: the music player reads it when a MIDI track starts, to end the
// track after its last note, and the art tool when it renders a track to
// the length the player would play it.
struct MidiSpan final {
    double firstNote = 0.0;  // the first note starts
    double lastNote = 0.0;   // the last note ends (a note left sounding ends with its track)
    double end = 0.0;        // the last track ends

    // Reads the span of a MIDI file's notes. False when the bytes are not a
    // readable MIDI file or hold no note.
    static bool Read(const unsigned char* data, int length, MidiSpan& span);
};

#endif
