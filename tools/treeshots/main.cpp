// Writes, under ../shots/tree (or the folder given):
//   sky_00.png, sky_50.png, sky_90.png, sky_100.png  the background at those percents
//   sky_whiten.png          a lost level's whitened mist
//   tree_run.png            drops on slots 2-4, markers 1 and 5 pulsing
//   tree_full.png           all seven drops on the tree
//   tree_collect.png        the seven drops on their way to the rainbow point
//   tree_return.png         the markers flying back to their slots

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ShotPng.h"
#include "TestKit.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/RunningGame.h"
#include "game/objects/BallPool.h"
#include "game/objects/GameRain.h"
#include "game/objects/GameTarget.h"
#include "game/objects/RingOffsetTable.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"
#include "platform/Random.h"

namespace {

// Joined to each picture name with a slash in between, so the folder is given without a trailing
// one. main replaces it before the first picture is written.
std::string gOut = "../shots/tree";

bool WritePng(SDL_Surface* s, const std::string& name)
{
    return WriteSurfacePng(s, gOut + "/" + name);
}

// Gives the drops and the tree the tips, balls and sparks a running game must provide, with no
// level behind them. The tips and balls are its own, but the spark pool is borrowed and must
// outlive it.
class ShotGame final : public RunningGame {
public:
    ShotGame(LEngine* w, SparkPool* sparks) : tips_(w), balls_(w, BallPool::kBalls), sparks_(sparks) {}
    Tips* GetTips() override { return &tips_; }
    bool IsDemo() const override { return false; }
    BallPool* HaloBalls() override { return &balls_; }
    SparkPool* HaloSparks() override { return sparks_; }

private:
    Tips tips_;
    BallPool balls_;
    SparkPool* sparks_;
};

// Holds borrowed pointers only and frees nothing. main fills it by position, so a change in field
// order must be made there too.
struct Scene {
    LEngine* w;
    GameBackground* sky;
    GameTarget* tree;
    SparkPool* sparks;
    ShotGame* game;

    // Advances simulated time without drawing or sleeping, so long waits cost only computation.
    // The time is rounded up to whole 20 ms steps: 1500 gives 75 steps, 10 gives one, 0 gives
    // none. SparkPool::Tick takes no elapsed time, so the step length also sets how many calls it
    // gets, 50 per simulated second.
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 20) {
            w->OnTimer(20, 20);
            sky->Rain()->Step(20);
            tree->Tick(20);
            sparks->Tick();
            game->GetTips()->Tick(20);
        }
    }
    void Shoot(SDL_Surface* screen, const char* name)
    {
        w->FullRedraw();
        WritePng(screen, name);
    }
    // Accept can move the drop out of d. One it refuses stays alive through the 1500 ms run and is
    // destroyed on return.
    void Give(int colour)
    {
        auto d = std::make_unique<GameDrop>(w, true, game);
        d->Place(100, 250, colour, false);
        tree->Accept(d);  // a refused drop goes with d
        Run(1500);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        gOut = argv[1];
    }
    // Results are ignored, so folders that already exist do no harm. Only the last level of a
    // given path is created; its parents must be there.
    mkdir("../shots", 0755);
    mkdir(gOut.c_str(), 0755);
    SDL_Surface* screen = testkit::OpenScreen();
    if (screen == nullptr || !testkit::LoadWholeClipTable())
        return 1;
    // A fixed seed, set before any scene object exists, keeps the random sequence the same from
    // run to run.
    SeedRandom(7);
    FillRingOffsetTable();

    LEngine* w = new LEngine(screen, 0, 0, 800, 600, false);
    for (int id = kClipFrameFirst; id <= kClipFrameLast; ++id) {
        w->AdoptClip(ClipLib::CreateClip(id, false));
    }
    SparkPool sparks;
    sparks.Create(w, 200);
    ShotGame game(w, &sparks);
    GameBackground sky;
    sky.Init(w, true);
    sky.SetLevel(0);
    GameTarget tree(w, true, &game);
    tree.ResetAll();
    Scene s{w, &sky, &tree, &sparks, &game};

    s.Run(2000);
    s.Shoot(screen, "sky_00.png");
    const int percents[] = {50, 90, 100};
    const char* names[] = {"sky_50.png", "sky_90.png", "sky_100.png"};
    // From 50 to 90 is 40 points, or 4000 ms at the rate below, so the arc has settled well before
    // each shot.
    for (int i = 0; i < 3; ++i) {
        sky.SetPercent(percents[i]);
        s.Run(10000);  // the arc creeps one percent per 100 ms
        s.Shoot(screen, names[i]);
    }

    sky.SetLevel(1);
    sky.SetPercent(30);
    s.Run(4000);
    // No time passes between these calls, so the picture shows the effect of twelve calls alone.
    for (int i = 0; i < 12; ++i) {
        sky.Whiten();
    }
    s.Shoot(screen, "sky_whiten.png");

    sky.SetLevel(2);
    sky.SetPercent(40);
    s.Run(4000);
    // Starts at the middle colour and works outwards, which leaves 1 and 5 as the neighbours still
    // to come. The later loop adds the remaining four, so each colour from 0 to 6 is given once.
    for (int c : {3, 2, 4}) {
        s.Give(c);
    }
    tree.ShowHint(true);
    s.Run(300);
    s.Shoot(screen, "tree_run.png");
    for (int c : {1, 5, 0, 6}) {
        s.Give(c);
    }
    s.Shoot(screen, "tree_full.png");
    tree.SendToRainbow();
    s.Run(400);
    s.Shoot(screen, "tree_collect.png");
    // Waits for the state instead of a fixed time. The cap of 400 rounds, 8000 ms in all, ends the
    // wait even if the tree never gets there.
    for (int i = 0; i < 400 && tree.State() != GameTarget::kReturning; ++i) {
        s.Run(20);
    }
    s.Run(600);
    s.Shoot(screen, "tree_return.png");
    return 0;
}
