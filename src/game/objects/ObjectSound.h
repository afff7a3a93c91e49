#ifndef GAME_OBJECTS_OBJECTSOUND_H
#define GAME_OBJECTS_OBJECTSOUND_H

// How the game objects play their sound effects: through one replaceable
// player, the sound player of the game by default, so that tests can count
// what an object plays.
using ObjectSoundPlayer = int (*)(int soundId, int mode);

// Plays soundId the way game code does (mode 2: on the first free channel).
// Returns the channel, or −1.
int PlayObjectSound(int soundId);

// Replaces the player; null restores the game's. Returns the previous one.
ObjectSoundPlayer SetObjectSoundPlayer(ObjectSoundPlayer player);

#endif // GAME_OBJECTS_OBJECTSOUND_H
