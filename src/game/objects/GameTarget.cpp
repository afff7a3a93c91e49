/*
 * Runs the tree of seven slots: it takes drops whose kind fits the run already there, sends them
 * to the rainbow together and brings the markers back. A drop's kind is also its slot index, which
 * Accept and the saved flags rely on. state_ carries the work from one Tick to the next: landing
 * and birth lead to idle, while collecting leads to returning and then to idle with an empty tree.
 * slots_ owns the drops until EnterReturning destroys them; their halo balls wait in collected_
 * for TakeCollectedBalls.
 */
#include "game/objects/GameTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "game/GameConstants.h"
#include "game/GameDrop.h"
#include "game/RunningGame.h"
#include "game/model/TipId.h"
#include "game/objects/DropHalo.h"
#include "game/objects/TargetMarker.h"
#include "game/objects/Tips.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/Random.h"

namespace {

const int kSlotX[GameTarget::kSlots] = {558, 581, 599, 609, 619, 626, 635};
const int kSlotY[GameTarget::kSlots] = {181, 225, 269, 310, 354, 400, 445};
constexpr int kNoSlot = -1000;

std::string SlotKey(int i)
{
    char key[32];
    std::snprintf(key, sizeof key, "DropNumber%d", i);
    return key;
}

}  // namespace

// FreeEnds hands out these markers, so its results can be compared with the constants of either
// class.
static_assert(GameTarget::kTreeEmpty == RunningGame::kTreeEmpty, "one empty-tree marker");
static_assert(GameTarget::kTreeFull == RunningGame::kTreeFull, "one full-tree marker");

GameTarget::GameTarget(LEngine* engine, bool visible, RunningGame* game)
    : engine_(engine), game_(game), visible_(visible), state_(kLanding)
{}

Tips* GameTarget::RunningTips() const
{
    return game_ != nullptr ? game_->GetTips() : nullptr;
}

GameTarget::~GameTarget()
{
    Clear();
}

void GameTarget::SlotPosition(int slot, int& x, int& y)
{
    if (slot < 0 || slot >= kSlots) {
        x = kNoSlot;
        y = kNoSlot;
        return;
    }
    x = kSlotX[slot];
    y = kSlotY[slot];
}

int GameTarget::DistanceToRainbow(int slot)
{
    int x = 0;
    int y = 0;
    SlotPosition(slot, x, y);
    const double dx = x - kRainbowX;
    const double dy = y - kRainbowY;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

void GameTarget::ResetAll()
{
    Clear();
    Reset();
    state_ = kBorn;
}

void GameTarget::Clear()
{
    slots_.clear();
    markers_.clear();
    collected_.clear();
}

void GameTarget::Reset()
{
    Clear();
    for (int i = 0; i < kSlots; ++i) {
        auto m = std::make_unique<TargetMarker>(engine_);
        m->Setup(i, kSlotX[i], kSlotY[i], visible_);
        markers_.push_back(std::move(m));
        slots_.emplace_back();
    }
    state_ = kBorn;
}

GameDrop* GameTarget::SlotDrop(int i) const
{
    return i >= 0 && i < SlotCount() ? slots_[i].get() : nullptr;
}

TargetMarker* GameTarget::Marker(int i) const
{
    return i >= 0 && i < static_cast<int>(markers_.size()) ? markers_[i].get() : nullptr;
}

// Finds the empty slot next to each end of the run. With slots 2 and 3 filled it gives 1 and 4;
// with 0 … 2 filled it gives −1 and 3, where −1 means no free slot on that side. The search stops
// at the first gap after a filled slot, so drops beyond a gap are not looked at.
void GameTarget::FreeEnds(int& left, int& right) const
{
    left = -1;
    right = -1;
    bool seenFilled = false;
    for (int i = 0; i < SlotCount(); ++i) {
        if (slots_[i] == nullptr) {
            if (!seenFilled) {
                left = i;
            } else {
                right = i;
                break;
            }
        } else {
            seenFilled = true;
        }
    }
    if (!seenFilled) {
        left = kTreeEmpty;
        right = kTreeEmpty;
    } else if (left == -1 && right == -1) {
        left = kTreeFull;
        right = kTreeFull;
    }
}

// An empty tree answers true whatever the kind; Accept still checks that the kind has a slot.
bool GameTarget::CanAccept(const GameDrop& drop) const
{
    int left = 0;
    int right = 0;
    FreeEnds(left, right);
    if (left == kTreeEmpty) {
        return true;
    }
    return drop.Kind() == left || drop.Kind() == right;
}

// On success the tree takes ownership and drop is left null; on failure the caller keeps it
// untouched. With slots 2 and 3 filled, kind 4 fails against left (1), matches right (4) and lands
// in slot 4.
bool GameTarget::Accept(std::unique_ptr<GameDrop>& drop)
{
    if (drop == nullptr) {
        return false;
    }
    int left = 0;
    int right = 0;
    FreeEnds(left, right);
    const int colour = drop->Kind();
    int target = left;
    if (left == kTreeEmpty && right == kTreeEmpty) {
        target = colour;
    }
    int slot = -1;
    if (colour == target) {
        slot = target;
    } else if (colour == right) {
        slot = right;
    }
    // Bonus kinds and a full tree fail here: no slot 8 ... 10, no -1.
    if (slot < 0 || slot >= SlotCount() || slots_[slot] != nullptr) {
        return false;
    }
    // Taken before the move, because drop is null afterwards.
    GameDrop& landing = *drop;
    slots_[slot] = std::move(drop);
    landing.SetAnimated(visible_);
    landing.FlyToTree(kSlotX[slot], kSlotY[slot]);
    // Sends Tick back to waiting for the flight, after which the highlights are renewed.
    state_ = kLanding;
    return true;
}

bool GameTarget::IsFull() const
{
    for (const auto& d : slots_) {
        if (d == nullptr) {
            return false;
        }
    }
    return true;
}

bool GameTarget::AllArrived() const
{
    for (const auto& d : slots_) {
        if (d != nullptr && d->State() == GameDrop::FLYING_TO_TREE) {
            return false;
        }
    }
    return true;
}

void GameTarget::RequestTreeTip(int i, bool showTip, bool force)
{
    Tips* tips = RunningTips();
    if (tips == nullptr || !showTip || Marker(i) == nullptr) {
        return;
    }
    tips->Show(TipId::kTree, markers_[i]->CentreX(), markers_[i]->CentreY(), nullptr, force);
}

void GameTarget::UpdateHighlights(bool showTip, bool force)
{
    int left = 0;
    int right = 0;
    FreeEnds(left, right);
    // Lets the between test below cover the run to the last slot.
    if (right == -1) {
        right = kSlots;  // no slot below the run
    }
    // The old tip may point at a slot that is no longer free, so it goes before a new one is asked
    // for.
    if (Tips* tips = RunningTips()) {
        tips->Hide(TipId::kTree);
    }
    const int count = static_cast<int>(markers_.size());
    if (left == kTreeEmpty) {
        const int n = EffectsRandom().Next() % kSlots;
        for (int i = 0; i < count; ++i) {
            markers_[i]->Pulse();
            if (i == n) {
                RequestTreeTip(i, showTip, force);
            }
        }
        return;
    }
    if (left == kTreeFull) {
        return;
    }
    // With free ends 1 and 4, markers 1 and 4 pulse, 2 and 3 fade, and 0, 5 and 6 go off.
    for (int i = 0; i < count; ++i) {
        TargetMarker& m = *markers_[i];
        // The free ends pulse, the slots between them fade, the rest is off.
        const bool freeEnd = i == left || (i > left && i == right);
        const bool between = i > left && i < right;
        if (freeEnd) {
            RequestTreeTip(i, showTip, force);
            m.Pulse();
        } else if (between) {
            m.FadeOut();
        } else {
            m.Off();
        }
    }
}

// In the other states the markers are appearing or travelling, so a hint is ignored.
void GameTarget::ShowHint(bool force)
{
    if (state_ == kLanding || state_ == kIdle) {
        UpdateHighlights(true, force);
    }
}

void GameTarget::SendToRainbow()
{
    EnterCollecting();
    Sound().Play(kSoundRainbow, kSoundAnyChannel);
}

void GameTarget::EnterCollecting()
{
    state_ = kCollecting;
    if (Tips* tips = RunningTips()) {
        tips->Show(TipId::kRainbow, kRainbowX, kRainbowY, nullptr, false);
    }
    for (int i = 0; i < SlotCount(); ++i) {
        // Speed grows in proportion to the distance from the rainbow; a hidden tree adds
        // kHiddenBoost on top.
        const double speed = DistanceToRainbow(i) * kCollectSpeed + (visible_ ? 0.0 : kHiddenBoost);
        if (Marker(i) != nullptr) {
            markers_[i]->Collect();
        }
        // Only a full tree is sent; an empty slot is skipped rather than trusted.
        if (slots_[i] != nullptr) {
            slots_[i]->QueueMove(kRainbowX, kRainbowY, speed, kDropDepth);
        }
    }
}

void GameTarget::EnterReturning()
{
    state_ = kReturning;
    collected_.clear();
    for (int i = 0; i < SlotCount(); ++i) {
        const double speed = DistanceToRainbow(i) * kReturnSpeed + (visible_ ? 0.0 : kHiddenBoost);
        if (Marker(i) != nullptr) {
            markers_[i]->SetPosition(kRainbowX, kRainbowY);
            markers_[i]->Return(kSlotX[i], kSlotY[i], speed);
        }
        if (slots_[i] != nullptr) {
            // The balls must be taken out first: a halo that still holds balls when destroyed
            // gives them back to the pool.
            if (DropHalo* halo = slots_[i]->Halo()) {
                halo->TakeBalls(collected_);
            }
            slots_[i]->Release(false);
            slots_[i].reset();
        }
    }
}

// Copies the records and keeps the list until the next round or Clear, so a second call hands out
// the same balls again.
void GameTarget::TakeCollectedBalls(std::vector<HaloBall*>& out) const
{
    out.insert(out.end(), collected_.begin(), collected_.end());
}

void GameTarget::OnMouseMove(int x, int y)
{
    for (const auto& d : slots_) {
        if (d != nullptr && d->State() == GameDrop::RESTING && d->HitTest(x, y)) {
            d->TreeSparkle();
        }
    }
}

void GameTarget::FadeMarkers()
{
    for (const auto& m : markers_) {
        m->FadeOut();
    }
}

// Unlike SendToRainbow this leaves state_ alone, so Tick does not go on to empty the slots.
void GameTarget::SendDropsToRainbow()
{
    for (const auto& d : slots_) {
        if (d != nullptr) {
            d->RiseToRainbow();
        }
    }
}

// visible_ is kept for later too: Accept, Reset and the flight speeds read it.
void GameTarget::SetVisible(bool v)
{
    visible_ = v;
    for (const auto& m : markers_) {
        m->SetVisible(v);
    }
    for (const auto& d : slots_) {
        if (d != nullptr) {
            d->SetAnimated(v);
            d->ShowClips(v);
        }
    }
}

int GameTarget::MsUntilDue(int pointerX, int pointerY) const
{
    if (state_ != kIdle)
        return 0;
    // kIdle can begin while markers are still being born, as kBorn ends at the first marker seen
    // in kBirth, so the markers are asked too.
    for (const auto& m : markers_) {
        const int s = m->State();
        if (s == TargetMarker::kBirth || s == TargetMarker::kCollect || s == TargetMarker::kReturn)
            return 0;  // follows its clip's steps tick by tick
    }
    int due = kNotDueMs;
    for (const auto& d : slots_) {
        if (d == nullptr)
            continue;
        if (d->State() == GameDrop::RESTING && d->HitTest(pointerX, pointerY))
            return 0;  // the pointer makes it sparkle
        due = std::min(due, d->MsUntilDue());
    }
    return due;
}

void GameTarget::Tick(int elapsedMs)
{
    // Repeats until the state holds, so that a follow-up state is judged in the same tick:
    // kCollecting, for example, starts the return, and kReturning then looks at the markers at
    // once. The breaks inside the cases leave just the switch or an inner loop.
    for (;;) {
        const int before = state_;
        switch (state_) {
        case kLanding:
            if (AllArrived()) {
                UpdateHighlights(false, false);
                state_ = kIdle;
            }
            break;
        case kBorn:
            for (const auto& m : markers_) {
                if (m->State() == TargetMarker::kBirth) {
                    state_ = kIdle;
                    break;
                }
            }
            break;
        case kCollecting: {
            bool moving = false;
            for (const auto& d : slots_) {
                if (d != nullptr && d->IsMoving()) {
                    moving = true;
                }
            }
            if (!moving) {
                EnterReturning();
            }
            break;
        }
        case kReturning: {
            bool moving = false;
            for (const auto& m : markers_) {
                if (m->IsMoving()) {
                    moving = true;
                }
            }
            if (!moving) {
                for (const auto& m : markers_) {
                    m->Pulse();
                }
                state_ = kIdle;
            }
            break;
        }
        default:
            break;
        }
        if (state_ == before) {
            break;
        }
    }
    for (const auto& m : markers_) {
        m->Tick(elapsedMs);
    }
    for (const auto& d : slots_) {
        if (d != nullptr) {
            d->Tick(elapsedMs);
        }
    }
}

// One flag per slot is enough, because the slot index gives the kind. Save, SaveEmpty and Load
// must use the same keys. SlotDrop gives null when there are no slots, so a tree not yet set up is
// saved as empty.
void GameTarget::Save(SaveWriter& writer, const std::string& prefix) const
{
    const std::string own = prefix + "GameTarget.";
    for (int i = 0; i < kSlots; ++i)
        writer.Put(own, SlotKey(i), SlotDrop(i) != nullptr);
}

void GameTarget::SaveEmpty(SaveWriter& writer, const std::string& prefix)
{
    const std::string own = prefix + "GameTarget.";
    for (int i = 0; i < kSlots; ++i)
        writer.Put(own, SlotKey(i), false);
}

// At a missing flag it returns false at once; the slots read before it stay filled and the state
// stays kBorn.
bool GameTarget::Load(SaveReader& reader, const std::string& prefix)
{
    Reset();
    const std::string own = prefix + "GameTarget.";
    for (int i = 0; i < kSlots; ++i) {
        bool filled = false;
        if (!reader.Get(own, SlotKey(i), filled)) {
            return false;
        }
        if (filled) {
            auto d = std::make_unique<GameDrop>(engine_, true, game_);
            d->Place(kSlotX[i], kSlotY[i], i, true);
            slots_[i] = std::move(d);
        }
    }
    UpdateHighlights(false, false);
    // Replaces the kBorn set by Reset, so Tick checks that no drop is flying before it goes idle.
    state_ = kLanding;
    return true;
}
