/*
 * Keeps small balls hanging on springs around a drop, and lets them chain, fly off or burst as its
 * state changes. After Start the state methods choose spring and ring, while Tick runs the refill
 * timer, asks BallRing for a ball's target and moves it with HaloSpringStep. needsUpdate_ ties
 * this together: while it is set Tick works and MsUntilDue answers 0, and once the balls rest a
 * drop that stands still needs no spring work. Ball records belong to the pool, so a ball leaves
 * balls_ through GiveBack or by being handed over in TakeBalls.
 */
#include "game/objects/DropHalo.h"

#include <cmath>
#include <cstdlib>

#include "engine/EngineConstants.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/BallPool.h"
#include "game/objects/RandUnit.h"
#include "game/objects/RingOffsetTable.h"
#include "game/objects/SparkPool.h"
#include "platform/Random.h"

namespace {

constexpr int kDropDepth = -10;           // a ball's depth is layer + this
constexpr int kChainDepth = -11;          // balls of a drop on the tree
constexpr int kChainBalls = 9;            // balls of a chained drop
constexpr int kSpinUpdates = 35;          // the spinning states end after 36 updates
constexpr int kBallSpawnOffset = 20;      // new balls appear at the drop's top-left + this
constexpr int kColourGroups = 14;         // colour groups of the strip
constexpr int kStartRefillBase = 30000;   // ms
constexpr int kStartRefillRange = 22499;  // ms, random part of the first refill period
constexpr int kRefillRange = 14999;       // ms, random part of later refill periods
constexpr double kSettleSpeed = 0.005;    // pixels per update
constexpr double kBandInset = 5.0;        // pixels the band is narrowed by on each edge
constexpr double kRainbowSpeed = 0.005;   // fastest flight into the band

double Sign(double v)
{
    return (v > 0.0) - (v < 0.0);
}

// Takes off one turn at most and leaves negative values alone, so a must lie in 0 … 2 ×
// kRingAngles − 1.
int WrapAngle(int a)
{
    return a >= kRingAngles ? a - kRingAngles : a;
}

}  // namespace

// Integer division makes the steps uneven: row 5 gives 8 − 40 / 10 = 4, row 7 gives 8 − 56 / 10 =
// 3, and row 9 gives 1, which is raised to 2.
int HaloBallCount(int row)
{
    int n = 8 - (row * 8) / 10;
    if (n < 2)
        n = 2;
    if (n > 8)
        n = 8;
    return n;
}

// The order is pull, random push, damping, rest test, and the move last with the new velocity.
// With dx = 10, k = 0.1 and damping 0.3, from rest and without the random push, vx becomes −1,
// then −0.7, and the ball moves 0.7 pixels.
bool HaloSpringStep(double& cx, double& cy, double tx, double ty, double& vx, double& vy, double k,
                    double damping)
{
    const double dx = cx - tx;
    const double dy = cy - ty;
    const double ax = -dx * k;
    const double ay = -dy * k;
    vx += ax;
    vy += ay;
    // A little random push along the pull; the horizontal pull's sign
    // serves both axes.
    vx += RandUnit() * std::fabs(0.2 * vx) * Sign(ax);
    vy += RandUnit() * std::fabs(0.2 * vy) * Sign(ax);
    vx -= damping * vx;
    vy -= damping * vy;
    // Speed and distance must both be small, because a ball swinging through its target is not at
    // rest. dx and dy are the distances before this step.
    if (std::fabs(vx) < kSettleSpeed && std::fabs(vy) < kSettleSpeed && std::fabs(dx) < 1.0 &&
        std::fabs(dy) < 1.0) {
        cx = tx;
        cy = ty;
        return true;
    }
    cx += vx;
    cy += vy;
    return false;
}

DropHalo::DropHalo(LEngine* engine, BallPool* balls, SparkPool* sparks)
    : engine_(engine), needsUpdate_(true), state_(kInactive), lastX_(-1000.0), lastY_(-1000.0), param_(0),
      stiffness_(0.02), damping_(0.1), counter_(0), drop_(nullptr), pool_(balls), sparks_(sparks)
{}

DropHalo::~DropHalo()
{
    ReleaseAll();
}

void DropHalo::SetSpring(double k, double damping)
{
    stiffness_ = k;
    damping_ = damping;
}

// False for the state already held, so a repeated call does not restart the spin counter, and
// false while inactive.
bool DropHalo::Enter(int s)
{
    if (state_ == kInactive || state_ == s)
        return false;
    state_ = s;
    return true;
}

void DropHalo::ColourBall(HaloBall& b)
{
    const int c = drop_ != nullptr ? drop_->HaloColour() : 0;
    // Ring 0 gives groups 2c − 2 … 2c, ring 1 gives 2c − 1 or 2c + 1: colour 3 yields 4, 5, 6 or
    // 5, 7. Balls with a higher ring number keep the group they have.
    if (b.ring == 0)
        b.variant = EffectsRandom().Next() % 3 + 2 * c - 2;
    else if (b.ring == 1)
        b.variant = (EffectsRandom().Next() % 2 == 0) ? 2 * c + 1 : 2 * c - 1;
    LClip* clip = b.clip.get();
    const int frames = clip->Image() != nullptr ? clip->Image()->frameCount : 0;
    // For colour 0 the group can be −1 or −2; a negative step wraps to the
    // strip's last frame.
    clip->SetFrame(frames * b.variant / kColourGroups + b.ring);
    clip->SetDepth(b.layer + kDropDepth);
    if (drop_ != nullptr) {
        double x = 0.0;
        double y = 0.0;
        drop_->HaloTopLeft(x, y);
        clip->SetPos(x + kBallSpawnOffset, y + kBallSpawnOffset);
    }
    if (engine_ != nullptr)
        engine_->InvalidateOrder();
}

void DropHalo::AddBall(int a, bool inFront)
{
    HaloBall* b = pool_ != nullptr ? pool_->Acquire() : nullptr;
    if (b == nullptr)
        return;
    b->vx = 0.0;
    b->vy = 0.0;
    if (a == -1)
        a = EffectsRandom().Next() % kRingAngles;
    // The jitter is −3 … 2 steps. A sum outside the ring is not wrapped but replaced by a random
    // angle, so a ball asked for at angle 0 can end up elsewhere.
    a += EffectsRandom().Next() % 6 - 3;
    if (a < 0 || a >= kRingAngles)
        a = EffectsRandom().Next() % kRingAngles;
    b->angle = a;
    b->layer = inFront ? -1 : ((EffectsRandom().Next() % 2 == 1) ? -1 : 1);
    b->variant = EffectsRandom().Next() % kColourGroups;
    b->ring = EffectsRandom().Next() % 5;
    ColourBall(*b);
    balls_.push_back(b);
}

void DropHalo::RemoveRandomBall()
{
    if (balls_.empty())
        return;
    const size_t i = static_cast<size_t>(EffectsRandom().Next()) % balls_.size();
    GiveBack(*balls_[i]);
    balls_.erase(balls_.begin() + static_cast<long>(i));
    // The others turn a quarter step so that the gap does not show.
    for (HaloBall* b : balls_)
        b->angle = WrapAngle(b->angle + 9);
}

void DropHalo::Start(double x, double y, HaloDrop* drop, int row)
{
    if (state_ != kInactive)
        return;
    state_ = kStarted;
    SetSpring(0.1, 0.3);
    // Must be set before the first AddBall, because ColourBall reads the drop's colour and
    // position.
    drop_ = drop;
    lastX_ = x;
    lastY_ = y;
    const int n = HaloBallCount(row);
    for (int i = 0; i < n; ++i)
        AddBall(i * kRingAngles / n, n < 4);
    needsUpdate_ = true;
    refillTimer_.Start(kStartRefillBase + EffectsRandom().Next() % kStartRefillRange, true);
}

void DropHalo::Settle()
{
    // Enter stands last in the test because it changes the state: a halo in one of the tree states
    // must be turned away before it.
    if (state_ == kSettled || state_ == kTreeSparkle || state_ == kChain || !Enter(kSettled))
        return;
    SetSpring(0.04, 0.1);
}

void DropHalo::HoverBad(int length)
{
    if (!Enter(kHoverBad))
        return;
    SetSpring(0.02, 0.1);
    param_ = length;
}

void DropHalo::HoverOk(int length)
{
    if (!Enter(kHoverOk))
        return;
    SetSpring(0.02, 0.1);
    param_ = length;
}

void DropHalo::Spin()
{
    if (!Enter(kSpin))
        return;
    SetSpring(0.06, 0.1);
    counter_ = 0;
}

void DropHalo::TreeSparkle()
{
    if (!Enter(kTreeSparkle))
        return;
    SetSpring(0.06, 0.1);
    counter_ = 0;
}

// Tops the halo up towards nine balls, then gives each an angle on one of two arcs or returns it
// to the pool. The end colours use one arc: colour 6 gives up balls meant for the first, colour 0
// those for the second.
void DropHalo::Chain()
{
    if (!Enter(kChain))
        return;
    const int c = drop_ != nullptr ? drop_->HaloColour() : 0;

    for (int i = BallCount(); i < kChainBalls && pool_ != nullptr; ++i) {
        HaloBall* b = pool_->Acquire();
        if (b == nullptr)
            continue;
        b->vx = 0.0;
        b->vy = 0.0;
        b->angle = EffectsRandom().Next() % kRingAngles;
        b->ring = EffectsRandom().Next() % 2;
        ColourBall(*b);
        balls_.push_back(b);
    }

    std::vector<HaloBall*> kept;
    kept.reserve(balls_.size());
    for (HaloBall* b : balls_) {
        if (b->ring > 1) {
            b->ring = EffectsRandom().Next() % 2;
            ColourBall(*b);
        }
        b->clip->SetDepth(kChainDepth);
        int lo;
        int hi;
        // A ball of ring 0 needs an even draw and a group of at least c for the first arc; other
        // balls need just the group. For colour 3, group 5 on ring 1 takes the first arc.
        if ((b->ring != 0 || EffectsRandom().Next() % 2 == 0) && b->variant >= c) {
            if (c == 6) {
                GiveBack(*b);
                continue;
            }
            lo = 0;
            hi = 5;
        } else {
            if (c == 0) {
                GiveBack(*b);
                continue;
            }
            lo = 23;
            hi = 27;
        }
        // The first arc is 0 … 5, the second 23 … 27; groups above 6 move on by three, to 3 … 8 or
        // 26 … 30, before the wrap.
        int a = lo + EffectsRandom().Next() % (hi - lo + 1);
        if (b->variant > 6)
            a += 3;
        b->angle = WrapAngle(a);
        kept.push_back(b);
    }
    // Balls given back are missing from kept, so balls_ no longer points at records the pool may
    // lend out again.
    balls_.swap(kept);
    if (engine_ != nullptr)
        engine_->InvalidateOrder();
    SetSpring(0.02, 0.1);
    needsUpdate_ = true;
}

// Does not go through Enter, so it also works from kInactive. From here on the clips' own moves
// carry the balls, and Tick stops applying springs.
void DropHalo::ToRainbow(const BandQuad& q)
{
    if (state_ == kToRainbow)
        return;
    state_ = kToRainbow;
    const int left = q.topLeftX;
    const int right = q.topRightX;
    const int tly = q.topLeftY + static_cast<int>(kBandInset);
    const int bly = q.bottomLeftY - static_cast<int>(kBandInset);
    const int try_ = q.topRightY + static_cast<int>(kBandInset);
    const int bry = q.bottomRightY - static_cast<int>(kBandInset);
    const int width = right - left;

    for (HaloBall* b : balls_) {
        const int a = width != 0 ? EffectsRandom().Next() % width : 0;
        // The height follows the group along both edges: on an edge from 105 to 165, group 7 gets
        // 105 + 60 × 7 / 14 = 135. ty then interpolates between the two edges.
        const int yl = tly + (bly - tly) * b->variant / kColourGroups;
        const int yr = try_ + (bry - try_) * b->variant / kColourGroups;
        // A band of no width has one point per colour: its left edge.
        const int ty = width != 0 ? yl + (yr - yl) * a / width : yl;
        const double speed = kRainbowSpeed / 3 + RandUnit() * (kRainbowSpeed - kRainbowSpeed / 3);
        b->clip->MoveTo(Waypoint(left + a, ty, speed), true, kKeepDepth);
    }
}

void DropHalo::Flight()
{
    if (!Enter(kFlight))
        return;
    for (HaloBall* b : balls_)
        b->clip->SetDepth(-14 + EffectsRandom().Next() % 3);
    if (engine_ != nullptr)
        engine_->InvalidateOrder();
    SetSpring(0.06, 0.1);
}

void DropHalo::TakeBalls(std::vector<HaloBall*>& out)
{
    out.insert(out.end(), balls_.begin(), balls_.end());
    balls_.clear();
}

// The listed balls must have left their former halo, as TakeBalls ensures; a record held twice
// would be given back twice.
void DropHalo::AddBalls(const std::vector<HaloBall*>& list)
{
    balls_.insert(balls_.end(), list.begin(), list.end());
}

void DropHalo::ReleaseAll()
{
    for (HaloBall* b : balls_)
        GiveBack(*b);
    balls_.clear();
}

void DropHalo::GiveBack(HaloBall& b)
{
    if (pool_ != nullptr)
        pool_->Release(b.clip.get());
}

void DropHalo::BurstBall(HaloBall& b)
{
    if (sparks_ != nullptr)
        sparks_->Burst(2 * b.variant, b.clip->X(), b.clip->Y(), false, true, 3);
}

void DropHalo::BurstAll()
{
    for (HaloBall* b : balls_) {
        // Sparks come first: BurstBall reads the clip's position, which is the pool's to change
        // after GiveBack.
        BurstBall(*b);
        GiveBack(*b);
    }
    balls_.clear();
}

void DropHalo::Reset()
{
    ReleaseAll();
    lastX_ = -1000.0;
    lastY_ = -1000.0;
    needsUpdate_ = true;
}

void DropHalo::Tick(int elapsedMs, double x, double y, int step)
{
    // The refill runs first because its signal sets needsUpdate_, which lets the springs run in
    // this same tick.
    RefillStep(elapsedMs);

    if (state_ == kToRainbow) {
        LandArrivedBalls();
        return;
    }

    if (x == lastX_ && y == lastY_ && !needsUpdate_)
        return;
    lastX_ = x;
    lastY_ = y;
    needsUpdate_ = false;

    // The old count is compared, so 36 updates spin and the 37th changes the state. The state is
    // set directly, not through Chain(), so the balls keep their number and groups.
    if (state_ == kTreeSparkle) {
        if (counter_++ > kSpinUpdates) {
            state_ = kChain;
            counter_ = 0;
        }
    } else if (state_ == kSpin) {
        if (counter_++ > kSpinUpdates) {
            Settle();
            counter_ = 0;
        }
    }

    const int colour = drop_ != nullptr ? drop_->HaloColour() : 0;
    for (HaloBall* b : balls_) {
        // BallRing may turn the ball's angle, so it has to run before the target is computed.
        const int ring = BallRing(*b, step, colour);
        LClip* clip = b->clip.get();
        double cx = clip->X();
        double cy = clip->Y();
        const double tx = x + RingOffsetX(b->angle, ring);
        const double ty = y + RingOffsetY(b->angle, ring);
        if (!HaloSpringStep(cx, cy, tx, ty, b->vx, b->vy, stiffness_, damping_))
            needsUpdate_ = true;
        clip->SetPos(cx, cy);
    }
}

int DropHalo::MsUntilDue() const
{
    if (state_ == kToRainbow || needsUpdate_)
        return 0;
    // These are the states of RefillStep without kToRainbow, which has already answered 0; the two
    // lists must change together.
    const bool refills = (state_ >= kStarted && state_ <= kHoverOk) || state_ == kFlight;
    return refills ? refillTimer_.UntilSignal() : kNotDueMs;
}

// The refill timer's tick: the halo gains or loses a ball towards the count
// for the drop's row, and the timer takes a new random period.
void DropHalo::RefillStep(int elapsedMs)
{
    const bool refills = (state_ >= kStarted && state_ <= kHoverOk) || state_ == kToRainbow ||
                         state_ == kFlight;
    // Step is not called outside the refilling states, so the timer stands still there. One signal
    // moves the count by one ball: going from 8 to 4 takes four signals.
    if (refills && refillTimer_.Step(elapsedMs)) {
        refillTimer_.Start(kStartRefillBase + EffectsRandom().Next() % kRefillRange, true);
        // A drop that sank deeper carries fewer balls; one that rose gets more.
        const int target = HaloBallCount(drop_ != nullptr ? drop_->HaloRow() : 0);
        const int m = BallCount();
        if (m < target)
            AddBall(-1, false);
        else if (m >= 3 && target < m)
            RemoveRandomBall();
        needsUpdate_ = true;
    }
}

// The balls that reached the rainbow burst and go back to their pool; the
// others fly on.
void DropHalo::LandArrivedBalls()
{
    std::vector<HaloBall*> flying;
    for (HaloBall* b : balls_) {
        if (!b->clip->IsMoving()) {
            BurstBall(*b);
            GiveBack(*b);
        } else {
            flying.push_back(b);
        }
    }
    balls_.swap(flying);
}

// The ring ball b keeps to in the current state (turning it where the state
// spins); step is the drop's hover step, colour the drop's halo colour.
int DropHalo::BallRing(HaloBall& b, int step, int colour)
{
    int ring = kRing15;
    switch (state_) {
    case kHoverBad:
        ring = kRing10;
        break;
    case kHoverOk:
        // With a length of 10, steps 0 … 4 use ring 20 and later ones ring 10.
        ring = step < param_ / 2 ? kRing20 : kRing10;
        break;
    case kSpin:
    case kTreeSparkle:
        b.angle = WrapAngle(b.angle + 1);
        ring = kRing20;
        break;
    case kChain:
        ring = b.variant == colour ? kRing15 : kRing20;
        break;
    case kFlight: {
        if (EffectsRandom().Next() % 2 == 0)
            b.angle = WrapAngle(b.angle + 1);
        static const int kJitterRings[3] = {kRing15, kRing10, kRing20};
        ring = kJitterRings[EffectsRandom().Next() % 3];
        break;
    }
    default:
        break;
    }
    return ring;
}
