/*
 * Shows short help bubbles, each with an arrow, and decides from a table of limits whether a
 * requested tip may appear. Show asks CanShow, builds the arrow and bubble clips, places them,
 * books the showing in the tip's row and stores the pair in displays_. Tick is the only clock: it
 * advances time_, which the spacing rules compare against, ages the bubbles and carries out each
 * fade that age or a click has started. A row's showing flag has to agree with displays_, so a
 * bubble is taken down through DestroyDisplay, followed by removal of its entry. Save and Load
 * carry the clock, the level and the counts, but not the bubbles on screen.
 */
#include "game/objects/Tips.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/BitmapFont.h"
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
#include "game/objects/ObjectSettings.h"
#include "platform/Translate.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "content/SoundTable.h"

namespace {

constexpr int kTextInsetX = 15;  // text inset left and right, pixels
constexpr int kTextInsetY = 30;  // text inset top and bottom, pixels
constexpr int kLetterSpacing = -2;
constexpr int kLineGap = -5;
constexpr int kArrowPeriodMs = 400;
constexpr int kBubbleFreeDepth = -3000;                         // placement 6: a bubble without an arrow
// The fade counter starts at 1 and grows by 3 a tick: after 84 ticks it is 253 and the display
// stays, after 85 it is 256 and the display ends.
constexpr int kFadeEnd = 254;                                   // a display ends once its fade exceeds this
constexpr double kDriftSpeed = 0.001;                           // upward drift of a fading bubble
constexpr int kDriftTarget = -1000;                             // y the fading bubble drifts towards
constexpr int kPlayAreaRight = kPlayAreaLeft + kPlayAreaWidth;  // 585

// clang-format off
const TipRecord kTable[Tips::kTipCount] = {
    { 0, 6, 0, 0, 11, nullptr, 0, 0, 1, false, Tips::kNever },
    { 1, 3, 3, 6, 1, N_("A pulsating cloud shows that you can place the drop of the proper colour on it."),
      0, 0, -1, false, Tips::kNever },
    { 2, 1, 2, 5, 1, N_("This drop may be sent to the tree. Click it or press Enter."),
      0, 0, -1, false, Tips::kNever },
    { 3, 3, 1, 2, 1, N_("All seven colours have been collected: they go to the rainbow."),
      0, 0, -1, false, Tips::kNever },
    { 4, 3, 2, 4, 1, N_("Only the upper layer drops may be sent to the tree."),
      0, 0, -1, false, Tips::kNever },
    { 5, 2, 1, 2, 1, N_("Bonus - the vertical row of drops has been destroyed."),
      0, 0, -1, false, Tips::kNever },
    { 6, 2, 1, 2, 1, N_("Bonus - the lower row of drops has been absorbed by the land."),
      0, 0, -1, false, Tips::kNever },
    { 7, 2, 1, 2, 1, N_("Bonus - new drops will be added from a cloud."),
      0, 0, -1, false, Tips::kNever },
    { 8, 2, 1, 1, 1, N_("Choose the cloud to add more drops."),
      0, 0, -1, false, Tips::kNever },
    { 9, 1, 1, 3, 1, N_("The number of drops in the field now."),
      0, 0, -1, false, Tips::kNever },
    { 10, 1, 1, 3, 1, N_("The target: clear the field down to this many drops to complete the level."),
      0, 0, -1, false, Tips::kNever },
    { 11, 0, 0, 0, 0, N_("This drop is covered from the top. It cannot go to the tree."),
      0, 0, -1, false, Tips::kNever },
    { 12, 0, 0, 0, 0, N_("This drop cannot go to the tree now: its colour does not fit."),
      0, 0, -1, false, Tips::kNever },
    // TRANSLATORS: keep the eight blanks at the start of these two tips.
    { 13, 6, 1, 1, 1, N_("        SPACE - pause game."), 0, 0, -1, false, Tips::kNever },
    { 14, 6, 1, 1, 1, N_("        F1 - Help window."), 0, 0, -1, false, Tips::kNever },
    { 15, 6, 1, 1, 1, N_("You may disable tips in options."), 0, 0, -1, false, Tips::kNever },
    { 16, 6, 1, 2, 1, N_("The aim of the game is to build a rainbow across the whole sky."),
      0, 0, -1, false, Tips::kNever },
    { 17, 6, 1, 1, 1, nullptr, 0, 0, -1, false, Tips::kNever },
    { 18, 6, 7, 7, 1, N_("Click or press Enter to play the current level."), 0, 0, -1, false, Tips::kNever },
};
// clang-format on

// Time differences in 64 bits: the "never" stamp is far in the past.
int64_t Since(int now, int then)
{
    // With a clock of 2140000000 and the stamp -9999999 the difference is 2149999999, which no
    // longer fits a 32-bit int. At clock 0 it is 9999999, well over both spacings, so a tip never
    // shown passes at once.
    return static_cast<int64_t>(now) - static_cast<int64_t>(then);
}

}  // namespace

Tips::Tips(LEngine* engine, RunningGame* game)
    : textWidth_(0), engine_(engine), game_(game), shown_(true), time_(0), lastTipTime_(kNever), level_(0),
      font_()
{
    // The counts and stamps change while playing, so each object works on its own copy and kTable
    // keeps the starting values.
    std::copy(kTable, kTable + kTipCount, table_);
    if (engine_ != nullptr)
        font_ = std::make_unique<BitmapFont>(kClipTipsFont, kFontCharsetTips);
}

Tips::~Tips()
{
    HideAll();
}

const TipRecord* Tips::Tip(int id) const
{
    if (id < 0 || id >= kTipCount)
        return nullptr;
    return &table_[id];
}

// The checks run from the strictest to those that can be waived: the id and the level parity bind
// even a forced tip, while priority 0 or force skips everything after them. Nothing is changed
// here, so it may be asked at any time.
bool Tips::CanShow(int id, bool force) const
{
    const TipRecord* t = Tip(id);
    if (t == nullptr)
        return false;
    // Row 0 has parity 1: on level 4 the remainder is 0 and the tip is refused, on level 5 it
    // passes.
    if (t->levelParity != -1 && t->levelParity != level_ % 2)
        return false;
    if (t->priority == 0 || force)
        return true;
    if (t->shownInGame >= t->maxPerGame || t->shownInLevel >= t->maxPerLevel)
        return false;
    // Both spacings must have run out. If some tip last showed at 5000, another one is refused up
    // to 21999 and allowed from 22000; the same tip has to wait until 105000.
    if (Since(time_, t->lastShown) < kSameTipMs || Since(time_, lastTipTime_) < kAnyTipMs)
        return false;
    // A fading bubble still counts, so an ordinary tip waits until Tick has removed it.
    if (!displays_.empty())
        return false;
    // A tip has to wait for its betters: one of priority 11 is refused while any row of priority 1
    // has not been shown in this level. Rows of priority 0 are left out, as they stand outside the
    // order.
    for (const TipRecord& other : table_) {
        if (other.priority != 0 && other.priority < t->priority && other.shownInLevel == 0)
            return false;
    }
    return true;
}

void Tips::DefaultPosition(int bubbleW, int bubbleH, int& x, int& y)
{
    x = (kPlayAreaWidth - bubbleW) / 2 + kPlayAreaLeft;
    y = (kPlayAreaHeight - bubbleH) / 4;
}

// For placements 0 to 5, flip puts the bubble below or to the right of the arrow, otherwise it
// goes above or to the left. (x, y) is the point of the arrow, so the arrow's size is added to
// leave room for it.
void Tips::BubblePosition(int placement, bool flip, int x, int y, int arrowW, int arrowH, int bubbleW,
                          int bubbleH, int textWidth, int arrowDepth, int& bx, int& by, int& depth)
{
    depth = arrowDepth;
    switch (placement) {
    case 0:
    case 1:
    case 2:
        // Half the text width, not half the bubble width, is taken off: x 400 with a text width of
        // 270 gives 265.
        bx = std::max(kPlayAreaLeft, x - textWidth / 2);
        if (textWidth + bx > kWindowWidth)
            bx = kWindowWidth - kPlayAreaLeft - textWidth;
        by = flip ? y + arrowH : y - bubbleH - arrowH;
        break;
    case 3:
    case 4:
    case 5:
        bx = flip ? x + arrowW : x - bubbleW - arrowW;
        by = y - bubbleH / 2;
        break;
    default:
        // Without an arrow, x is the bubble's own left edge and is only kept inside the play area:
        // a bubble 200 wide at x 450 would end at 650, past 585, so it moves to 385.
        if (x + bubbleW > kPlayAreaRight)
            bx = kPlayAreaRight - bubbleW;
        else if (x < kPlayAreaLeft)
            bx = kPlayAreaLeft;
        else
            bx = x;
        by = y;
        depth = kBubbleFreeDepth;
        break;
    }
}

void Tips::Show(int id, int x, int y, const char* text, bool force)
{
    if ((game_ != nullptr && game_->IsDemo()) || !shown_)
        return;
    if (!CanShow(id, force))
        return;
    // A forced tip or one of priority 0 can be asked for while its own bubble is still up. The old
    // bubble goes first, which also clears the showing flag tested below.
    Hide(id);
    TipRecord& tip = table_[id];
    if (tip.showing)
        return;

    Sound().Play(kSoundTips, kSoundAnyChannel);
    // The table holds the English texts, marked by N_ for extraction, and they are translated only
    // here, when shown. A row without a text gives an empty bubble unless the caller brings one.
    if (text == nullptr)
        text = tip.text != nullptr ? Tr(tip.text) : "";

    // Placements 0 and 3 pick the side by the half of the window the point lies in: at y 120 the
    // bubble goes below the arrow, at y 400 above it. Placements 1 and 5 are never flipped; 2, 4
    // and 6 keep true.
    const int placement = tip.placement;
    bool flip = true;
    if (placement == 0)
        flip = y < 300;
    else if (placement == 1 || placement == 5)
        flip = false;
    else if (placement == 3)
        flip = x < 300;

    Display d = {id, nullptr, nullptr, 0, 0};
    if (engine_ != nullptr) {
        int arrowId;
        if (placement >= 3 && placement <= 5)
            arrowId = flip ? kClipTipsArrowLeft : kClipTipsArrowRight;
        else
            arrowId = flip ? kClipTipsArrowUp : kClipTipsArrowDown;
        // Arrow and bubble get images of their own: they are faded out.
        AddArrow(d, arrowId, placement, x, y);
        AddBubble(d, text);
    }

    // The default place depends on the bubble's size, so it can only be worked out once AddBubble
    // has made the clip, and it must be known before PlaceBubble runs.
    if (x == kNoPosition && y == kNoPosition && d.bubble != nullptr)
        DefaultPosition(d.bubble->PicW(), d.bubble->PicH(), x, y);

    // Forced tips are booked too, so they use up the limits and hold back the next ordinary tip.
    tip.shownInLevel += 1;
    tip.shownInGame += 1;
    tip.lastShown = time_;
    tip.showing = true;
    lastTipTime_ = time_;

    PlaceBubble(d, placement, flip, x, y);
    // Moving the display hands over only the pointers. The clips stay where they are in memory, so
    // what the engine was lent remains valid, also when the vector grows.
    displays_.push_back(std::move(d));
}

// The arrow clip arrowId of display d, anchored at its tip and shown at
// (x, y) (hidden for placement 6), added to the window.
void Tips::AddArrow(Display& d, int arrowId, int placement, int x, int y)
{
    d.arrow = ClipLib::CreateClip(arrowId, true);
    if (d.arrow != nullptr) {
        d.arrow->SetPeriod(kArrowPeriodMs);
        const int w = d.arrow->PicW();
        const int h = d.arrow->PicH();
        // The anchor is the middle of the edge the arrow points to, so that SetPos puts its point
        // on the target: a left arrow 30 high is anchored at (0, 15).
        if (arrowId == kClipTipsArrowLeft)
            d.arrow->SetAnchors(0, h / 2);
        else if (arrowId == kClipTipsArrowRight)
            d.arrow->SetAnchors(w, h / 2);
        else if (arrowId == kClipTipsArrowUp)
            d.arrow->SetAnchors(w / 2, 0);
        else
            d.arrow->SetAnchors(w / 2, h);
        if (placement == 6)
            d.arrow->SetVisible(false);
        else
            d.arrow->SetPos(x, y);
        engine_->ShowClip(*d.arrow);
    }
}

// The bubble clip of display d, added to the window, with text wrapped and
// drawn into its own image.
void Tips::AddBubble(Display& d, const char* text)
{
    d.bubble = ClipLib::CreateClip(kClipTipsBackground, true);
    if (d.bubble != nullptr) {
        engine_->ShowClip(*d.bubble);
        const int bw = d.bubble->PicW();
        const int bh = d.bubble->PicH();
        // The size is held at 0 or more before the cast: for a picture narrower than both insets,
        // a negative width such as -10 would become 65526 in a Uint16.
        SDL_Rect box = {static_cast<Sint16>(kTextInsetX), static_cast<Sint16>(kTextInsetY),
                        static_cast<Uint16>(std::max(0, bw - 2 * kTextInsetX)),
                        static_cast<Uint16>(std::max(0, bh - 2 * kTextInsetY))};
        // Kept for PlaceBubble, which runs later in the same Show and centres the bubble by it.
        textWidth_ = bw - 2 * kTextInsetX;
        if (font_ != nullptr && d.bubble->Surface() != nullptr) {
            const std::string wrapped = font_->WrapText(text, box.w, kLetterSpacing);
            font_->DrawParagraph(d.bubble->Surface(), wrapped, &box, kLetterSpacing, kLineGap);
        }
        d.bubble->MarkChanged();
    }
}

// Puts the bubble of display d beside its arrow at (x, y).
void Tips::PlaceBubble(Display& d, int placement, bool flip, int x, int y)
{
    if (d.bubble == nullptr)
        return;
    const int aw = d.arrow != nullptr ? d.arrow->PicW() : 0;
    const int ah = d.arrow != nullptr ? d.arrow->PicH() : 0;
    // Without an arrow the bubble keeps its own depth, except in placement 6, which sets a fixed
    // one.
    const int az = d.arrow != nullptr ? d.arrow->Z() : d.bubble->Z();
    int bx = 0;
    int by = 0;
    int depth = 0;
    BubblePosition(placement, flip, x, y, aw, ah, d.bubble->PicW(), d.bubble->PicH(), textWidth_, az, bx, by,
                   depth);
    d.bubble->SetPos(bx, by);
    d.bubble->SetDepth(depth);
    // The bubble joined the window in AddBubble with another depth, so the drawing order has to be
    // worked out again.
    engine_->InvalidateOrder();
}

// Frees the clips and clears the row's flag but leaves the entry in displays_: the caller must
// erase it or clear the list.
void Tips::DestroyDisplay(Display& d)
{
    d.bubble.reset();
    d.arrow.reset();
    if (d.id >= 0 && d.id < kTipCount)
        table_[d.id].showing = false;
}

bool Tips::Hide(int id)
{
    for (size_t i = 0; i < displays_.size(); ++i) {
        if (displays_[i].id == id) {
            DestroyDisplay(displays_[i]);
            // Erasing shifts the later entries down, which does no harm as the loop is left at
            // once.
            displays_.erase(displays_.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

void Tips::HideAll()
{
    for (Display& d : displays_)
        DestroyDisplay(d);
    displays_.clear();
}

// A display first ages, then fades. The tick that ends its life only sets fade to 1, so the first
// alpha step comes with the next tick. Ageing goes by elapsed time, fading by the number of ticks.
void Tips::Tick(int elapsedMs)
{
    time_ += elapsedMs;
    for (size_t i = 0; i < displays_.size();) {
        Display& d = displays_[i];
        if (d.fade == 0) {
            d.age += elapsedMs;
            if (d.age > kLifeMs - 1)
                d.fade = 1;
            ++i;
            continue;
        }
        if (d.bubble != nullptr) {
            // The flight is started once and then left to run. It keeps the bubble's x, so the
            // drift goes straight up.
            if (!d.bubble->IsMoving())
                d.bubble->MoveTo(Waypoint(d.bubble->X(), kDriftTarget, kDriftSpeed), true, kKeepDepth);
            // This changes the clip's own pixels for good, which is why every arrow and bubble
            // needs an image that is not shared.
            if (d.bubble->Surface() != nullptr)
                FadeAlpha(d.bubble->Surface(), kFadeStep);
            d.bubble->MarkChanged();
        }
        if (d.arrow != nullptr) {
            if (d.arrow->Surface() != nullptr)
                FadeAlpha(d.arrow->Surface(), kFadeStep);
            d.arrow->MarkChanged();
        }
        d.fade += kFadeStep;
        if (d.fade > kFadeEnd) {
            DestroyDisplay(d);
            displays_.erase(displays_.begin() + static_cast<long>(i));
            // The next display has moved into place i, so the index stays; advancing it would skip
            // that display for this tick.
            continue;
        }
        ++i;
    }
}

int Tips::MsUntilDue() const
{
    int due = kNotDueMs;
    for (const Display& d : displays_) {
        if (d.fade != 0)
            return 0;  // a fade takes one step per tick
        // Bubbles aged 2000 and 6500 ms give 5000 and 500, so the result is 500.
        due = std::min(due, std::max(0, kLifeMs - d.age));
    }
    return due;
}

// Only marks the bubble; Tick does the fading and the removal. The oldest bubble under the point
// takes the click, and one already fading lets it through.
bool Tips::OnClick(int x, int y)
{
    for (Display& d : displays_) {
        if (d.fade != 0 || d.bubble == nullptr)
            continue;
        if (d.bubble->HitTest(x, y)) {
            d.fade = 1;
            return true;
        }
    }
    return false;
}

// The per-game counts stay, so a tip that has reached its limit for the game remains refused in
// later levels. The clock runs on too; the spacings restart because the stamps go back to kNever.
void Tips::NewLevel(int level)
{
    HideAll();
    level_ = level;
    lastTipTime_ = kNever;
    for (TipRecord& t : table_) {
        t.shownInLevel = 0;
        t.lastShown = kNever;
    }
}

// Per-level counts and the rows' own stamps are left as they are; NewLevel resets those.
void Tips::Clear()
{
    HideAll();
    lastTipTime_ = kNever;
    for (TipRecord& t : table_)
        t.shownInGame = 0;
}

void Tips::Save(SaveWriter& writer, const char* prefix) const
{
    const std::string p = std::string(prefix) + "Tips.";
    writer.Put(p, "Time", time_);
    writer.Put(p, "TimeLastTip", lastTipTime_);
    writer.Put(p, "CurrLevel", level_);
    for (int i = 0; i < kTipCount; ++i) {
        const TipRecord& t = table_[i];
        char key[32];
        char value[64];
        std::snprintf(key, sizeof key, "TipsNumber%d", i);
        // Written as in-game count, in-level count and stamp, for example "2 1 45000"; Load reads
        // the three in the same order. Three ints of up to 11 characters with two blanks and the
        // end mark take 36 bytes at most.
        std::snprintf(value, sizeof value, "%d %d %d", t.shownInGame, t.shownInLevel, t.lastShown);
        writer.Put(p, key, value);
    }
}

bool Tips::Load(SaveReader& reader, const char* prefix)
{
    const std::string p = std::string(prefix) + "Tips.";
    // Every value is optional: an older file without the tips still loads.
    reader.Get(p, "Time", time_, true);
    reader.Get(p, "TimeLastTip", lastTipTime_, true);
    reader.Get(p, "CurrLevel", level_, true);
    for (int i = 0; i < kTipCount; ++i) {
        TipRecord& t = table_[i];
        char key[32];
        std::snprintf(key, sizeof key, "TipsNumber%d", i);
        std::string v;
        const bool found = reader.Get(p, key, v, true);
        // These values stand for whatever sscanf does not fill: a missing entry leaves all three,
        // and a shortened "2 1" still gives the counts with the stamp kNever.
        int inGame = 0;
        int inLevel = 0;
        int last = kNever;
        if (found)
            std::sscanf(v.c_str(), "%d %d %d", &inGame, &inLevel, &last);
        t.shownInGame = inGame;
        t.shownInLevel = inLevel;
        t.lastShown = last;
        t.showing = false;
    }
    return true;
}
