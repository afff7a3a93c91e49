#ifndef PLATFORM_RANDOM_H
#define PLATFORM_RANDOM_H

#include <cstdint>

// The game's random numbers. Every draw in the game is a number of this
// sequence taken modulo n, and the sequence is the one the GNU C library's
// rand() gives for the same seed (its additive feedback generator, 31
// words, lag 3): a seed replays a game exactly as before, and pictures
// drawn from a fixed seed stay the same.
class Random final {
public:
    static constexpr int32_t kMax = 2147483647;  // largest draw, as RAND_MAX

    explicit Random(unsigned seed = 1) { Seed(seed); }

    // Starts the sequence of seed (0 counts as 1, as in the C library).
    void Seed(unsigned seed);
    // The next draw, 0 ... kMax.
    int32_t Next();

private:
    static constexpr int kWords = 31;
    static constexpr int kLag = 3;
    uint32_t words_[kWords] = {};
    int front_ = kLag;  // the word the next draw adds to
    int rear_ = 0;      // the word it adds
};

// The sequence the rules of play draw from: which colour falls in which
// column, the order of a lost level's strikes, the column of a lightning,
// the hints a wrong click brings, the demonstration's level and clicks.
// Nothing that only shows the game draws from it, so a seed plays the same
// game however many sparks the pictures throw.
Random& RulesRandom();
// The sequence of what only shows the game: the drop halo and the sparks,
// the drops' idle looks, the ambient sounds, the lightning's look, the
// tree's hint marker, the level map's stations and the order of the music.
Random& EffectsRandom();
// Starts both sequences from seed (once at start-up, or by a test or a shot
// tool for a repeatable run).
void SeedRandom(unsigned seed);

#endif  // PLATFORM_RANDOM_H
