#ifndef RESOURCES_LMUSIC_H
#define RESOURCES_LMUSIC_H

#include <string>
#include <vector>

// Background music: MIDI tracks picked at random from a folder (or the pack's
// names under it), the next one started whenever the last has ended. Tracks
// are read through the pack and parsed when they start. A track that fails to
// load counts as a failure; after more than kMaxFailures the music stays
// silent for the rest of the run. One process-wide player: every operation is
// static. Main thread only. The mixer must have been opened (LSound::Init);
// without it every call still runs and plays nothing.
class LMusic final {
public:
    static constexpr int kMaxFailures = 10;  // failures tolerated; one more silences the music

    // Replaces the playlist with LPackFile::List(pattern): the pack's names
    // starting with the pattern cut at its last '*', or without the pack the
    // matching loose files. nullptr means "./*.mid". The player is then ready,
    // even with an empty list.
    static void LoadPlaylist(const char* pattern);

    // Starts playlist track index (-1: a random one, rand() % count), once,
    // without looping. mode 1 leaves music that is playing or paused alone.
    // Does nothing while disabled or not ready, after too many failures, or for
    // an index outside the playlist. The previous track is halted and freed.
    static void Play(int index, int mode);

    // Once per frame: when enabled and nothing plays or is paused, starts a
    // random track (possibly the same again).
    static void Update();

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
    static int Volume();                      // the last volume set
    static int Failures();                    // tracks that failed to load so far
    static bool HasTrack();                   // a track is loaded
    static const std::string& CurrentName();  // name of the track loaded last, or ""
    static const std::vector<std::string>& Playlist();

    LMusic() = delete;
};

#endif
