/*
 * Builds a keyed cipher context by XORing the key into the start P words, then letting that
 * half-built cipher overwrite its own tables.
 */
#include "resources/Blowfish.h"

#include <cstring>

void BlowfishInitWithTable(BlowfishContext* ctx, const uint32_t initialP[18], const unsigned char* key,
                           size_t keyLen)
{
    std::memcpy(ctx->S, kBlowfishInitialS, sizeof(ctx->S));
    size_t k = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t word = 0;
        if (keyLen > 0) {
            for (int b = 0; b < 4; ++b) {
                word = (word << 8) | key[k];
                // A 3-byte key gives word 0 bytes 0, 1, 2, 0, and word 1 starts at byte 1.
                k = (k + 1 == keyLen) ? 0 : k + 1;
            }
        }
        ctx->P[i] = initialP[i] ^ word;
    }

    // Refill P and then the S-boxes by enciphering the zero block again and again.
    uint32_t l = 0;
    uint32_t r = 0;
    for (int i = 0; i < 18; i += 2) {
        // Each call enciphers the previous output with the entries replaced so far, so the fill
        // order determines the result.
        BlowfishEncipher(ctx, &l, &r);
        ctx->P[i] = l;
        ctx->P[i + 1] = r;
    }
    // Continues from the last P pair: 4 * 128 = 512 more calls.
    for (int box = 0; box < 4; ++box) {
        for (int i = 0; i < 256; i += 2) {
            BlowfishEncipher(ctx, &l, &r);
            ctx->S[box][i] = l;
            ctx->S[box][i + 1] = r;
        }
    }
}

void BlowfishInit(BlowfishContext* ctx, const unsigned char* key, size_t keyLen)
{
    BlowfishInitWithTable(ctx, kBlowfishInitialP, key, keyLen);
}
