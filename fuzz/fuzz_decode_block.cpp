// DecodeBlock on arbitrary bytes, and EncodeBlock/DecodeBlock round trips;
// every decode is held against the one-by-one reference decoder (same result,
// same bytes written).
// Input: byte 0 selects the mode, bytes 1-2 the capacity, the rest is data.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 3)
        return 0;
    const int mode = input[0] % 3;
    const size_t capacity = input[1] | (size_t(input[2]) << 8);
    const uint8_t* data = input + 3;
    const size_t len = size - 3;
    const BlowfishContext& ctx = fuzz::TitleContext();

    if (mode == 0) {
        // Raw bytes: the output buffer is exactly as large as the contract
        // asks (capacity rounded down to 8, plus 8), so any write past it is
        // caught by AddressSanitizer.
        fuzz::Bytes out((capacity & ~size_t(7)) + 8);
        fuzz::Bytes reference(out.size());
        int result = DecodeBlock(data, len, out.data(), capacity, &ctx);
        fuzz::Check(result <= static_cast<int>(capacity), "result above capacity");
        fuzz::Check(result >= kDecodeBadLength, "unknown negative result");
        fuzz::Check(DecodeBlockOneByOne(data, len, reference.data(), capacity, &ctx) == result,
                    "result differs from the reference");
        fuzz::Check(out == reference, "bytes differ from the reference");
        return 0;
    }

    // A well-formed block, optionally with one byte changed.
    const bool whole = mode == 2;
    fuzz::Bytes coded = fuzz::Encode(data, len, whole);
    bool damaged = false;
    if (len > 0 && (input[1] & 1)) {
        coded[input[2] % coded.size()] ^= static_cast<unsigned char>(data[0] | 1);
        damaged = true;
    }
    fuzz::Bytes out(len + 8);
    fuzz::Bytes reference(len + 8);
    int result = DecodeBlock(coded.data(), coded.size(), out.data(), len, &ctx);
    fuzz::Check(DecodeBlockOneByOne(coded.data(), coded.size(), reference.data(), len, &ctx) == result,
                "result differs from the reference");
    fuzz::Check(out == reference, "bytes differ from the reference");
    if (!damaged) {
        fuzz::Check(result == static_cast<int>(len), "round trip length");
        fuzz::Check(len == 0 || std::memcmp(out.data(), data, len) == 0, "round trip bytes");
    }
    return 0;
}
