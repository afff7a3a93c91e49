#include "game/objects/ObjectSound.h"

namespace {

// The objects stay silent until a player is set; the start-up hands them the
// game's sound player (LSound::Play) once the mixer is ready.
int SilentPlayer(int, int)
{
    return -1;
}

ObjectSoundPlayer current = SilentPlayer;

constexpr int kGameSoundMode = 2;   // any free channel; plays overlap

} // namespace

int PlayObjectSound(int soundId)
{
    return current(soundId, kGameSoundMode);
}

ObjectSoundPlayer SetObjectSoundPlayer(ObjectSoundPlayer player)
{
    ObjectSoundPlayer previous = current;
    current = player != nullptr ? player : SilentPlayer;
    return previous;
}
