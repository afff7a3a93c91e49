// The bilinear scaler's cost per output pixel at the full-screen sizes that
// filter: for the picture area of a 2560 x 1440 and a 3840 x 2160 desktop,
// each game row mixed across (the plain loop and the fast one), a copy of
// as many pixels, and a whole filtered picture (both passes). CPU time of
// the process, the best of a few rounds.
//
// Usage: bench_screen_scaler
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include "app/ScreenScaler.h"

namespace {

constexpr int kGameW = 800;
constexpr int kGameH = 600;
constexpr int kRounds = 7;

double CpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// The best of kRounds of `repeats` calls of work, in ns per output pixel
// when each call makes `pixels` of them.
template <typename Work> double BestNsPerPixel(Work work, int repeats, double pixels)
{
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const double t0 = CpuSeconds();
        for (int i = 0; i < repeats; ++i) {
            work();
        }
        best = std::min(best, (CpuSeconds() - t0) / repeats);
    }
    return best * 1e9 / pixels;
}

uint32_t* Row(SDL_Surface* s, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

}  // namespace

int main()
{
    SDL_Surface* game = SDL_CreateRGBSurfaceWithFormat(0, kGameW, kGameH, 32, SDL_PIXELFORMAT_RGB888);
    std::mt19937 rng(1);
    for (int y = 0; y < kGameH; ++y) {
        for (int x = 0; x < kGameW; ++x) {
            Row(game, y)[x] = rng() & 0x00FFFFFFu;
        }
    }
    uint32_t sink = 0;
    std::printf("screen_scaler: ns per output pixel, best of %d rounds\n", kRounds);
    std::printf("  output       area        across plain  across fast   copy   whole picture\n");
    for (const SDL_Rect size : {SDL_Rect{0, 0, 2560, 1440}, SDL_Rect{0, 0, 3840, 2160}}) {
        ScreenScaler scaler;
        scaler.Configure(kGameW, kGameH, size.w, size.h);
        const SDL_Rect area = scaler.PictureArea();
        std::vector<ScreenScaler::Tap> columns;
        ScreenScaler::BuildTaps(columns, area.w, kGameW);
        std::vector<uint16_t> shares;
        ScreenScaler::BuildShares(columns, shares);
        // The last columns sample the last game pixel; the fast mix must not
        // read past it, as the scaler hands those to the plain loop.
        int paired = 0;
        while (paired < area.w && columns[static_cast<size_t>(paired)].from + 1 < kGameW) {
            ++paired;
        }
        std::vector<uint32_t> mixed(static_cast<size_t>(area.w));
        const double rowPixels = static_cast<double>(area.w) * kGameH;
        // Every game row mixed across once, as a whole picture needs.
        const double plain = BestNsPerPixel(
            [&] {
                for (int y = 0; y < kGameH; ++y) {
                    ScreenScaler::MixAcrossPlain(Row(game, y), columns.data(), area.w, mixed.data());
                    sink += mixed[static_cast<size_t>(y % area.w)];
                }
            },
            20, rowPixels);
        const double fast = BestNsPerPixel(
            [&] {
                for (int y = 0; y < kGameH; ++y) {
                    ScreenScaler::MixAcrossFast(Row(game, y), columns.data(), shares.data(), paired,
                                                mixed.data());
                    ScreenScaler::MixAcrossPlain(Row(game, y), columns.data() + paired, area.w - paired,
                                                 mixed.data() + paired);
                    sink += mixed[static_cast<size_t>(y % area.w)];
                }
            },
            20, rowPixels);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGB888);
        // A copy of as many output pixels, row by row, for comparison.
        const double copy = BestNsPerPixel(
            [&] {
                for (int y = 0; y < area.h; ++y) {
                    std::memcpy(Row(out, area.y + y) + area.x, Row(out, area.y + (y + 1) % area.h) + area.x,
                                static_cast<size_t>(area.w) * sizeof(uint32_t));
                }
            },
            20, static_cast<double>(area.w) * area.h);
        const double whole = BestNsPerPixel(
            [&] {
                scaler.Scale(game, out, SDL_Rect{0, 0, kGameW, kGameH});
            },
            10, static_cast<double>(area.w) * area.h);
        sink += Row(out, size.h / 2)[size.w / 2];
        std::printf("  %4dx%-4d   %4dx%-4d   %10.3f  %11.3f  %6.3f  %12.3f\n", size.w, size.h, area.w, area.h,
                    plain, fast, copy, whole);
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(game);
    // Keeps the work from being optimised away.
    std::printf("  (checksum %08x)\n", static_cast<unsigned>(sink));
    return 0;
}
