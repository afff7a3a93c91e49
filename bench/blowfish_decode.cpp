// Decoding speed of our block coder next to OpenSSL's Blowfish ECB on the
// same 64 MiB, in the same run, with our one-block-at-a-time reference decoder
// alongside. Every round times the three one after the other, so a busy
// machine slows them alike; the medians are compared.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "resources/BlockCoding.h"
#include "resources/Blowfish.h"
#include "platform/BuildSettings.h"

namespace {

const size_t kPlainBytes = 64u << 20;  // 64 MiB
const int kRounds = 9;
const double kTarget = 2.0;  // DecodeBlock at least twice OpenSSL's speed

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    const unsigned char* key = reinterpret_cast<const unsigned char*>(kGameTitle);
    const size_t keyLen = std::strlen(kGameTitle);
    BlowfishContext ctx;
    BlowfishInit(&ctx, key, keyLen);

    std::vector<unsigned char> plain(kPlainBytes);
    std::mt19937 rng(12345);
    for (size_t i = 0; i < plain.size(); i += 4) {
        uint32_t r = rng();
        std::memcpy(&plain[i], &r, 4);
    }
    std::vector<unsigned char> coded(kPlainBytes + kCodedBlockOverhead);
    const int codedLen = EncodeBlock(plain.data(), plain.size(), coded.data(), coded.size(), &ctx, false);
    std::vector<unsigned char> ours(kPlainBytes + 8);
    std::vector<unsigned char> reference(kPlainBytes + 8);
    std::vector<unsigned char> theirs(kPlainBytes + 8);

    BF_KEY bf;
    BF_set_key(&bf, static_cast<int>(keyLen), key);

    // The same rounds with OpenSSL's key schedule must give OpenSSL's output
    // (our tables differ only in the P-array start, so compare on its schedule).
    BlowfishContext same;
    static_assert(sizeof(bf.P) == sizeof(same.P) && sizeof(bf.S) == sizeof(same.S), "BF_KEY layout");
    std::memcpy(same.P, bf.P, sizeof(same.P));
    std::memcpy(same.S, bf.S, sizeof(same.S));
    const size_t checkBytes = 1u << 20;
    std::vector<unsigned char> checkCoded(checkBytes + kCodedBlockOverhead);
    EncodeBlock(plain.data(), checkBytes, checkCoded.data(), checkCoded.size(), &same, false);
    std::vector<unsigned char> viaOpenSsl(checkBytes);
    for (size_t i = 0; i < checkBytes; i += 8)
        BF_ecb_encrypt(checkCoded.data() + i, viaOpenSsl.data() + i, &bf, BF_DECRYPT);
    const bool sameOutput = std::memcmp(viaOpenSsl.data(), plain.data(), checkBytes) == 0;

    std::vector<double> oursTimes, theirTimes, referenceTimes;
    int result = 0;
    int referenceResult = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        result = DecodeBlock(coded.data(), static_cast<size_t>(codedLen), ours.data(), kPlainBytes, &ctx);
        auto t1 = std::chrono::steady_clock::now();
        // OpenSSL deciphers the same blocks (all full blocks plus the padding block).
        const size_t blocks = kPlainBytes / 8 + 1;
        for (size_t b = 0; b < blocks; ++b)
            BF_ecb_encrypt(coded.data() + 8 * b, theirs.data() + 8 * b, &bf, BF_DECRYPT);
        auto t2 = std::chrono::steady_clock::now();
        referenceResult = DecodeBlockOneByOne(coded.data(), static_cast<size_t>(codedLen), reference.data(),
                                              kPlainBytes, &ctx);
        auto t3 = std::chrono::steady_clock::now();
        oursTimes.push_back(Seconds(t0, t1));
        theirTimes.push_back(Seconds(t1, t2));
        referenceTimes.push_back(Seconds(t2, t3));
    }
    const bool decoded = result == static_cast<int>(kPlainBytes) &&
                         std::memcmp(ours.data(), plain.data(), kPlainBytes) == 0;
    // Every byte the decoders wrote, the padding block included.
    const bool sameAsReference = referenceResult == result &&
                                 std::memcmp(ours.data(), reference.data(), ours.size()) == 0;

    const double mb = static_cast<double>(kPlainBytes) / 1e6;
    const double oursRate = mb / Median(oursTimes);
    const double theirRate = mb / Median(theirTimes);
    const double referenceRate = mb / Median(referenceTimes);
    const double ratio = oursRate / theirRate;
    std::printf("blowfish_decode: %zu MiB, %d rounds (medians)\n", kPlainBytes >> 20, kRounds);
    std::printf("  DecodeBlock:            %8.1f MB/s (decoded correctly: %s)\n", oursRate,
                decoded ? "yes" : "NO");
    std::printf("  DecodeBlockOneByOne:    %8.1f MB/s (same result and bytes as DecodeBlock: %s)\n",
                referenceRate, sameAsReference ? "yes" : "NO");
    std::printf("  OpenSSL BF_ecb_encrypt: %8.1f MB/s (same rounds, same output: %s)\n", theirRate,
                sameOutput ? "yes" : "NO");
    std::printf("  ratio DecodeBlock / OpenSSL: %.2f (target at least %.2f: %s)\n", ratio, kTarget,
                ratio >= kTarget ? "met" : "NOT met");
    std::printf("  ratio DecodeBlockOneByOne / OpenSSL: %.2f\n", referenceRate / theirRate);
    return decoded && sameOutput && sameAsReference ? 0 : 1;
}
