#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "platform/Random.h"

// The game's generator must give the C library's rand() sequence for the
// same seed: saved pictures and replays depend on it. This is the one place
// that still calls the C library's generator, as the reference.
TEST(Random, SameSequenceAsTheCLibrary)
{
    static_assert(Random::kMax == RAND_MAX, "draws span the same range");
    for (unsigned seed : {0u, 1u, 5u, 42u, 20261215u, 0x7FFFFFFFu, 0x80000000u, UINT_MAX}) {
        std::srand(seed);
        Random random(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(random.Next(), std::rand()) << "seed " << seed << " draw " << i;
    }
}

TEST(Random, ReseedingRestartsTheSequence)
{
    Random random;  // unseeded, like the C library: seed 1
    const int32_t first = random.Next();
    random.Next();
    random.Seed(1);
    EXPECT_EQ(random.Next(), first);
    random.Seed(0);  // 0 counts as 1
    EXPECT_EQ(random.Next(), first);
}
