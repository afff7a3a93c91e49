#include "platform/Random.h"

void Random::Seed(unsigned seed)
{
    if (seed == 0)
        seed = 1;
    // Each start word is 16807 times the one before modulo 2^31 - 1,
    // computed without overflowing (Schrage's method).
    // The seed is taken as a signed 32-bit word, as the C library does.
    int32_t word = static_cast<int32_t>(seed);
    words_[0] = seed;
    for (int i = 1; i < kWords; ++i) {
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        words_[i] = static_cast<uint32_t>(word);
    }
    front_ = kLag;
    rear_ = 0;
    // The first ten rounds are thrown away: they still show the seed.
    for (int i = 0; i < 10 * kWords; ++i)
        Next();
}

int32_t Random::Next()
{
    words_[front_] += words_[rear_];
    const uint32_t value = words_[front_];
    front_ = front_ + 1 == kWords ? 0 : front_ + 1;
    rear_ = rear_ + 1 == kWords ? 0 : rear_ + 1;
    return static_cast<int32_t>(value >> 1);
}

Random& RulesRandom()
{
    static Random random;
    return random;
}

Random& EffectsRandom()
{
    static Random random;
    return random;
}

void SeedRandom(unsigned seed)
{
    RulesRandom().Seed(seed);
    EffectsRandom().Seed(seed);
}
