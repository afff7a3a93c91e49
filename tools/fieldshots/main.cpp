// Drives a drop field with the generated art and writes PNG screenshots of
// each stage, so that drops, mists, halos and flights can be checked by eye:
//   01_filling.png         drops falling from the cloud into the field
//   02_filled.png          the first filling at rest (with bonus drops)
//   03_hover_ok.png        the pointer over a drop the tree takes
//   04_hover_bad.png       the pointer over a covered drop
//   05_to_tree.png         a drop flying along the rainbow band to its slot
//   06_on_tree.png         three drops on their slots
//   07_bonus_to_cloud.png  bonus drops on top rising to the cloud
//   08_vertical.png        vertical lightning striking a column
//   09_vertical_done.png   the struck column gone
//   10_horizontal.png      horizontal lightning: the bottom row sinking
//   11_horizontal_done.png the columns fallen one cell
//   12_levelled.png        neighbouring columns levelled
//   13_full_tree.png       all seven colours on the tree
//   14_to_rainbow.png      the seven drops flying to the rainbow point
//   15_markers_return.png  the markers flying back to their slots
//   16_to_sky.png          a won level: top drops rising into the arc
// Usage (from build/game): fieldshots [output folder, default ../shots/field]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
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
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/RunningGame.h"
#include "game/objects/BallPool.h"
#include "game/objects/GameRain.h"
#include "game/objects/GameTarget.h"
#include "game/objects/RingOffsetTable.h"
#include "game/objects/SparkPool.h"
#include "game/objects/Tips.h"
#include "platform/Random.h"

namespace {

constexpr int kLandscape = 8;  // b1.jpg
constexpr int kCloud = 147;
constexpr int kLightVertical = 131;
constexpr int kLightHorizontal = 132;

std::string gOut = "../shots/field";

bool WritePng(SDL_Surface* s, const std::string& name)
{
    return WriteSurfacePng(s, gOut + "/" + name);
}

// The running game as the field sees it: the tree, the arc and the tips.
class ShotGame final : public RunningGame {
public:
    ShotGame(LEngine* w, GameRain* rain, SparkPool* sparks)
        : tips_(w), balls_(w, BallPool::kBalls), rain_(rain), sparks_(sparks), tree_(nullptr)
    {}
    // The tree is made after the game: it is handed the game.
    void SetTree(GameTarget* tree) { tree_ = tree; }
    Tips* GetTips() override { return &tips_; }
    bool IsDemo() const override { return false; }
    BallPool* HaloBalls() override { return &balls_; }
    SparkPool* HaloSparks() override { return sparks_; }
    void TreeFreeEnds(int& lower, int& upper) const override { tree_->FreeEnds(lower, upper); }
    void ShowTreeHint(bool force) override { tree_->ShowHint(force); }
    int RainBandMiddle(int x) const override { return rain_->BandY(x, -1); }

private:
    Tips tips_;
    BallPool balls_;
    GameRain* rain_;
    SparkPool* sparks_;
    GameTarget* tree_;
};

struct Scene {
    LEngine* w;
    GameField* field;
    SparkPool* sparks;
    GameTarget* tree;
    std::list<std::unique_ptr<GameDrop>> flights;  // bonus drops flying to the cloud
    int mouseColumn = -1;
    int mouseRow = -1;
    ShotGame* game;

    void Tick(int ms = 20)
    {
        w->OnTimer(ms, 20);
        game->GetTips()->Tick(ms);
        sparks->Tick();
        for (const std::unique_ptr<GameDrop>& d : flights)
            d->Tick(ms);
        field->Tick(ms);
        tree->Tick(ms);
        if (mouseColumn >= 0) {
            int l = 0, u = 0;
            game->TreeFreeEnds(l, u);
            field->Hover(mouseColumn, mouseRow, l, u);
        }
    }
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 20)
            Tick();
    }
    void Shoot(SDL_Surface* screen, const char* name)
    {
        w->FullRedraw();
        WritePng(screen, name);
    }
    // Runs until the field is quiet (at most ms).
    void Settle(int ms)
    {
        for (int t = 0; t < ms; t += 20) {
            Tick();
            if (!field->AnyFalling() && field->SettleDone() && field->StrikeDone())
                break;
        }
    }
    // Sends the top drop of colour kind to its slot. False when none is on top.
    bool SendToTree(int kind)
    {
        for (int c = 0; c < field->Columns(); ++c) {
            const int r = field->TopRow(c);
            GameDrop* d = field->At(c, r);
            if (d == nullptr || d->Kind() != kind)
                continue;
            int l = 0, u = 0;
            game->TreeFreeEnds(l, u);
            field->Hover(c, r, l, u);
            int bad = 0;
            std::unique_ptr<GameDrop> picked = field->PickDrop(c, r, bad);
            if (picked == nullptr)
                return false;
            field->KeepClip(picked->DetachMist());
            return tree->Accept(picked);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        gOut = argv[1];
    mkdir("../shots", 0755);
    mkdir(gOut.c_str(), 0755);
    SDL_Surface* screen = testkit::OpenScreen();
    if (screen == nullptr || !testkit::LoadWholeClipTable())
        return 1;
    // Seed 12: the two late bonus drops land in columns of their own (with 11
    // the second lands on the first and turns into a colour, and no bonus
    // rises for 07_bonus_to_cloud.png).
    SeedRandom(12);
    FillRingOffsetTable();

    LEngine* w = new LEngine(screen, 0, 0, 800, 600, false);
    w->StampClip(ClipLib::CreateClip(kLandscape, false));
    for (int id = kClipFrameFirst; id <= kClipFrameLast; ++id) {
        w->AdoptClip(ClipLib::CreateClip(id, false));
    }
    GameRain rain(w);
    rain.Reset();
    rain.Reveal(45);
    LClip* cloud = w->AdoptClip(ClipLib::CreateClip(kCloud, false));
    SparkPool sparks;
    ShotGame game(w, &rain, &sparks);
    GameTarget tree(w, true, &game);
    game.SetTree(&tree);
    tree.ResetAll();
    sparks.Create(w, 200);
    GameField field(w);
    field.Init(&game, 10);
    Scene s{w, &field, &sparks, &tree, {}, -1, -1, &game};

    // 1. The first filling: one drop every 100 ms from the cloud's middle height.
    const int cloudY = static_cast<int>(cloud->Y()) + cloud->PicH() / 2;
    for (int i = 0; i < 80; ++i) {
        int kind = -1;
        if (i == 12 || i == 41)
            kind = GameDrop::kBonusVertical;
        else if (i == 25)
            kind = GameDrop::kBonusAddDrops;
        else if (i == 33 || i == 52)
            kind = GameDrop::kBonusHorizontal;
        field.AddDrop(cloudY, 1, kind);
        s.Run(100);
        if (i == 45)
            s.Shoot(screen, "01_filling.png");
    }
    s.Settle(5000);
    s.Run(1000);
    field.MarkTopLayer(RunningGame::kTreeEmpty, RunningGame::kTreeEmpty);
    s.Shoot(screen, "02_filled.png");

    // 2. Hover: a top drop (any colour is welcome on an empty tree), then a covered one.
    s.mouseColumn = 4;
    s.mouseRow = field.TopRow(4);
    s.Run(300);
    s.Shoot(screen, "03_hover_ok.png");
    s.mouseRow = 9;
    s.Run(300);
    s.Shoot(screen, "04_hover_bad.png");
    s.mouseColumn = -1;
    s.Run(1600);

    // 3. Drops to the tree: whatever colour is on top first, then its neighbours.
    int first = -1;
    for (int c = 0; c < 10 && first < 0; ++c) {
        const GameDrop* d = field.At(c, field.TopRow(c));
        if (d != nullptr && !d->IsBonus())
            first = d->Kind();
    }
    if (first >= 0 && s.SendToTree(first)) {
        s.Run(400);
        s.Shoot(screen, "05_to_tree.png");
        s.Run(3000);
    }
    for (int k = 0; k < 7; ++k) {
        int l = 0, u = 0;
        game.TreeFreeEnds(l, u);
        if (k == l || k == u) {
            if (s.SendToTree(k))
                s.Run(3000);
        }
    }
    s.Run(1000);
    s.Shoot(screen, "06_on_tree.png");

    // Bonus drops that come to the top leave for the cloud.
    field.AddDrop(cloudY, 1, GameDrop::kBonusVertical);
    field.AddDrop(cloudY, 1, GameDrop::kBonusHorizontal);
    s.Settle(5000);
    s.Run(600);
    if (field.ReleaseTopBonuses(s.flights)) {
        s.Run(600);
        s.Shoot(screen, "07_bonus_to_cloud.png");
        s.Run(4000);
    } else {
        std::printf("no bonus drop on top; 07_bonus_to_cloud.png not written\n");
    }
    s.flights.clear();

    // 4. Vertical lightning on the fullest column.
    int column = 0;
    for (int c = 1; c < 10; ++c)
        if (field.TopRow(c) < field.TopRow(column))
            column = c;
    LClip* bolt = w->AdoptClip(ClipLib::CreateClip(kLightVertical, false));
    bolt->SetPos(45 * column + field.OriginX(), 100);
    bolt->SetSequence("0,1,2,1,0,1,2,3,2,3,4,i");
    bolt->SetFrame(0);
    w->InvalidateOrder();
    field.StrikeColumn(column);
    s.Run(440);
    s.Shoot(screen, "08_vertical.png");
    while (!field.StrikeDone())
        s.Tick();
    s.Run(600);
    s.Shoot(screen, "09_vertical_done.png");
    w->RemoveClip(bolt);

    // 5. Horizontal lightning: the bottom row sinks into the land.
    LClip* gor = w->AdoptClip(ClipLib::CreateClip(kLightHorizontal, false));
    gor->SetFrame(0);
    w->InvalidateOrder();
    field.AbsorbBottomRow();
    s.Run(900);
    s.Shoot(screen, "10_horizontal.png");
    s.Settle(10000);
    s.Run(600);
    s.Shoot(screen, "11_horizontal_done.png");
    w->RemoveClip(gor);

    // 6. Levelling.
    for (int step = 0; step < 40 && field.NeedsLevelling(); ++step) {
        field.LevelStep();
        s.Settle(2000);
        s.Run(400);
    }
    s.Shoot(screen, "12_levelled.png");

    // 7. The rest of the colours, then the full tree goes to the rainbow.
    for (int round = 0; round < 7 && !tree.IsFull(); ++round) {
        int l = 0, u = 0;
        tree.FreeEnds(l, u);
        const int want = l >= 0 ? l : u;
        if (want < 0)
            break;
        if (!s.SendToTree(want)) {
            // None of that colour on top: one comes from the cloud.
            field.AddDrop(cloudY, 1, want);
            s.Settle(5000);
            s.Run(1600);
            field.MarkTopLayer(l, u);
            if (!s.SendToTree(want))
                continue;
        }
        s.Run(3000);
    }
    s.Run(800);
    s.Shoot(screen, "13_full_tree.png");
    if (tree.IsFull()) {
        tree.SendToRainbow();
        s.Run(700);
        s.Shoot(screen, "14_to_rainbow.png");
        for (int t = 0; t < 500 && tree.IsCollecting(); ++t)
            s.Tick();
        s.Run(1500);
        s.Shoot(screen, "15_markers_return.png");
    } else {
        std::printf("the tree did not fill; 14 and 15 not written\n");
    }

    // 8. A won level: top drops rise into the arc, one every 250 ms.
    for (int i = 0; i < 6; ++i) {
        field.RemoveRandomTopDrop();
        s.Run(250);
    }
    s.Run(300);
    s.Shoot(screen, "16_to_sky.png");

    field.Clear();
    tree.Clear();
    return 0;
}
