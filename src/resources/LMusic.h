#ifndef RESOURCES_LMUSIC_H
#define RESOURCES_LMUSIC_H

#include <string>
#include <vector>

// Background music: tracks picked at random from a folder (or the pack's
// names under it), the next one started whenever the last has ended. The
// game's tracks are Ogg Vorbis streams, rendered from the composer's MIDI at
// build time; the mixer decodes them as they play, from the bytes read
// through the pack when the track starts. A MIDI file in the folder plays
// through the mixer's synthesizer (FluidSynth) as before. A track that fails
// to load counts as a failure; after more than kMaxFailures the music stays
// silent for the rest of the run. One process-wide player: every operation is
// static. Main thread only. The mixer must have been opened (LSound::Init);
// without it every call still runs and plays nothing.
//
// A track has ended for the player when its last note and kTailSeconds after
// it have been played. A stream ends there by itself: the art tool renders
// each track to exactly that length. The synthesizer would keep a MIDI track
// "playing" until every voice has died away and then two seconds more, which
// left about three and a half seconds of silence between two tracks; for a
// MIDI track the player counts what the mixer has played of it (on the audio
// thread, so a pause or a slow frame does not count) against the time of its
// last note, read from the file (MidiSpan).
class LMusic final {
public:
    static constexpr int kMaxFailures = 10;  // failures tolerated; one more silences the music
    // Played after the last note ends, before the next track: the last notes'
    // release and echo, down to some -70 dBFS in the game's tracks. The
    // rendered tracks end this long after their last note.
    static constexpr double kTailSeconds = 0.75;

    // Replaces the playlist with LPackFile::List(pattern): the pack's names
    // starting with the pattern cut at its last '*', or without the pack the
    // matching loose files. nullptr means "./*.mid". The player is then ready,
    // even with an empty list.
    static void LoadPlaylist(const char* pattern);

    // Starts playlist track index (-1: a random one, a draw % count), once,
    // without looping; the kind of track (Ogg Vorbis, MIDI, ...) is told by
    // its content. mode 1 leaves music that is playing or paused alone.
    // Does nothing while disabled or not ready, after too many failures, or for
    // an index outside the playlist. The previous track is halted and freed.
    static void Play(int index, int mode);

    // Once per frame: when enabled, ends a MIDI track whose last note and tail
    // have been played, and when nothing plays or is paused, starts a random
    // track (possibly the same again).
    static void Update();
    // Ms until Update has something to do: 0 when no track plays, the rest
    // of the current track (by what the mixer has played of it) while one
    // plays, INT_MAX while disabled or paused.
    static int MsUntilUpdate();

    // Music on or off; switching on starts a random track unless music plays
    // or is paused, switching off halts it. No change: nothing happens.
    static void SetEnabled(bool on);

    // Music volume on the mixer's scale 0 ... 128; ignored until ready.
    static void SetVolume(int volume);

    // Pause and resume the mixer's music, whatever its state (the shell calls
    // them when the application loses and regains activation).
    static void Pause();
    static void Resume();

    // Halts and frees the last track and forgets everything: the player is
    // as at process start (disabled, not ready, no failures, empty playlist).
    static void Close();

    static bool IsEnabled();
    static bool IsReady();
    static int Volume();            // the last volume set
    static int Failures();          // tracks that failed to load so far
    static bool HasTrack();         // a track is loaded
    static double PlayedSeconds();  // of the current track, as the mixer played it; 0 without one
    // When the current MIDI track's last note ends; -1: unknown, none, or a
    // stream (which the mixer ends itself).
    static double TrackSeconds();
    static const std::string& CurrentName();  // name of the track loaded last, or ""
    static const std::vector<std::string>& Playlist();

    LMusic() = delete;
};

#endif
