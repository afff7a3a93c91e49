// The game's sound effects: their ids and the sound table, the file of each
// id. The start-up hands the table to the sound player
// (LSound::Init(kSoundFiles, kSoundCount)); the art tool writes each file.
#ifndef CONTENT_SOUNDTABLE_H
#define CONTENT_SOUNDTABLE_H

// The effects, numbered as the rows of kSoundFiles.
enum SoundId : int {
    kSoundRain = 0,
    kSoundMoveSide = 1,
    kSoundTips = 2,
    kSoundActiveOk = 3,
    kSoundButtonClick = 4,
    kSoundLight = 5,
    kSoundLightLong = 6,
    kSoundLightGor = 7,
    kSoundActiveBad = 8,  // loaded, never played
    kSoundBadGameOver = 9,
    kSoundAddRain = 10,
    kSoundTargeted = 11,
    kSoundCommonDrops = 12,
    kSoundRemoveRain = 13,
    kSoundCricket = 14,  // ambient sounds: 14 ... 20, one picked at random
    kSoundEagle = 15,
    kSoundHawk = 16,
    kSoundMeadowlark = 17,
    kSoundOriole = 18,
    kSoundSkylark = 19,
    kSoundWoodlark = 20,
    kSoundDropLife = 21,  // loaded, never played
};

// Number of effects: ids 0 ... kSoundCount - 1.
constexpr int kSoundCount = kSoundDropLife + 1;

// The file of each effect, as the pack lists it, in id order.
extern const char* const kSoundFiles[kSoundCount];

#endif  // CONTENT_SOUNDTABLE_H
