#ifndef RESOURCES_BLOCKCODING_H
#define RESOURCES_BLOCKCODING_H

#include <cstddef>

#include "resources/Blowfish.h"

// The coded block shared by data.dat (its directory and every entry) and the
// save files. For plain data of L bytes, F = L rounded down to a multiple of 8:
//   F bytes      the full 8-byte blocks, each enciphered (ECB, big-endian halves)
//   8 bytes      the remaining L - F bytes padded with 'a', enciphered; present even when L = F
//   4 bytes      checksum, big-endian, in the clear: sum of all plain big-endian words
//   4 bytes      L, big-endian, in the clear
//   1 byte       flag: 'n' (report L) or 'a' (report the whole output buffer)
// So a block is always F + 17 bytes long.

const int kCodedBlockOverhead = 17;  // bytes a coded block adds beyond F

// DecodeBlock results besides a length.
const int kDecodeTooLong = -1;      // stored length above the capacity
const int kDecodeBadChecksum = -2;  // checksum of the deciphered words differs
const int kDecodeBadFlag = -3;      // flag byte neither 'a' nor 'n'
const int kDecodeBadLength = -4;    // block shorter than 17 bytes, not 17 + 8k bytes,
                                    // or not the length its stored L calls for

// Codes len bytes of src into dst. Returns F + 17, or -1 when capacity is smaller
// than that (nothing is written then). The flag is 'a' when wholeBuffer is true,
// 'n' otherwise. No pointer is retained.
int EncodeBlock(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
                const BlowfishContext* ctx, bool wholeBuffer);

// Decodes the coded block src[0, len) into dst. Returns the plain length (flag 'n'),
// capacity (flag 'a') or one of the negative results above.
// capacity bounds the stored length; dst must have room for the deciphered
// blocks, which is the stored length rounded down to a multiple of 8 plus 8
// bytes (at most capacity + 8, and always less than len). Nothing outside
// src[0, len) is read and nothing is written to dst unless the block's length,
// flag and stored length are all acceptable. On a checksum mismatch dst holds
// the deciphered bytes. dst may be src itself (the block is then decoded in
// place: the fields after the last block are read before any block is
// written), but must not overlap it otherwise. No pointer is retained.
// Deciphers four blocks at a time.
int DecodeBlock(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
                const BlowfishContext* ctx);

// The same decoding, one block after the other: the plain reference that the
// tests and bench/blowfish_decode hold DecodeBlock against. Same contract, same
// results, same bytes.
int DecodeBlockOneByOne(const unsigned char* src, size_t len, unsigned char* dst, size_t capacity,
                        const BlowfishContext* ctx);

#endif
