/*
 * Runs one drop or bonus through its life: it falls or is placed, rests, reacts to hovering, then
 * dies, sinks into the land or flies to the tree, the cloud or the rainbow. Calls from outside set
 * state_ and start a move, delay or animation; Tick steps the timers, mist and halo and ends with
 * Advance, which leaves a state once its move or animation is over. The main clip shows the drop,
 * an optional mist clip stays centred on it, and the halo reads colour and place through HaloLink.
 * Spawn, Place or LaunchToRainbow must come first, as they create the main clip.
 */
#include "game/GameDrop.h"

#include <algorithm>
#include <cstdlib>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "engine/SurfaceUtils.h"
#include "game/GameConstants.h"
#include "game/WindowPicture.h"
#include "game/RunningGame.h"
#include "game/model/TipId.h"
#include "game/objects/DropHalo.h"
#include "game/objects/RainCurves.h"
#include "game/objects/Tips.h"
#include "content/SoundTable.h"
#include "platform/Random.h"

namespace {

constexpr int kBonusHotSpot = 40;   // a bonus picture is anchored by ((w − 40) / 2, (h − 40) / 2)
constexpr int kIdleBaseMs = 20000;  // the mist puff comes 20 … 60 s after landing
constexpr int kIdleRangeMs = 40001;
constexpr int kBandHalfWidth = 50;  // the band corners lie 50 px either side
constexpr int kFadeAfterRise = 20;  // a bonus starts fading 20 px above its start
constexpr int kFadeStretch = 20;    // fadeStep = 100 / (rise / 20)
constexpr int kBonusTopY = -50;     // a bonus rising to the sky leaves the window
constexpr int kTreeBandLegs = 5;    // FlyToTree follows the band in five legs

constexpr int kTipAbove = 100;  // the bonus tips show 100 px above the drop

constexpr int kLandingPeriodBonusMs = 100;
constexpr int kBonusRestPeriodMs = 200;
constexpr int kBonusHoverPeriodMs = 200;
constexpr int kBonusGroundPeriodMs = 200;

const char* const kBonusLandingScript = "0,1,2,3,s3";
const char* const kBonusHoverBadScript = "3,2,1,0,1,2";
const char* const kBonusGroundScript = "3,2,1,0,s0";

int BonusClip(int kind)
{
    switch (kind) {
    case GameDrop::kBonusVertical:
        return kClipBonusLight;
    case GameDrop::kBonusAddDrops:
        return kClipBonusDrop;
    case GameDrop::kBonusHorizontal:
        return kClipBonusLightHorizontal;
    default:
        return kClipBonusLight;
    }
}

bool AtLastStep(const LClip* c)
{
    return c->Frame() >= c->FrameCount() - 1;
}

}  // namespace

// What the halo asks of its drop.
class GameDrop::HaloLink final : public HaloDrop {
public:
    // Holds a bare pointer to the drop that owns this link, so the drop must stay at the same
    // address for as long as its halo uses the link.
    explicit HaloLink(const GameDrop* d) : drop_(d) {}
    int HaloColour() const override { return drop_->Kind(); }
    int HaloRow() const override { return drop_->Row(); }
    void HaloTopLeft(double& x, double& y) const override
    {
        int ix = 0;
        int iy = 0;
        drop_->TopLeft(ix, iy);
        x = ix;
        y = iy;
    }

private:
    const GameDrop* drop_;  // the owner
};

// No clip exists yet: the first ShowPicture creates it. Without a game the halo is built with null
// in place of the shared balls and sparks.
GameDrop::GameDrop(LEngine* engine, bool visible, RunningGame* game)
    : engine_(engine), game_(game), kind_(0), state_(NONE), covered_(false), animated_(visible),
      mainClip_(nullptr), mistClip_(nullptr), pictureBase_(-1), startY_(0), targetY_(0), fadeStep_(0),
      heightIndex_(0), delayDone_(false), actionStarted_(false), mistBorn_(false),
      link_(std::make_unique<HaloLink>(this)),
      halo_(std::make_unique<DropHalo>(engine, game != nullptr ? game->HaloBalls() : nullptr,
                                       game != nullptr ? game->HaloSparks() : nullptr))
{}

GameDrop::~GameDrop()
{
    Release(false);
}

// The row is worked out from where the picture is now, not stored, so it changes while the drop
// moves. A top edge at y 280 gives (280 - 210) / 35 = 2.
int GameDrop::Row() const
{
    int x = 0;
    int y = 0;
    TopLeft(x, y);
    return (y - kFieldTop) / kCellHeight;
}

// Changes the picture inside the one main clip instead of replacing the clip, so position, depth
// and visibility survive. pictureBase_ remembers the base and not the colour: whoever changes
// kind_ must set it to -1 first, or the early return keeps the old colour.
void GameDrop::ShowPicture(int base)
{
    if (base == pictureBase_ && mainClip_ != nullptr)
        return;
    // A base from kClipDropBorn upwards is the first of a colour family: kClipDropBorn with kind 3
    // becomes kClipDropBorn + 3. Bonus pictures and lower ids are taken as they are.
    const int id = IsBonus() || base < kClipDropBorn ? base : base + kind_;

    LClip* proto = ClipLib::GetPrototype(id);
    // Has to live until CopyFrom has run, since proto may point into it.
    std::unique_ptr<LClip> temp;  // a copy made when the row has no prototype yet
    if (proto == nullptr) {
        temp = ClipLib::CreateClip(id, false);
        proto = temp.get();
    }
    if (proto == nullptr)
        return;

    if (mainClip_ == nullptr) {
        mainClip_ = std::make_unique<LClip>();
        mainClip_->CopyFrom(*proto, false);
        mainClip_->SetDepth(kDepthDrop);
        if (engine_ != nullptr) {
            engine_->ShowClip(*mainClip_);
            engine_->InvalidateOrder();
        }
    } else {
        // Keep where the drop is, where it goes and how deep it lies.
        const double px = mainClip_->X();
        const double py = mainClip_->Y();
        const int pz = mainClip_->Z();
        const bool shown = mainClip_->IsVisible();
        mainClip_->CopyFrom(*proto, false);
        mainClip_->SetPos(px, py);
        mainClip_->SetDepth(pz);
        mainClip_->SetVisible(shown);
        mainClip_->MarkChanged();
    }

    // Repeated after each copy. A 60 × 80 picture gets anchors (10, 20), so the middle 40 × 40 of
    // it begins at the drop's position.
    if (IsBonus()) {
        mainClip_->SetAnchors((mainClip_->PicW() - kBonusHotSpot) / 2,
                              (mainClip_->PicH() - kBonusHotSpot) / 2);
    }
    pictureBase_ = base;
}

// Needs a main clip; SetState and RefreshPicture check for one before calling.
void GameDrop::ShowRestPicture()
{
    if (IsBonus()) {
        ShowPicture(BonusClip(kind_));
        mainClip_->SetPeriod(StepPeriod(kBonusRestPeriodMs));
        // A bonus has no resting picture of its own, so it is frozen on its last step.
        mainClip_->SetFrame(mainClip_->FrameCount() - 1);
        mainClip_->Stop();
        return;
    }
    ShowPicture(covered_ ? kClipDropCovered : kClipDropResting);
    mainClip_->Stop();
}

// Replaces the mist by the clip id. When that clip cannot be made, the drop is left without a
// mist.
void GameDrop::NewMist(int id)
{
    RemoveMist();
    mistClip_ = ClipLib::CreateClip(id, false);
    if (mistClip_ == nullptr)
        return;
    mistClip_->SetDepth(kDepthMist);
    mistClip_->SetFrame(0);
    mistClip_->Play(CLIP_PLAY_FORWARD);
    // Marks the puff, which Tick later swaps for the lasting mist. It has to follow RemoveMist,
    // which clears the flag.
    mistBorn_ = id == kClipMistBorn;
    CentreMist();
    if (!animated_) {
        // Nothing is animated: the mist shows its last step at once.
        mistClip_->SetFrame(mistClip_->FrameCount() - 1);
    }
    if (engine_ != nullptr) {
        engine_->ShowClip(*mistClip_);
        engine_->InvalidateOrder();
    }
}

void GameDrop::RemoveMist()
{
    if (mistClip_ == nullptr)
        return;
    mistClip_.reset();
    mistBorn_ = false;
}

// Works from the drop's centre back to the mist's anchor. With centre x 100, a mist 60 wide and
// anchor 10, x is 100 - 30 + 10 = 80, so it is drawn from 70 to 130.
void GameDrop::CentreMist()
{
    if (mistClip_ == nullptr || mainClip_ == nullptr)
        return;
    int cx = 0;
    int cy = 0;
    Centre(cx, cy);
    // Whole pixels, as the mist was always placed.
    const int x = cx - mistClip_->PicW() / 2 + mistClip_->AlignX();
    const int y = cy - mistClip_->PicH() / 2 + mistClip_->AlignY();
    mistClip_->SetPos(x, y);
}

// Starts a fall from startY to targetY at column position x. Both heights are stored because
// FollowFallStep turns the share of the way still to go into an animation step.
void GameDrop::Spawn(int kind, int x, int startY, int targetY, bool visible)
{
    animated_ = visible;
    kind_ = kind;
    covered_ = false;
    startY_ = startY;
    targetY_ = targetY;
    // Forces a fresh picture even when the base is the same as before, since the colour may have
    // changed.
    pictureBase_ = -1;
    ShowPicture(IsBonus() ? BonusClip(kind) : kClipDropBorn);
    mainClip_->SetPos(x, startY);
    mainClip_->Stop();  // the step follows the fall, not the clock
    mainClip_->MoveTo(Waypoint(x, targetY, Boost(kFallSpeed)), true, kKeepDepth);
    state_ = FALLING;
    // Sets the right step at once instead of leaving step 0 until the first Tick.
    FollowFallStep();
}

// Puts a drop at rest in its cell without a fall. With burst it gets no mist, and its halo is
// chained at once if it has one running.
void GameDrop::Place(int x, int y, int kind, bool burst)
{
    kind_ = kind;
    pictureBase_ = -1;
    // This gives the clip the new colour; SetState below switches to the covered picture when
    // covered_ is set.
    ShowPicture(IsBonus() ? BonusClip(kind) : kClipDropResting);
    mainClip_->SetPos(x, y);
    // Drops what is left of an earlier move, which would otherwise carry the drop away from its
    // cell.
    mainClip_->ClearWaypoints();
    // SetState refuses to rest a drop that is DEAD, TO_RAINBOW or PATH, so a reused drop is taken
    // out of those states first.
    state_ = NONE;
    SetState(RESTING);
    if (!burst)
        NewMist(kClipMist);
    idleTimer_ = GameCounter();  // stopped
    if (animated_ && !IsBonus()) {
        int tx = 0;
        int ty = 0;
        TopLeft(tx, ty);
        halo_->Start(tx, ty, link_.get(), Row());
        if (burst)
            halo_->Chain();
    }
}

// Ties the animation to the height, so the last step is reached exactly at the target whatever the
// fall speed. A bonus is left out and keeps its step.
void GameDrop::FollowFallStep()
{
    if (IsBonus() || mainClip_ == nullptr)
        return;
    const int n = mainClip_->FrameCount();
    const int span = targetY_ - startY_;
    // A drop placed at its target has no way to go, and the division below would be by zero.
    if (span == 0) {
        mainClip_->SetFrame(n - 1);
        return;
    }
    const int y = static_cast<int>(mainClip_->Y());
    // n − 1 − ⌊n × (target − y) / (target − start)⌋: −1 on the first tick,
    // which shows the last step as the clip does for a negative step.
    const double part = static_cast<double>(n) * (targetY_ - y) / span;
    // With 8 steps, start 0 and target 400, y 100 gives part 8 * 300 / 400 = 6 and step 7 - 6 = 1;
    // y 400 gives part 0 and step 7.
    int step = n - 1 - static_cast<int>(part);
    if (part < 0.0 && static_cast<double>(static_cast<int>(part)) != part)
        step += 1;  // floor, not truncation, for a drop that overshot
    mainClip_->SetFrame(step);
}

// Returns false and changes nothing when the present state refuses the new one. The cases with
// effects are listed; another state is simply stored without a check.
bool GameDrop::SetState(DropState s)
{
    switch (s) {
    case RESTING:
        if (state_ == DEAD || state_ == TO_RAINBOW || state_ == PATH)
            return false;
        state_ = RESTING;
        if (mainClip_ != nullptr)
            ShowRestPicture();
        halo_->Settle();
        return true;

    case HOVER_BAD:
        // Refusing the state it already has keeps repeated hover calls from restarting the
        // animation. Going straight from HOVER_OK to HOVER_BAD, or back, is allowed.
        if (state_ == DEAD || state_ == HOVER_BAD || state_ == TO_RAINBOW || state_ == MOVED ||
            state_ == PATH || mainClip_ == nullptr)
            return false;
        state_ = HOVER_BAD;
        if (IsBonus()) {
            ShowPicture(BonusClip(kind_));
            mainClip_->SetSequence(kBonusHoverBadScript);
            mainClip_->SetPeriod(StepPeriod(kBonusHoverPeriodMs));
        } else {
            ShowPicture(kClipDropActiveBad);
            mainClip_->SetPeriod(StepPeriod(mainClip_->GetPeriod()));
        }
        mainClip_->Play(CLIP_PLAY_FORWARD);
        mainClip_->SetFrame(0);
        // The length is read after the picture and script are in place, so that the halo gets the
        // count of this animation and not of the one before.
        halo_->HoverBad(mainClip_->FrameCount());
        return true;

    case HOVER_OK:
        if (state_ == DEAD || state_ == HOVER_OK || state_ == TO_RAINBOW || state_ == MOVED ||
            state_ == PATH || mainClip_ == nullptr)
            return false;
        state_ = HOVER_OK;
        if (!IsBonus()) {
            ShowPicture(kClipDropActiveOk);
            mainClip_->SetPeriod(StepPeriod(mainClip_->GetPeriod()));
        }
        // A bonus keeps its picture and plays it once.
        mainClip_->Play(CLIP_PLAY_FORWARD);
        mainClip_->SetFrame(0);
        Sound().Play(kSoundActiveOk, kSoundAnyChannel);
        halo_->HoverOk(mainClip_->FrameCount());
        return true;

    case HIDDEN:
        state_ = HIDDEN;
        // The clips are kept, only not drawn, so the drop can be shown again where it was.
        ShowClips(false);
        return true;

    default:
        state_ = s;
        return true;
    }
}

// A missing clip counts as finished, so a state waiting for the animation does not wait for ever.
bool GameDrop::AnimationAtEnd() const
{
    if (mainClip_ == nullptr)
        return true;
    return AtLastStep(mainClip_.get());
}

// Holds the changes of state that follow from time passing. States without a case, such as
// RESTING, ABSORBED or BONUS_ARRIVED, stay until a call from outside changes them.
void GameDrop::Advance()
{
    switch (state_) {
    case FALLING:
        AdvanceFalling();
        break;

    case LANDING:
        if (animated_ && !AnimationAtEnd())
            return;
        // A draw of 50000 gives 20000 + 50000 % 40001 = 29999 ms before the puff appears.
        idleTimer_.Start(kIdleBaseMs + EffectsRandom().Next() % kIdleRangeMs, false);
        SetState(RESTING);
        break;

    case HOVER_BAD:
    case HOVER_OK:
        if (!animated_ || AnimationAtEnd())
            SetState(RESTING);
        break;

    case DYING:
        // Tick sets delayDone_ earlier in the same pass, so the drop is dead in the tick its delay
        // runs out.
        if (delayDone_)
            state_ = DEAD;
        break;

    case FLYING_TO_TREE:
        if (mainClip_ != nullptr && mainClip_->IsMoving())
            return;
        // FlyToTree has set covered_, so coming to rest shows the covered picture.
        SetState(RESTING);
        halo_->Chain();
        break;

    case SPARKLE:
        if (halo_->State() != DropHalo::kSpin)
            SetState(RESTING);
        break;

    case TREE_SPARKLE:
        SetState(RESTING);
        break;

    case TO_CLOUD:
        if (mainClip_ != nullptr && mainClip_->IsMoving())
            return;
        // A bonus at the cloud does not go back to rest; it waits in this state for the owner to
        // act on it.
        state_ = BONUS_ARRIVED;
        break;

    case TO_RAINBOW:
        AdvanceToRainbow();
        break;

    case PATH:
        // The clips are already parked and hidden, so the drop lives on only until its halo has no
        // balls left.
        if (halo_->BallCount() == 0)
            state_ = DEAD;
        break;

    case ABSORBING:
        AdvanceAbsorbing();
        break;

    case FALL_ONE:
        AdvanceFallOne();
        break;

    case MOVED:
        if (mainClip_ != nullptr && mainClip_->IsMoving())
            return;
        state_ = NONE;  // MOVED refuses nothing on the way back to rest
        SetState(RESTING);
        break;

    default:
        break;
    }
}

// A falling drop that has reached its cell starts its landing (at once
// to rest when nothing is animated).
void GameDrop::AdvanceFalling()
{
    if (mainClip_ == nullptr || mainClip_->IsMoving())
        return;
    // Set directly and before the clip changes; the LANDING case of Advance then waits for the
    // last step.
    state_ = LANDING;
    if (IsBonus()) {
        mainClip_->SetSequence(kBonusLandingScript);
        mainClip_->SetPeriod(StepPeriod(kLandingPeriodBonusMs));
    } else {
        ShowPicture(kClipDropLanding);
        mainClip_->SetPeriod(StepPeriod(mainClip_->GetPeriod()));
        // The halo begins with the landing, and only for a coloured drop; a bonus gets none here.
        if (animated_) {
            int tx = 0;
            int ty = 0;
            TopLeft(tx, ty);
            halo_->Start(tx, ty, link_.get(), Row());
        }
    }
    mainClip_->Play(CLIP_PLAY_FORWARD);
    mainClip_->SetFrame(0);
    if (animated_)
        return;
    // Nothing is animated: the landing is over at once.
    mainClip_->SetFrame(mainClip_->FrameCount() - 1);
    // The same wait as in the LANDING case of Advance, which this shortcut passes by.
    idleTimer_.Start(kIdleBaseMs + EffectsRandom().Next() % kIdleRangeMs, false);
    SetState(RESTING);
}

// A drop rising to the rainbow that has arrived hands its colour to the
// halo as a band of the arc and parks its clips; the halo's balls go on.
void GameDrop::AdvanceToRainbow()
{
    if (mainClip_ != nullptr && mainClip_->IsMoving())
        return;
    int cx = 0;
    int cy = 0;
    // Read before the clips are parked below, as the band is placed around where the drop arrived.
    Centre(cx, cy);
    BandQuad q;
    // The band is 100 px wide: centre x 300 gives corners at 250 and 350, with the heights taken
    // from the two rain curves at those places.
    q.topLeftX = q.bottomLeftX = cx - kBandHalfWidth;
    q.topRightX = q.bottomRightX = cx + kBandHalfWidth;
    q.topLeftY = RainCurveB(cx - kBandHalfWidth);
    q.bottomLeftY = RainCurveA(cx - kBandHalfWidth);
    q.topRightY = RainCurveB(cx + kBandHalfWidth);
    q.bottomRightY = RainCurveA(cx + kBandHalfWidth);
    halo_->ToRainbow(q);
    for (LClip* c : {mainClip_.get(), mistClip_.get()}) {
        if (c == nullptr)
            continue;
        // The rest of a mist's or drop's path is cleared before parking, or it would move away
        // from the parking place again.
        c->ClearWaypoints();
        c->SetVisible(false);
        c->SetPos(kParked, kParked);
    }
    state_ = PATH;
}

// After its delay the drop sinks into the land; absorbed when the
// picture has played (at once when nothing is animated).
void GameDrop::AdvanceAbsorbing()
{
    if (!delayDone_ || mainClip_ == nullptr)
        return;
    // Splits the work into two phases: the first pass after the delay starts the animation, later
    // passes wait for its end. Without the flag each tick would start it over.
    if (!actionStarted_) {
        // The delay has elapsed: the drop starts sinking into the land.
        actionStarted_ = true;
        if (IsBonus()) {
            mainClip_->SetSequence(kBonusGroundScript);
            mainClip_->SetPeriod(StepPeriod(kBonusGroundPeriodMs));
        } else {
            ShowPicture(kClipDropGround);
            mainClip_->SetPeriod(StepPeriod(mainClip_->GetPeriod()));
        }
        mainClip_->Play(CLIP_PLAY_FORWARD);
        mainClip_->SetFrame(0);
        if (!animated_)
            state_ = ABSORBED;
        return;
    }
    // Tested again here so that a drop whose animation is switched off halfway is absorbed at the
    // next tick.
    if (!animated_ || AtLastStep(mainClip_.get()))
        state_ = ABSORBED;
}

// After its delay the drop moves one cell down, then rests.
void GameDrop::AdvanceFallOne()
{
    if (!delayDone_ || mainClip_ == nullptr)
        return;
    if (!actionStarted_) {
        // Without this flag each tick would order another cell down. The return below leaves the
        // test for arrival to the next tick, when the move is under way.
        actionStarted_ = true;
        // One cell is 35 px, counted from where the drop is now: y 245 goes to 280.
        mainClip_->MoveTo(Waypoint(mainClip_->X(), mainClip_->Y() + kCellHeight, Boost(kMoveSpeed)), true,
                          kKeepDepth);
        Sound().Play(kSoundMoveSide, kSoundAnyChannel);
        return;
    }
    if (!mainClip_->IsMoving())
        SetState(RESTING);
}

// The order matters: delays first, then the work of the state, the mist and the halo, and Advance
// last, so that a change of state sees this tick's results. The halo is given the drop's place
// before Advance can park the clip.
void GameDrop::Tick(int elapsedMs)
{
    // Delays (skipped when nothing is animated).
    if (state_ == DYING || state_ == ABSORBING || state_ == FALL_ONE) {
        // Once the delay is done the timer is no longer stepped, so the flag stays set until the
        // next DieAfter, AbsorbAfter or FallOneAfter.
        if (!delayDone_ && (!animated_ || delayTimer_.Step(elapsedMs)))
            delayDone_ = true;
    }

    switch (state_) {
    case FALLING:
        FollowFallStep();
        break;
    case RESTING:
        if (idleTimer_.Step(elapsedMs) && mainClip_ != nullptr)
            NewMist(kClipMistBorn);
        break;
    case TO_CLOUD:
        // The first 20 px of the rise are shown at full strength. After that each tick fades the
        // picture a bit more, in place, on the private copy made by FlyToCloud.
        if (mainClip_ != nullptr && startY_ - mainClip_->Y() > kFadeAfterRise && fadeStep_ > 0) {
            SDL_Surface* s = mainClip_->Surface();
            if (s != nullptr) {
                FadeAlpha(s, static_cast<uint8_t>(fadeStep_ > 255 ? 255 : fadeStep_));
                mainClip_->MarkChanged();
            }
        }
        break;
    default:
        break;
    }

    // The appearing puff turns into the mist when it has played.
    if (mistClip_ != nullptr && mistBorn_ && mistClip_->Mode() == CLIP_STOPPED)
        NewMist(kClipMist);
    // The mist stays on the drop wherever it goes.
    if (mistClip_ != nullptr && mainClip_ != nullptr && mainClip_->IsVisible())
        CentreMist();

    if (mainClip_ != nullptr) {
        int tx = 0;
        int ty = 0;
        TopLeft(tx, ty);
        halo_->Tick(elapsedMs, tx, ty, mainClip_->Frame());
    }
    Advance();
}

// Tells how long the drop can go without a Tick; 0 means at once. A resting drop with 12000 ms
// left on its idle timer and a halo due in 300 ms answers 300.
int GameDrop::MsUntilDue() const
{
    int due = kNotDueMs;
    if (state_ == RESTING)
        due = idleTimer_.UntilSignal();
    else if (state_ != HIDDEN && (state_ != SPARKLE || halo_->State() != DropHalo::kSpin))
        return 0;  // steps each tick (a sparkle whose halo stopped spinning rests at the next)
    if (mistClip_ != nullptr && mistBorn_ && mistClip_->Mode() == CLIP_STOPPED)
        return 0;  // the puff turns into the mist
    if (mainClip_ != nullptr)
        due = std::min(due, halo_->MsUntilDue());
    return due;
}

// Shares delayTimer_ and delayDone_ with AbsorbAfter and FallOneAfter, so a later call of one of
// them replaces this delay. With 0 or less the drop still turns DEAD only at the next Advance.
void GameDrop::DieAfter(int delayMs)
{
    delayTimer_.Start(delayMs, false);
    delayDone_ = delayMs <= 0;
    state_ = DYING;
}

void GameDrop::AbsorbAfter(int delayMs)
{
    delayTimer_.Start(delayMs, false);
    delayDone_ = delayMs <= 0;
    // Cleared for each new order; left over from an earlier one, it would skip the start of the
    // sinking.
    actionStarted_ = false;
    state_ = ABSORBING;
}

void GameDrop::FallOneAfter(int delayMs)
{
    delayTimer_.Start(delayMs, false);
    delayDone_ = delayMs <= 0;
    actionStarted_ = false;
    state_ = FALL_ONE;
}

// Takes the drop out of whatever state it was in. While MOVED it refuses both hover states, and
// Advance lets it rest on arrival.
void GameDrop::MoveTo(int x, int y)
{
    if (mainClip_ == nullptr)
        return;
    state_ = MOVED;
    Sound().Play(kSoundMoveSide, kSoundAnyChannel);
    mainClip_->MoveTo(Waypoint(x, y, Boost(kMoveSpeed)), true, kKeepDepth);
}

// Rises to the drop's own band of the rainbow, follows that band to the right, then goes down to
// the slot at (x, y). A slot at or left of the drop skips the middle part.
void GameDrop::FlyToTree(int x, int y)
{
    if (mainClip_ == nullptr)
        return;
    state_ = FLYING_TO_TREE;
    const int b = static_cast<int>(mainClip_->X());
    std::deque<Waypoint> path;
    path.push_back(Waypoint(b, BandY(b), Boost(kTreeBandSpeed)));
    if (x > b) {
        // A distance of 200 gives legs of 40 and points at 0, 40, 80, 120 and 160 from the drop.
        // Rounding down can add points: 203 also gives 40, and a sixth point at 200.
        int s = (x - b) / kTreeBandLegs;
        if (s < 1)
            s = 1;  // a slot just right of the drop: one point per pixel at most
        for (int px = b; px < x; px += s)
            path.push_back(Waypoint(px, BandY(px), Boost(kTreeSpeed)));
    }
    path.push_back(Waypoint(x, y, Boost(kTreeSpeed)));
    mainClip_->MoveAlong(path, true, kKeepDepth);
    // Set at the start, but the picture changes only when the drop comes to rest in the tree.
    covered_ = true;
    Sound().Play(kSoundTargeted, kSoundAnyChannel);
    halo_->Reset();
    halo_->Flight();
}

// Sends a bonus up to the cloud, fading on the way. A second call during the flight is ignored, so
// the tip is not shown twice and the fade keeps its first values.
void GameDrop::FlyToCloud(int x, int y, double speed)
{
    if (state_ == TO_CLOUD || mainClip_ == nullptr)
        return;
    int cx = 0;
    int cy = 0;
    Centre(cx, cy);
    if (game_ != nullptr && game_->GetTips() != nullptr) {
        const int tip = kind_ == kBonusVertical   ? TipId::kVertical
                        : kind_ == kBonusAddDrops ? TipId::kAddDrops
                                                  : TipId::kHorizontal;
        game_->GetTips()->Show(tip, cx, cy - kTipAbove, nullptr, false);
    }
    // From y 400 to 100 gives 300 / 20 = 15 and a fade step of 100 / 15 = 6. Less than 20 px gives
    // 0, which must not be divided by, so the step is then 100.
    const int rise = (static_cast<int>(mainClip_->Y()) - y) / kFadeStretch;
    fadeStep_ = rise > 0 ? 100 / rise : 100;
    // Reused as the start of the rise; Tick measures from here when the fade may begin.
    startY_ = static_cast<int>(mainClip_->Y());
    targetY_ = y;
    mainClip_->MakeImagePrivate();  // it is faded in place
    mainClip_->SetDepth(kDepthToCloud);
    if (engine_ != nullptr)
        engine_->InvalidateOrder();
    RemoveMist();
    state_ = TO_CLOUD;
    mainClip_->MoveTo(Waypoint(x, y, Boost(speed)), true, kKeepDepth);
}

// Sends the drop straight up, a colour to its own band and a bonus out of the window. Returns
// false when it is already on its way, in the arc, dead or without a clip.
bool GameDrop::RiseToRainbow()
{
    if (state_ == DEAD || state_ == TO_RAINBOW || state_ == PATH || mainClip_ == nullptr)
        return false;
    state_ = TO_RAINBOW;
    const double px = mainClip_->X();
    const double ty = IsBonus() ? kBonusTopY : BandY(static_cast<int>(px));
    mainClip_->MoveTo(Waypoint(px, ty, Boost(kRiseSpeed)), true, kKeepDepth);
    // A drop hidden earlier has to be seen rising.
    ShowClips(true);
    halo_->Reset();
    halo_->Flight();
    // Only a drop that has a mist shows one vanishing. NewMist clears mistBorn_ for this clip, so
    // Tick does not turn it back into the lasting mist.
    if (mistClip_ != nullptr)
        NewMist(kClipMistVanish);
    return true;
}

// Uses the drop as a carrier for another picture that flies from (x, y) to the target. The state
// is the same as for a rising drop, so on arrival AdvanceToRainbow makes a band from it.
void GameDrop::LaunchToRainbow(int clipId, int x, int y, int targetX, int targetY, double speed)
{
    if (pictureBase_ != clipId || mainClip_ == nullptr) {
        const int keepKind = kind_;
        kind_ = kBonusVertical;  // a picture of its own, not a colour family
        ShowPicture(clipId);
        // Put back at once, since the halo asks for the colour through Kind.
        kind_ = keepKind;
        if (mainClip_ == nullptr)
            return;
        // Anchors the picture by its middle, in place of the bonus anchors ShowPicture has just
        // set.
        mainClip_->SetAnchors(mainClip_->PicW() / 2, mainClip_->PicH() / 2);
    }
    mainClip_->SetPos(x, y);
    mainClip_->SetDepth(kDepthIndicator);
    mainClip_->Play(CLIP_PLAY_FORWARD);
    if (engine_ != nullptr)
        engine_->InvalidateOrder();
    // An earlier arrival at the rainbow may have left the clips hidden.
    ShowClips(true);
    startY_ = y;
    targetY_ = targetY;
    state_ = TO_RAINBOW;
    mainClip_->MoveTo(Waypoint(targetX, targetY, Boost(speed)), true, kKeepDepth);
}

void GameDrop::Sparkle()
{
    state_ = SPARKLE;
    // Advance brings the drop back to rest when the halo has stopped spinning.
    halo_->Spin();
}

void GameDrop::TreeSparkle()
{
    state_ = TREE_SPARKLE;
    halo_->TreeSparkle();
}

// Swaps the drop's mist for a separate vanishing clip and hands it to the caller, who owns it from
// then on; the window is only lent it. Null means there was no mist or no clip could be made.
std::unique_ptr<LClip> GameDrop::DetachMist()
{
    if (mistClip_ == nullptr)
        return nullptr;
    std::unique_ptr<LClip> vanish = ClipLib::CreateClip(kClipMistVanish, false);
    if (vanish == nullptr)
        return nullptr;
    vanish->SetPos(mistClip_->X(), mistClip_->Y());
    vanish->SetDepth(kDepthMist);
    vanish->SetFrame(0);
    vanish->Play(CLIP_PLAY_FORWARD);
    if (!animated_)
        vanish->SetFrame(vanish->FrameCount() - 1);
    // Done only after the new clip exists, so on failure the drop keeps its mist.
    RemoveMist();
    if (engine_ != nullptr) {
        engine_->ShowClip(*vanish);
        engine_->InvalidateOrder();
    }
    return vanish;
}

// Moves the drop without touching state_, so nothing in Advance waits for the arrival on its
// account.
void GameDrop::QueueMove(double x, double y, double speed, int newDepth)
{
    if (mainClip_ != nullptr) {
        // The mist gets the same shift as the drop: from (100, 200) to (130, 180) both go 30 right
        // and 20 up. Taken before MoveTo, from the present position.
        const double dx = x - mainClip_->X();
        const double dy = y - mainClip_->Y();
        mainClip_->MoveTo(Waypoint(x, y, Boost(speed)), true, newDepth);
        if (mistClip_ != nullptr)
            mistClip_->MoveTo(Waypoint(mistClip_->X() + dx, mistClip_->Y() + dy, Boost(speed)), true,
                              kKeepDepth);
    }
    if (engine_ != nullptr)
        engine_->InvalidateOrder();
}

void GameDrop::SetAnimated(bool animated)
{
    animated_ = animated;
    if (!animated) {
        // What is already under way finishes at once as well.
        for (LClip* c : {mainClip_.get(), mistClip_.get()}) {
            if (c == nullptr)
                continue;
            // Turning animation on again later does not undo the hurried path or the period of 1.
            c->HurryWaypoints(kHiddenBoost);
            c->SetPeriod(1);
        }
    }
}

// Lets a change of covered_ show at once. In other states nothing is done, as SetState picks the
// picture when the drop comes to rest.
void GameDrop::RefreshPicture()
{
    if (state_ == RESTING && mainClip_ != nullptr)
        ShowRestPicture();
}

void GameDrop::RestartMist()
{
    // A running mist is not cut short, and a stopped puff is left for Tick to replace.
    if (mistClip_ != nullptr && !mistBorn_ && mistClip_->Mode() == CLIP_STOPPED) {
        mistClip_->Play(CLIP_PLAY_FORWARD);
        mistClip_->SetFrame(0);
    }
}

// Gives the anchor point, not the corner; TopLeft takes the anchors off. Without a clip both
// report the parking place.
void GameDrop::Position(int& x, int& y) const
{
    if (mainClip_ == nullptr) {
        x = kParked;
        y = kParked;
        return;
    }
    x = static_cast<int>(mainClip_->X());
    y = static_cast<int>(mainClip_->Y());
}

// The halo is not touched. While the main clip is hidden, Tick also stops centring the mist.
void GameDrop::ShowClips(bool show)
{
    if (mainClip_ != nullptr)
        mainClip_->SetVisible(show);
    if (mistClip_ != nullptr)
        mistClip_->SetVisible(show);
}

void GameDrop::Centre(int& x, int& y) const
{
    if (mainClip_ == nullptr) {
        x = kParked;
        y = kParked;
        return;
    }
    TopLeft(x, y);
    x += mainClip_->PicW() / 2;
    y += mainClip_->PicH() / 2;
}

void GameDrop::TopLeft(int& x, int& y) const
{
    if (mainClip_ == nullptr) {
        x = kParked;
        y = kParked;
        return;
    }
    // The position is cut to whole pixels before the anchor is taken off, so the corner moves in
    // step with Position.
    x = static_cast<int>(mainClip_->X()) - mainClip_->AlignX();
    y = static_cast<int>(mainClip_->Y()) - mainClip_->AlignY();
}

// Height at which the picture's middle lies on the band of its colour at x: the mean of both
// curves 50 px either side, shifted by sevenths of the arc's thickness, less half the picture.
// Kind 3 is unshifted.
int GameDrop::BandY(int x) const
{
    const int a = RainCurveA(x - kBandHalfWidth);
    const int b = RainCurveB(x - kBandHalfWidth);
    const int h = mainClip_ != nullptr ? mainClip_->PicH() : 0;
    // With curve A at 170 and B at 100 on both sides and a picture 40 high, the mean is 135 and
    // one band is 10; kind 5 gives 20 + 135 - 20 = 135. Dividing first keeps each shift a whole
    // number of bands.
    return (a - b) / 7 * (kind_ - 3) +
           (RainCurveB(x + kBandHalfWidth) + RainCurveA(x + kBandHalfWidth) + a + b) / 4 - h / 2;
}

bool GameDrop::HitTest(int x, int y) const
{
    return mainClip_ != nullptr && mainClip_->HitTest(x, y);
}

bool GameDrop::IsMoving() const
{
    return mainClip_ != nullptr && mainClip_->IsMoving();
}

// Takes both clips away; a second call finds nothing to do for them. halo_ itself stays, so the
// drop can be used again, and state_ is left as it is.
void GameDrop::Release(bool withHalo)
{
    RemoveMist();
    if (mainClip_ != nullptr) {
        mainClip_.reset();
    }
    // The next ShowPicture has to build a new clip, so no base may seem to be on show.
    pictureBase_ = -1;
    // With the flag the halo's balls burst; without it, as in the destructor, the halo is just
    // reset.
    if (withHalo)
        halo_->BurstAll();
    else
        halo_->Reset();
}
