/*
 * Sends object sounds through one function pointer shared by the whole process, so a replaced
 * player gets every later PlayObjectSound call with the same fixed mode.
 */
#include "game/objects/ObjectSound.h"

#include "resources/LSound.h"

namespace {

constexpr int kGameSoundMode = 2;   // any free channel; plays overlap

int GamePlayer(int soundId, int mode)
{
    return LSound::Play(soundId, mode);
}

ObjectSoundPlayer current = GamePlayer;

} // namespace

int PlayObjectSound(int soundId)
{
    return current(soundId, kGameSoundMode);
}

ObjectSoundPlayer SetObjectSoundPlayer(ObjectSoundPlayer player)
{
    ObjectSoundPlayer previous = current;
    current = player != nullptr ? player : GamePlayer;
    return previous;
}
