#include "resources/BlockCoding.h"

#include <cstdint>
#include <cstring>

namespace {

const unsigned char kFlagLength = 'n';
const unsigned char kFlagWhole = 'a';
const unsigned char kPadByte = 'a';

inline uint32_t LoadBigEndian(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    return v;
}

inline void StoreBigEndian(unsigned char* p, uint32_t v)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    std::memcpy(p, &v, 4);
}

}  // namespace

int EncodeBlock(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
                const BlowfishContext* ctx, bool wholeBuffer)
{
    // The stored length is a 32-bit field and the result an int.
    if (len > static_cast<size_t>(INT32_MAX) - 32)
        return -1;
    const size_t full = len & ~static_cast<size_t>(7);
    const size_t total = full + kCodedBlockOverhead;
    if (capacity < total)
        return -1;

    uint32_t sum = 0;
    for (size_t i = 0; i < full; i += 8) {
        uint32_t l = LoadBigEndian(src + i);
        uint32_t r = LoadBigEndian(src + i + 4);
        sum += l + r;
        BlowfishEncipher(ctx, &l, &r);
        StoreBigEndian(dst + i, l);
        StoreBigEndian(dst + i + 4, r);
    }

    unsigned char last[8];
    std::memset(last, kPadByte, sizeof(last));
    if (len > full)
        std::memcpy(last, src + full, len - full);
    uint32_t l = LoadBigEndian(last);
    uint32_t r = LoadBigEndian(last + 4);
    sum += l + r;
    BlowfishEncipher(ctx, &l, &r);
    StoreBigEndian(dst + full, l);
    StoreBigEndian(dst + full + 4, r);

    StoreBigEndian(dst + full + 8, sum);
    StoreBigEndian(dst + full + 12, static_cast<uint32_t>(len));
    dst[full + 16] = wholeBuffer ? kFlagWhole : kFlagLength;
    return static_cast<int>(total);
}

namespace {

// Deciphers blocks 8-byte blocks from in to out, one at a time; returns the
// sum of the plain words.
uint32_t DecipherOneByOne(const unsigned char* in, unsigned char* out, size_t blocks,
                          const BlowfishContext* ctx)
{
    uint32_t sum = 0;
    for (size_t b = 0; b < blocks; ++b, in += 8, out += 8) {
        uint32_t l = LoadBigEndian(in);
        uint32_t r = LoadBigEndian(in + 4);
        BlowfishDecipher(ctx, &l, &r);
        sum += l + r;
        StoreBigEndian(out, l);
        StoreBigEndian(out + 4, r);
    }
    return sum;
}

// The same, four blocks at a time (each block is enciphered on its own, so
// they do not depend on each other); the last blocks of an uneven count go
// one at a time.
uint32_t DecipherInterleaved(const unsigned char* in, unsigned char* out, size_t blocks,
                             const BlowfishContext* ctx)
{
    uint32_t sum = 0;
    size_t b = 0;
    for (; b + 4 <= blocks; b += 4, in += 32, out += 32) {
        uint32_t l[4];
        uint32_t r[4];
        for (int k = 0; k < 4; ++k) {
            l[k] = LoadBigEndian(in + 8 * k);
            r[k] = LoadBigEndian(in + 8 * k + 4);
        }
        BlowfishDecipher4(ctx, l, r);
        for (int k = 0; k < 4; ++k) {
            sum += l[k] + r[k];
            StoreBigEndian(out + 8 * k, l[k]);
            StoreBigEndian(out + 8 * k + 4, r[k]);
        }
    }
    return sum + DecipherOneByOne(in, out, blocks - b, ctx);
}

// Everything DecodeBlock does around the deciphering, which interleaved picks.
int Decode(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
           const BlowfishContext* ctx, bool interleaved)
{
    // The shape first: everything below reads at fixed offsets from the end.
    if (len < static_cast<size_t>(kCodedBlockOverhead) || (len - kCodedBlockOverhead) % 8 != 0 ||
        len > static_cast<size_t>(INT32_MAX))
        return kDecodeBadLength;
    // Results are ints; no buffer of ours comes near 2 GiB.
    if (capacity > static_cast<size_t>(INT32_MAX))
        capacity = static_cast<size_t>(INT32_MAX);

    const unsigned char flag = src[len - 1];
    if (flag != kFlagLength && flag != kFlagWhole)
        return kDecodeBadFlag;

    const uint32_t stored = LoadBigEndian(src + len - 5);
    if (stored > capacity)
        return kDecodeTooLong;

    // A block made by EncodeBlock is exactly as long as its stored length says.
    // Anything else would make us decipher more blocks than the caller sized
    // dst for (see the contract in the header).
    const size_t blocks = (len - kCodedBlockOverhead) / 8 + 1;
    if (blocks != static_cast<size_t>(stored / 8) + 1)
        return kDecodeBadLength;

    const uint32_t checksum = LoadBigEndian(src + len - 9);
    const uint32_t sum = interleaved ? DecipherInterleaved(src, dst, blocks, ctx)
                                     : DecipherOneByOne(src, dst, blocks, ctx);
    if (sum != checksum)
        return kDecodeBadChecksum;
    if (flag == kFlagWhole)
        return static_cast<int>(capacity);
    return static_cast<int>(stored);
}

}  // namespace

int DecodeBlock(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
                const BlowfishContext* ctx)
{
    return Decode(src, len, dst, capacity, ctx, true);
}

int DecodeBlockOneByOne(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
                        const BlowfishContext* ctx)
{
    return Decode(src, len, dst, capacity, ctx, false);
}
