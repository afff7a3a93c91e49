#include "resources/BlockCoding.h"

#include <gtest/gtest.h>

#include "ResourceTestUtil.h"

namespace {

using testutil::Bytes;

uint32_t BigEndianAt(const Bytes& b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i * 37 + 11);
    return b;
}

TEST(BlockCoding, RoundTripAndLayoutForEveryRemainder)
{
    const BlowfishContext ctx = testutil::TitleContext();
    // Plain length -> coded length: a full padding block even when L is a multiple of 8.
    const std::pair<size_t, size_t> cases[] = {
        {0, 17}, {1, 17}, {7, 17}, {8, 25}, {9, 25}, {16, 33}, {23, 33}, {1000, 1017},
    };
    for (auto [plainLen, codedLen] : cases) {
        SCOPED_TRACE(plainLen);
        Bytes plain = Pattern(plainLen);
        Bytes coded(codedLen + 5, 0xEE);
        ASSERT_EQ(EncodeBlock(plain.data(), plain.size(), coded.data(), coded.size(), &ctx, false),
                  static_cast<int>(codedLen));
        EXPECT_EQ(coded[codedLen], 0xEE);  // nothing past the block
        EXPECT_EQ(coded[codedLen - 1], 'n');
        EXPECT_EQ(BigEndianAt(coded, codedLen - 5), plainLen);

        // The checksum is the sum of the plain words, padding included.
        Bytes padded = plain;
        padded.resize((plainLen / 8) * 8 + 8, 'a');
        uint32_t sum = 0;
        for (size_t i = 0; i < padded.size(); i += 4)
            sum += BigEndianAt(padded, i);
        EXPECT_EQ(BigEndianAt(coded, codedLen - 9), sum);

        Bytes out(plainLen + 8, 0);
        EXPECT_EQ(DecodeBlock(coded.data(), codedLen, out.data(), plainLen, &ctx),
                  static_cast<int>(plainLen));
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
    }
}

// DecodeBlock deciphers several blocks at a time; the one-by-one decoder is the
// plain reference. Every length around the group of four blocks, source and
// output at every misalignment, well-formed and damaged: the same result and
// the same bytes, including the padding block and what lies past it.
TEST(BlockCoding, DecodeMatchesTheOneByOneReference)
{
    const BlowfishContext ctx = testutil::TitleContext();
    const size_t lengths[] = {0,  1,  7,  8,  9,  15, 16, 23, 24, 25,  31,
                              32, 33, 39, 40, 47, 56, 63, 64, 65, 100, 1001};
    for (size_t plainLen : lengths) {
        const Bytes coded = testutil::Encode(Pattern(plainLen), ctx);
        // Damage: none, in the first block, in the last (padding) block, in the checksum.
        for (int damage = 0; damage < 4; ++damage) {
            Bytes block = coded;
            const size_t at[] = {0, 0, coded.size() - 10, coded.size() - 9};
            if (damage > 0)
                block[at[damage]] ^= 0x40;
            for (size_t srcShift = 0; srcShift < 4; ++srcShift) {
                for (size_t dstShift = 0; dstShift < 8; dstShift += 3) {
                    SCOPED_TRACE(::testing::Message() << "plain " << plainLen << " damage " << damage
                                                      << " src+" << srcShift << " dst+" << dstShift);
                    Bytes src(srcShift, 0);
                    src.insert(src.end(), block.begin(), block.end());
                    Bytes fast(plainLen + 24, 0xEE);
                    Bytes plain = fast;
                    const int expected = DecodeBlockOneByOne(src.data() + srcShift, block.size(),
                                                             plain.data() + dstShift, plainLen, &ctx);
                    EXPECT_EQ(expected, damage == 0 ? static_cast<int>(plainLen) : kDecodeBadChecksum);
                    EXPECT_EQ(DecodeBlock(src.data() + srcShift, block.size(), fast.data() + dstShift,
                                          plainLen, &ctx),
                              expected);
                    EXPECT_EQ(fast, plain);
                    // In place, as the pack reads its entries.
                    Bytes inPlace = src;
                    EXPECT_EQ(DecodeBlock(inPlace.data() + srcShift, block.size(), inPlace.data() + srcShift,
                                          plainLen, &ctx),
                              expected);
                    EXPECT_TRUE(std::equal(inPlace.begin() + srcShift,
                                           inPlace.end() - kCodedBlockOverhead + 8,
                                           plain.begin() + dstShift));
                }
            }
        }
    }
}

TEST(BlockCoding, EncodeRefusesTooSmallCapacityWithoutWriting)
{
    const BlowfishContext ctx = testutil::TitleContext();
    Bytes plain = Pattern(16);
    Bytes coded(40, 0xEE);
    EXPECT_EQ(EncodeBlock(plain.data(), plain.size(), coded.data(), 32, &ctx, false), -1);
    EXPECT_EQ(coded, Bytes(40, 0xEE));
    EXPECT_EQ(EncodeBlock(plain.data(), plain.size(), coded.data(), 33, &ctx, true), 33);
    EXPECT_EQ(coded[32], 'a');
}

TEST(BlockCoding, DecodeResults)
{
    const BlowfishContext ctx = testutil::TitleContext();
    const Bytes coded = testutil::Encode(Pattern(10), ctx);
    ASSERT_EQ(coded.size(), 25u);
    Bytes out(64, 0xEE);

    // Stored length one above the capacity.
    EXPECT_EQ(DecodeBlock(coded.data(), coded.size(), out.data(), 9, &ctx), kDecodeTooLong);
    EXPECT_EQ(DecodeBlock(coded.data(), coded.size(), out.data(), 10, &ctx), 10);

    // Flag 'a' reports the whole capacity.
    Bytes whole = coded;
    whole.back() = 'a';
    EXPECT_EQ(DecodeBlock(whole.data(), whole.size(), out.data(), 50, &ctx), 50);

    // An unknown flag is refused before anything is written.
    Bytes bad = coded;
    bad.back() = 'x';
    std::fill(out.begin(), out.end(), 0xEE);
    EXPECT_EQ(DecodeBlock(bad.data(), bad.size(), out.data(), 50, &ctx), kDecodeBadFlag);
    EXPECT_EQ(out, Bytes(64, 0xEE));

    // A damaged checksum field.
    Bytes sum = coded;
    sum[coded.size() - 9] ^= 1;
    EXPECT_EQ(DecodeBlock(sum.data(), sum.size(), out.data(), 50, &ctx), kDecodeBadChecksum);
}

TEST(BlockCoding, EveryChangedEncipheredByteFailsTheChecksum)
{
    const BlowfishContext ctx = testutil::TitleContext();
    const Bytes coded = testutil::Encode(Pattern(40), ctx);
    Bytes out(64);
    for (size_t i = 0; i + 9 < coded.size(); ++i) {
        Bytes damaged = coded;
        damaged[i] ^= 0x10;
        EXPECT_EQ(DecodeBlock(damaged.data(), damaged.size(), out.data(), 64, &ctx), kDecodeBadChecksum)
            << "byte " << i;
    }
}

TEST(BlockCoding, MalformedLengthsAreRefusedWithoutWriting)
{
    const BlowfishContext ctx = testutil::TitleContext();
    const Bytes coded = testutil::Encode(Pattern(30), ctx);  // 41 bytes
    Bytes out(128, 0xEE);
    for (size_t len : {0, 1, 5, 16, 18, 24, 26, 40}) {
        // Keep the tail (length and flag) at the end so only the shape is wrong.
        Bytes cut(coded.end() - std::min(len, coded.size()), coded.end());
        cut.resize(len, 'n');
        EXPECT_EQ(DecodeBlock(cut.data(), cut.size(), out.data(), 128, &ctx), kDecodeBadLength) << len;
    }
    // A stored length that calls for more or fewer blocks than the block has.
    for (uint32_t stored : {22u, 39u, 40u, 1000u}) {
        Bytes wrong = coded;
        for (int i = 0; i < 4; ++i)
            wrong[wrong.size() - 5 + i] = static_cast<unsigned char>(stored >> (24 - 8 * i));
        EXPECT_EQ(DecodeBlock(wrong.data(), wrong.size(), out.data(), 2000, &ctx), kDecodeBadLength)
            << stored;
    }
    EXPECT_EQ(out, Bytes(128, 0xEE));
}

}  // namespace
