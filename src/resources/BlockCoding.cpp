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

int DecodeBlock(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
                const BlowfishContext* ctx)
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
    uint32_t sum = 0;
    const unsigned char* in = src;
    unsigned char* out = dst;
    for (size_t b = 0; b < blocks; ++b, in += 8, out += 8) {
        uint32_t l = LoadBigEndian(in);
        uint32_t r = LoadBigEndian(in + 4);
        BlowfishDecipher(ctx, &l, &r);
        sum += l + r;
        StoreBigEndian(out, l);
        StoreBigEndian(out + 4, r);
    }
    if (sum != checksum)
        return kDecodeBadChecksum;
    if (flag == kFlagWhole)
        return static_cast<int>(capacity);
    return static_cast<int>(stored);
}
