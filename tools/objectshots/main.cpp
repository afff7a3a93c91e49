// Renders the game objects with the generated art and writes PNG screenshots,
// so that their look can be checked by eye:
//   arc_6.png, arc_50.png, arc_100.png   the rainbow arc at 6, 50 and 100 %
//   halo_states.png                      a drop with its halo in each of the ten states
//   sparks.png                           spark bursts, forward and backward
//   tip_placement_<n>.png                a tip bubble of each placement the tip table uses
//   tips_sheet.png                       the bubble of every tip with a text, left-aligned as shown
// Usage (from build/game): objectshots [output folder, default ../shots/objects]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ShotPng.h"
#include "TestKit.h"

#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/BallPool.h"
#include "game/objects/DropHalo.h"
#include "game/objects/GameRain.h"
#include "game/objects/ObjectSettings.h"
#include "game/objects/RingOffsetTable.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"

namespace {

constexpr int kLandscape = 8;   // b1.jpg
constexpr int kDropNone = 174;  // resting drop picture, + colour

std::string gOut;

bool WritePng(SDL_Surface* s, const std::string& name)
{
    return WriteSurfacePng(s, gOut + "/" + name);
}

// A root window with the landscape baked into its background.
std::unique_ptr<LEngine> NewScene(SDL_Surface* screen)
{
    std::unique_ptr<LEngine> w(new LEngine(screen, 0, 0, 800, 600, false));
    w->StampClip(ClipLib::CreateClip(kLandscape, false));
    return w;
}

void Shoot(LEngine& w, SDL_Surface* screen, const std::string& name)
{
    w.FullRedraw();
    WritePng(screen, name);
}

// A resting drop for the halo shots.
class ShotDrop : public HaloDrop {
public:
    ShotDrop(LEngine& w, int colour, int column, int row)
        : colour_(colour), row_(row), x_(60 + 45.0 * column), y_(210 + 35.0 * row)
    {
        clip_ = w.AdoptClip(ClipLib::CreateClip(kDropNone + colour, false));
        clip_->SetPos(x_, y_);
        clip_->SetDepth(-10);
    }
    int HaloColour() const override { return colour_; }
    int HaloRow() const override { return row_; }
    void HaloTopLeft(double& x, double& y) const override
    {
        x = x_;
        y = y_;
    }
    double X() const { return x_; }
    double Y() const { return y_; }

private:
    int colour_;
    int row_;
    double x_;
    double y_;
    LClip* clip_;  // adopted by the window
};

void ArcShots(SDL_Surface* screen)
{
    for (int p : {6, 50, 100}) {
        std::unique_ptr<LEngine> w = NewScene(screen);
        GameRain rain(w.get());
        rain.Reset();
        rain.Reveal(p);
        int ex = 0, ey = 0;
        rain.EndPoint(p, ex, ey);
        std::printf("arc %d%%: soft edge %d..%d, end point (%d, %d)\n", p, rain.FadeStart(),
                    rain.VisibleStart(), ex, ey);
        Shoot(*w, screen, "arc_" + std::to_string(p) + ".png");
    }
}

void HaloShots(SDL_Surface* screen, SparkPool& sparks)
{
    std::unique_ptr<LEngine> w = NewScene(screen);
    sparks.Create(w.get(), 200);
    GameRain rain(w.get());
    rain.Reset();
    rain.Reveal(60);

    BallPool balls(w.get(), BallPool::kBalls);
    std::vector<std::unique_ptr<ShotDrop>> drops;
    std::vector<std::unique_ptr<DropHalo>> halos;
    for (int s = 0; s < 10; ++s) {
        drops.emplace_back(new ShotDrop(*w, s % 7, s, 2 + (s % 2) * 3));
        halos.emplace_back(new DropHalo(w.get(), &balls, &sparks));
        if (s != DropHalo::kInactive)
            halos[s]->Start(drops[s]->X(), drops[s]->Y(), drops[s].get(), drops[s]->HaloRow());
    }
    halos[2]->Settle();
    halos[3]->HoverBad(8);
    halos[4]->HoverOk(8);
    halos[5]->Spin();
    halos[6]->TreeSparkle();
    halos[7]->Chain();
    BandQuad q{};
    rain.BandCorners(300, q);
    halos[8]->ToRainbow(q);
    halos[9]->Flight();
    // Half a second of play: balls spring to their rings, the rainbow balls
    // are on their way.
    for (int t = 0; t < 25; ++t) {
        w->Tick(20, 20);
        for (int s = 0; s < 10; ++s)
            halos[s]->Tick(20, drops[s]->X(), drops[s]->Y(), t % 8);
        sparks.Tick();
    }
    for (int s = 0; s < 10; ++s)
        std::printf("halo %d: state %d, %d balls\n", s, halos[s]->State(), halos[s]->BallCount());
    Shoot(*w, screen, "halo_states.png");
    halos.clear();
    sparks.Clear();
}

void SparkShots(SDL_Surface* screen, SparkPool& sparks)
{
    std::unique_ptr<LEngine> w = NewScene(screen);
    sparks.Create(w.get(), 200);
    for (int i = 0; i < 7; ++i) {
        sparks.Burst(2 * i, 100 + 60 * i, 300, false, false, 9);
        sparks.Burst(2 * i + 1, 100 + 60 * i, 420, false, true, 9);
    }
    for (int t = 0; t < 15; ++t) {
        w->Tick(20, 20);
        sparks.Tick();
    }
    std::printf("sparks on screen: %d\n", sparks.ActiveCount());
    Shoot(*w, screen, "sparks.png");
    sparks.Clear();
}

void TipShots(SDL_Surface* screen)
{
    struct Shot {
        int placement;
        int id;
        int x;
        int y;
    };
    const Shot shots[] = {
        {0, 11, 300, 400},  // at a covered drop in the lower field
        {1, 9, 544, 552},   // beside the drop count
        {2, 8, 230, 60},    // at the cloud
        {3, 3, 560, 330},   // at the rainbow point
        {6, 16, kNoPosition, kNoPosition},
    };
    for (const Shot& s : shots) {
        std::unique_ptr<LEngine> w = NewScene(screen);
        Tips tips(w.get());
        tips.NewLevel(0);
        tips.Show(s.id, s.x, s.y, nullptr, true);
        w->Tick(20, 20);
        Shoot(*w, screen, "tip_placement_" + std::to_string(s.placement) + ".png");
    }
}

// Every tip that has a text, each in the bubble the game draws for it, side
// by side on one sheet with its id written above it.
void TipsSheet(SDL_Surface* screen)
{
    const int columns = 3, cellW = 300, cellH = 150;
    std::vector<int> ids;
    for (int id = 0; id < Tips::kTipCount; ++id) {
        Tips probe(nullptr);
        if (probe.Tip(id) != nullptr && probe.Tip(id)->text != nullptr) {
            ids.push_back(id);
        }
    }
    const int rows = (static_cast<int>(ids.size()) + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, columns * cellW, rows * cellH, 32, 0x00FF0000,
                                              0x0000FF00, 0x000000FF, 0);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 150, 190, 225));
    BitmapFont label(kClipTipsFont, kFontCharsetAscii);
    for (size_t i = 0; i < ids.size(); ++i) {
        std::unique_ptr<LEngine> w = NewScene(screen);
        Tips tips(w.get());
        tips.NewLevel(0);
        tips.Show(ids[i], kNoPosition, kNoPosition, nullptr, true);
        const int x = static_cast<int>(i % columns) * cellW + 10;
        const int y = static_cast<int>(i / columns) * cellH + 6;
        label.DrawText(sheet, x, y, ("tip " + std::to_string(ids[i])).c_str(), -2);
        if (tips.Displays().empty() || tips.Displays()[0].bubble == nullptr) {
            std::printf("tip %d: no bubble\n", ids[i]);
            continue;
        }
        const LClip& bubble = *tips.Displays()[0].bubble;
        SDL_Rect src = bubble.FrameRect();
        SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y + 24), 0, 0};
        SDL_BlitSurface(bubble.Surface(), &src, sheet, &dst);
    }
    WritePng(sheet, "tips_sheet.png");
    SDL_FreeSurface(sheet);
}

}  // namespace

int main(int argc, char** argv)
{
    gOut = argc > 1 ? argv[1] : "../shots/objects";
    MakeDir("../shots");
    MakeDir(gOut.c_str());
    SDL_Surface* screen = testkit::OpenScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 1;
    }
    if (!testkit::LoadWholeClipTable()) {
        std::fprintf(stderr, "Error loading the clip table.\n");
        return 1;
    }
    SeedRandom(20261215);
    FillRingOffsetTable();

    SparkPool sparks;
    ArcShots(screen);
    HaloShots(screen, sparks);
    SparkShots(screen, sparks);
    TipShots(screen);
    TipsSheet(screen);

    ClipLib::Shutdown();
    SDL_Quit();
    return 0;
}
