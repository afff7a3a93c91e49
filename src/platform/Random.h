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

// The one sequence that the whole game draws from, so that one seed (set
// once at start-up, or by a test or a shot tool) decides every draw.
Random& TheRandom();

#endif  // PLATFORM_RANDOM_H
