/*
 * Checks the cipher in both directions against known results, then shows that the project's own
 * start table yields different output for the same key and text. Each test fills a context from a
 * key first; enciphering and deciphering then change the two 32-bit halves in place.
 */
#include "resources/Blowfish.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The published start values (digits of pi), used only to check our rounds,
// key schedule and S-boxes against the published test vectors.
const uint32_t kPublishedP[18] = {
    0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344, 0xa4093822, 0x299f31d0,
    0x082efa98, 0xec4e6c89, 0x452821e6, 0x38d01377, 0xbe5466cf, 0x34e90c6c,
    0xc0ac29b7, 0xc97c50dd, 0x3f84d5b5, 0xb5470917, 0x9216d5d9, 0x8979fb1b,
};

// In plain and cipher, element 0 is the left half and element 1 the right.
struct Vector {
    unsigned char key[8];
    uint32_t plain[2];
    uint32_t cipher[2];
};

TEST(Blowfish, MatchesPublishedVectorsWithPublishedTable)
{
    const Vector vectors[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0}, {0x4ef99745, 0x6198dd78}},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, {0xffffffff, 0xffffffff}, {0x51866fd5, 0xb85ecb8a}},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}, {0x11111111, 0x11111111}, {0x61f9c380, 0x2281b096}},
        {{0x30, 0, 0, 0, 0, 0, 0, 0}, {0x10000000, 0x00000001}, {0x7d856f9a, 0x613063f2}},
    };
    for (const Vector& v : vectors) {
        BlowfishContext ctx;
        BlowfishInitWithTable(&ctx, kPublishedP, v.key, sizeof(v.key));
        uint32_t l = v.plain[0], r = v.plain[1];
        BlowfishEncipher(&ctx, &l, &r);
        EXPECT_EQ(l, v.cipher[0]);
        EXPECT_EQ(r, v.cipher[1]);
        // The halves still hold the cipher text from the call above, so this must bring back the
        // plain pair.
        BlowfishDecipher(&ctx, &l, &r);
        EXPECT_EQ(l, v.plain[0]);
        EXPECT_EQ(r, v.plain[1]);
    }
}

TEST(Blowfish, OwnTableGivesAnotherCipherThanThePublishedOne)
{
    EXPECT_NE(std::memcmp(kBlowfishInitialP, kPublishedP, sizeof(kPublishedP)), 0);
    const unsigned char key[] = "Raintree Arcus";
    BlowfishContext own, published;
    // The length 14 counts the letters and the space, leaving out the literal's closing zero byte.
    BlowfishInit(&own, key, 14);
    BlowfishInitWithTable(&published, kPublishedP, key, 14);
    uint32_t l1 = 0x01234567, r1 = 0x89abcdef, l2 = l1, r2 = r1;
    BlowfishEncipher(&own, &l1, &r1);
    BlowfishEncipher(&published, &l2, &r2);
    // One differing half is enough to tell the two ciphers apart.
    EXPECT_FALSE(l1 == l2 && r1 == r2);
    BlowfishDecipher(&own, &l1, &r1);
    EXPECT_EQ(l1, 0x01234567u);
    EXPECT_EQ(r1, 0x89abcdefu);
}

}  // namespace
