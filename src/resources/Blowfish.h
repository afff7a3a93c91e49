#ifndef RESOURCES_BLOWFISH_H
#define RESOURCES_BLOWFISH_H

#include <cstddef>
#include <cstdint>

// Blowfish: 16 rounds, the published S-boxes and key expansion, but a P-array
// that starts from our own 18 words (BlowfishTable.cpp) instead of the digits
// of pi. The pack builder and the game share that table, so data.dat and the
// save files are only readable by this program's own coder.

struct BlowfishContext {
    uint32_t P[18];      // round keys
    uint32_t S[4][256];  // key-dependent S-boxes
};

// Our own start values of the P-array; one table, shared by the game and packtool.
extern const uint32_t kBlowfishInitialP[18];
// The published start values of the four S-boxes.
extern const uint32_t kBlowfishInitialS[4][256];

// Keys ctx with keyLen bytes of key, starting from kBlowfishInitialP.
// Key bytes are taken cyclically, four per P word, most significant byte first.
// An empty key leaves the start values unmixed. The key is not retained.
void BlowfishInit(BlowfishContext* ctx, const unsigned char* key, size_t keyLen);

// The same key schedule starting from any P-array (used to check the cipher
// against the published test vectors).
void BlowfishInitWithTable(BlowfishContext* ctx, const uint32_t initialP[18], const unsigned char* key,
                           size_t keyLen);

// The round function.
inline uint32_t BlowfishF(const BlowfishContext* ctx, uint32_t x)
{
    return ((ctx->S[0][x >> 24] + ctx->S[1][(x >> 16) & 0xff]) ^ ctx->S[2][(x >> 8) & 0xff]) +
           ctx->S[3][x & 0xff];
}

// Enciphers one 64-bit block given as its left and right halves.
inline void BlowfishEncipher(const BlowfishContext* ctx, uint32_t* left, uint32_t* right)
{
    uint32_t l = *left;
    uint32_t r = *right;
    const uint32_t* p = ctx->P;
    l ^= p[0];
    // Two rounds per step, so the halves never need swapping.
    for (int i = 1; i <= 15; i += 2) {
        r ^= BlowfishF(ctx, l) ^ p[i];
        l ^= BlowfishF(ctx, r) ^ p[i + 1];
    }
    r ^= p[17];
    *left = r;
    *right = l;
}

// Deciphers one 64-bit block given as its left and right halves.
inline void BlowfishDecipher(const BlowfishContext* ctx, uint32_t* left, uint32_t* right)
{
    uint32_t l = *left;
    uint32_t r = *right;
    const uint32_t* p = ctx->P;
    l ^= p[17];
    for (int i = 16; i >= 2; i -= 2) {
        r ^= BlowfishF(ctx, l) ^ p[i];
        l ^= BlowfishF(ctx, r) ^ p[i - 1];
    }
    r ^= p[0];
    *left = r;
    *right = l;
}

// Deciphers four independent blocks side by side (left[k], right[k] are the
// halves of block k); the same result as BlowfishDecipher on each. One block
// alone is a chain of table look-ups that each wait for the one before; four
// chains in one round give the processor look-ups to overlap.
inline void BlowfishDecipher4(const BlowfishContext* ctx, uint32_t left[4], uint32_t right[4])
{
    const uint32_t* p = ctx->P;
    uint32_t l0 = left[0] ^ p[17];
    uint32_t l1 = left[1] ^ p[17];
    uint32_t l2 = left[2] ^ p[17];
    uint32_t l3 = left[3] ^ p[17];
    uint32_t r0 = right[0];
    uint32_t r1 = right[1];
    uint32_t r2 = right[2];
    uint32_t r3 = right[3];
    for (int i = 16; i >= 2; i -= 2) {
        r0 ^= BlowfishF(ctx, l0) ^ p[i];
        r1 ^= BlowfishF(ctx, l1) ^ p[i];
        r2 ^= BlowfishF(ctx, l2) ^ p[i];
        r3 ^= BlowfishF(ctx, l3) ^ p[i];
        l0 ^= BlowfishF(ctx, r0) ^ p[i - 1];
        l1 ^= BlowfishF(ctx, r1) ^ p[i - 1];
        l2 ^= BlowfishF(ctx, r2) ^ p[i - 1];
        l3 ^= BlowfishF(ctx, r3) ^ p[i - 1];
    }
    left[0] = r0 ^ p[0];
    left[1] = r1 ^ p[0];
    left[2] = r2 ^ p[0];
    left[3] = r3 ^ p[0];
    right[0] = l0;
    right[1] = l1;
    right[2] = l2;
    right[3] = l3;
}

#endif
