#include "resources/Blowfish.h"

// Start values of the cipher's P-array: our own, not the published digits of pi.
// They are the first 18 32-bit words of the fractional part of e (2.b7e15162...
// in hexadecimal), computed once and pasted here. Changing a single bit makes
// every existing data.dat and save file unreadable, so this table never changes.
const uint32_t kBlowfishInitialP[18] = {
    0xb7e15162, 0x8aed2a6a, 0xbf715880, 0x9cf4f3c7, 0x62e7160f, 0x38b4da56,
    0xa784d904, 0x5190cfef, 0x324e7738, 0x926cfbe5, 0xf4bf8d8d, 0x8c31d763,
    0xda06c80a, 0xbb1185eb, 0x4f7c7b57, 0x57f59584, 0x90cfd47d, 0x7c19bb42,
};
