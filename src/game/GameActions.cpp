// What the player's moves, the bonuses and the waiting set off in Game: a
// drop sent to the tree, new drops from the cloud, the two lightnings, the
// hints, and the panel's numbers.
#include "game/Game.h"

#include <cstdlib>
#include <memory>

#include "engine/EngineConstants.h"
#include "engine/LClip.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/GamePanel.h"
#include "game/model/TipId.h"
#include "game/objects/GameTarget.h"
#include "game/objects/Tips.h"
#include "content/SoundTable.h"
#include "platform/Random.h"

namespace {

// The four scripts of the vertical lightning picture and their sounds. Each
// hides the picture and stops, so that it does not step on unseen.
struct LightningScript {
    const char* script;
    int sound;
};
const LightningScript kVerticalScripts[4] = {
    {"0,1,2,3,4,i,s0", kSoundLight},
    {"0,1,2,1,0,1,2,3,2,3,4,i,s0", kSoundLightLong},
    {"0,1,2,1,2,3,4,i,s0", kSoundLight},
    {"0,1,2,3,2,3,4,i,s0", kSoundLight},
};

constexpr int kNoPosition = -999999;  // a tip without an arrow target

// Where the idle-hint tips point.
constexpr int kScoreTipX = 544, kScoreTipY = 552;
constexpr int kTargetTipX = 614, kTargetTipY = 550;
const int kFreeTips[] = {16, 13, 14, 15};

}  // namespace

void Game::SendToTree(std::unique_ptr<GameDrop> drop)
{
    rules_.ScorePoint();
    RecordCount(PlayerStats::kDropsSent);
    Enter(GameState::DROP_TO_TREE);
    UpdateNumbers(-1);
    field_->KeepClip(drop->DetachMist());
    if (!tree_->Accept(drop)) {
        // Never expected (the field only hands out drops the tree takes);
        // the drop is out of the grid, so it goes here rather than leaking.
        drop->Release(false);
    }
    field_->ReleaseTopBonuses(flightList_);
}

void Game::StartAddWave(int n)
{
    HidePrompt();
    rules_.StartAddWave(n);
}

void Game::AddDrops(int n)
{
    const GameState state = State();
    if (state == GameState::LIGHTNING_HORIZONTAL || state == GameState::LIGHTNING_VERTICAL ||
        state == GameState::ADD_DROPS)
        return;
    StartAddWave(n);
    Enter(GameState::ADD_DROPS);
}

void Game::VerticalLightning(int column)
{
    const GameState state = State();
    if (state == GameState::LIGHTNING_HORIZONTAL || state == GameState::LIGHTNING_VERTICAL ||
        state == GameState::ADD_DROPS)
        return;
    Enter(GameState::LIGHTNING_VERTICAL);
    const LightningScript& s = kVerticalScripts[EffectsRandom().Next() % 4];
    const int columns = field_->Columns();
    if (column == -1 && columns > 0)
        column = RulesRandom().Next() % columns;
    // A bonus that drifted past the edge still strikes a column of the field.
    if (column < 0)
        column = 0;
    if (columns > 0 && column >= columns)
        column = columns - 1;
    if (lightV_ != nullptr) {
        lightV_->SetSequence(s.script);
        lightV_->Play(CLIP_PLAY_FORWARD);
        lightV_->SetFrame(0);
        lightV_->RestartStepTime();
        lightV_->SetPos(GameField::kCellW * column + field_->OriginX(), 100);
        lightV_->SetVisible(true);
    }
    PlaySound(s.sound);
    field_->StrikeColumn(column);
}

void Game::HorizontalLightning()
{
    const GameState state = State();
    if (state == GameState::LIGHTNING_HORIZONTAL || state == GameState::LIGHTNING_VERTICAL ||
        state == GameState::ADD_DROPS)
        return;
    Enter(GameState::LIGHTNING_HORIZONTAL);
    PlaySound(kSoundLightGor);
    if (lightH_ != nullptr) {
        lightH_->Play(CLIP_PLAY_FORWARD);
        lightH_->SetFrame(0);
        lightH_->RestartStepTime();
        lightH_->SetVisible(true);
    }
    field_->AbsorbBottomRow();
}

void Game::OnBonusArrived(GameDrop* drop)
{
    switch (drop->Kind()) {
    case GameDrop::kBonusVertical: {
        int x = 0, y = 0;
        drop->Position(x, y);
        RecordCount(PlayerStats::kLightning);
        VerticalLightning((x - field_->OriginX()) / GameField::kCellW);
        break;
    }
    case GameDrop::kBonusAddDrops:
        AddDrops(rules_.Row().bonusDropsAdd);
        break;
    case GameDrop::kBonusHorizontal:
        RecordCount(PlayerStats::kLightning);
        HorizontalLightning();
        break;
    default:
        break;
    }
}

// --- hints and the panel --------------------------------------------------

void Game::ShowIdleHints()
{
    tree_->ShowHint(false);
    int x = 0, y = 0;
    field_->MovableDropPoint(false, x, y);
    tips_->Show(TipId::kUpperLayer, x, y, nullptr, false);
    const GameCloud& cloud = background_->Cloud();
    tips_->Show(TipId::kCloud, cloud.CentreX(), cloud.CentreY(), nullptr, false);
    tips_->Show(TipId::kScore, kScoreTipX, kScoreTipY, nullptr, false);
    tips_->Show(TipId::kTarget, kTargetTipX, kTargetTipY, nullptr, false);
    for (int id : kFreeTips)
        tips_->Show(id, kNoPosition, kNoPosition, nullptr, false);
}

void Game::ShowMoveHint()
{
    GameDrop* drop = field_->RandomMovableDrop();
    if (drop == nullptr)
        return;
    drop->Sparkle();
    int x = 0, y = 0;
    drop->Centre(x, y);
    tips_->Show(TipId::kMove, x, y, nullptr, false);
}

void Game::UpdateNumbers(int n)
{
    if (!animated_)
        return;
    if (n == -1)
        n = field_->CountDrops();
    panel_->SetNumbers(Score(), n, TargetDrops());
}

void Game::FillLevelBox()
{
    panel_->SetLevel(Level() + 1);
}
