/*
 * Keeps the falling drops in a grid of columns, stored row by row from the top, so adding the
 * column count to a cell index goes one row down. Each occupied cell owns its drop; moving a drop
 * means moving the pointer to its new cell at once, while the drop's own state machine animates
 * the way there. Special actions such as strikes, absorption and levelling only start timers and
 * states. Tick then advances the drops, deletes finished ones and closes the gaps, and StrikeDone
 * and SettleDone report when the effects are over. Init must set the column count before drops can
 * be added or loaded.
 */
#include "game/GameField.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/EngineConstants.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameDrop.h"
#include "game/WindowPicture.h"
#include "game/RunningGame.h"
#include "game/model/TipId.h"
#include "game/objects/RainCurves.h"
#include "game/objects/Tips.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"
#include "platform/Random.h"

namespace {

constexpr int kStrikeStepMs = 200;    // vertical lightning: one drop every 200 ms, top first
constexpr int kAbsorbStepMs = 300;    // horizontal lightning: one drop every 300 ms
constexpr int kCollapseStepMs = 100;  // a collapsing column: one drop every 100 ms, lowest first
constexpr int kLevelFallMs = 10;      // levelling: the higher column closes up 10 ms apart
constexpr double kCloudSpeed = 0.01;  // bonus drops rising to the cloud

// Shuffles v with the rules' sequence.
template <typename T> void Shuffle(std::vector<T>& v)
{
    // Walks from the back and swaps each element with one at or before it, so a vector of n
    // elements takes n - 1 draws from the shared sequence, and an empty or single-element one
    // takes none. Extra or missing calls here would shift every later draw from that sequence.
    for (size_t i = v.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(RulesRandom().Next()) % i;
        std::swap(v[i - 1], v[j]);
    }
}

// The kinds are not contiguous: 0 to 6 are colours and 8 to 10 are bonuses, so 7 is rejected along
// with negative and larger values.
bool ValidKind(int kind)
{
    return (kind >= 0 && kind < GameDrop::kColours) ||
           (kind >= GameDrop::kBonusVertical && kind <= GameDrop::kBonusHorizontal);
}

}  // namespace

// With no columns yet, half the play width is the same origin that Init computes for a field of
// width zero.
GameField::GameField(LEngine* engine)
    : owner_(nullptr), engine_(engine), columns_(0), originX_(kPlayWidth / 2), full_(false), animated_(true),
      warnings_(engine)
{}

GameField::~GameField()
{
    Clear();
}

// Drops and clips of the previous game are destroyed before the grid is resized. A negative column
// count becomes 0, which leaves no cells and makes AddDrop report a full field.
void GameField::Init(RunningGame* owner, int columns)
{
    Clear();
    owner_ = owner;
    columns_ = columns > 0 ? columns : 0;
    cells_.clear();
    cells_.resize(static_cast<size_t>(columns_) * kRows);
    columnCounters_.assign(static_cast<size_t>(columns_), 0);
    originX_ = (kPlayWidth - kCellW * columns_) / 2;
    full_ = false;
}

// Empties the cells but keeps the grid's size, the column count and the full flag; Init is what
// resets those.
void GameField::Clear()
{
    warnings_.Clear();
    detachedClips_.clear();  // each leaves the window as it goes
    for (std::unique_ptr<GameDrop>& d : cells_)
        d.reset();  // its destructor takes its clips out of the window
}

// Coordinates outside the grid give null just like an empty cell, so callers can probe neighbours
// without checking the edges first.
GameDrop* GameField::At(int c, int r) const
{
    if (c < 0 || c >= columns_ || r < 0 || r >= kRows)
        return nullptr;
    return cells_[static_cast<size_t>(Index(c, r))].get();
}

// On refusal the drop is destroyed with the by-value parameter, because ownership has already
// passed to this call.
bool GameField::Put(int c, int r, std::unique_ptr<GameDrop> drop)
{
    if (c < 0 || c >= columns_ || r < 0 || r >= kRows || At(c, r) != nullptr)
        return false;
    cells_[static_cast<size_t>(Index(c, r))] = std::move(drop);
    return true;
}

int GameField::ColumnCounter(int c) const
{
    return c >= 0 && c < columns_ ? columnCounters_[static_cast<size_t>(c)] : 0;
}

// Finds the first occupied cell from the top and returns the row above it. The result is -1 for a
// column filled to row 0 and also for a column outside the grid, and kRows - 1 for an empty
// column.
int GameField::LandingRow(int c) const
{
    if (c < 0 || c >= columns_)
        return -1;
    for (int r = 0; r < kRows; ++r) {
        if (At(c, r) != nullptr)
            return r - 1;
    }
    return kRows - 1;
}

// A larger result means a lower column. An empty column gives kRows, one past the last row, so
// check against kRows before using the result as a cell row.
int GameField::TopRow(int c) const
{
    for (int r = 0; r < kRows; ++r) {
        if (At(c, r) != nullptr)
            return r;
    }
    return kRows;
}

// Without an owner both ends stay kTreeEmpty, which the callers treat as a tree that takes any
// colour.
void GameField::FreeEnds(int& lower, int& upper) const
{
    lower = RunningGame::kTreeEmpty;
    upper = RunningGame::kTreeEmpty;
    if (owner_ != nullptr)
        owner_->TreeFreeEnds(lower, upper);
}

bool GameField::TreeAccepts(const GameDrop* d) const
{
    // Bonus drops never join the tree: picking one would take it out of the
    // grid with nowhere to go.
    if (d == nullptr || d->IsBonus())
        return false;
    int lower = 0;
    int upper = 0;
    FreeEnds(lower, upper);
    // Only when both ends are empty is every colour welcome; otherwise the colour has to match one
    // of the two.
    if (lower == RunningGame::kTreeEmpty && upper == RunningGame::kTreeEmpty)
        return true;
    return d->Kind() == lower || d->Kind() == upper;
}

void GameField::ShowTip(int id, int x, int y)
{
    if (owner_ == nullptr || owner_->GetTips() == nullptr)
        return;
    owner_->GetTips()->Show(id, x, y, nullptr, true);
}

// Returns false and sets the full flag only when no column has room. A kind below 0 asks for a
// random colour. The random draws happen in a fixed order, column first and then kind, so
// reordering the steps changes the outcome for the same random sequence.
bool GameField::AddDrop(int startY, int minGap, int kind)
{
    if (columns_ <= 0) {
        full_ = true;
        return false;
    }

    // 1. The emptiest columns are preferred when the field is uneven enough.
    int lowest = -2;
    // Rows grow downwards, so lowest ends as the largest landing row and highest as the smallest.
    // With landing rows 5, 3, 5 they become 5 and 3; a minGap of 2 then limits the choice to the
    // first and third columns, while a minGap of 3 leaves all three open.
    int highest = kRows;
    for (int c = 0; c < columns_; ++c) {
        const int e = LandingRow(c);
        if (e > lowest)
            lowest = e;
        if (e < highest)
            highest = e;
    }
    std::vector<int> preferred;
    if (lowest - highest >= minGap) {
        for (int c = 0; c < columns_; ++c)
            if (LandingRow(c) == lowest)
                preferred.push_back(c);
    }

    // 2. The column.
    int d = preferred.empty() ? RulesRandom().Next() % columns_
                              : preferred[static_cast<size_t>(RulesRandom().Next()) % preferred.size()];

    // 3. A full column hands the drop to its nearest neighbour with room, left first.
    int e = LandingRow(d);
    if (e < 0) {
        int found = -1;
        // The distance grows by one per round and the left side is tested first at each distance.
        // From column 3 the order is 2, 4, 1, 5, and so on, with columns outside the grid skipped.
        for (int i = 1; i < columns_ && found < 0; ++i) {
            if (d - i >= 0 && LandingRow(d - i) >= 0)
                found = d - i;
            else if (d + i <= columns_ - 1 && LandingRow(d + i) >= 0)
                found = d + i;
        }
        if (found < 0) {
            full_ = true;
            return false;
        }
        d = found;
        e = LandingRow(d);
    }

    // 4. The kind: a bonus never lands on a bonus.
    if (kind < 0)
        kind = RulesRandom().Next() % GameDrop::kColours;
    // On the bottom row there is nothing below to compare with. Elsewhere a bonus underneath
    // replaces the requested kind, even a colour, by a newly drawn colour.
    if (e < kRows - 1) {
        const GameDrop* below = At(d, e + 1);
        if (below != nullptr && below->IsBonus())
            kind = RulesRandom().Next() % GameDrop::kColours;
    }

    // 5. The drop falls from the cloud into its cell.
    auto drop = std::make_unique<GameDrop>(engine_, animated_, owner_);
    drop->Spawn(kind, d * kCellW + originX_, startY, e * kCellH + kTop, animated_);
    // The cell is taken as soon as the fall starts, so the next AddDrop already sees this drop and
    // lands above it.
    cells_[static_cast<size_t>(Index(d, e))] = std::move(drop);

    // 6. It and everything below it count as covered until the next top-layer pass.
    for (int r = e; r < kRows; ++r) {
        GameDrop* x = At(d, r);
        if (x == nullptr)
            continue;
        x->SetCovered(true);
        x->RefreshPicture();
    }
    return true;
}

// Sets the covered flag of every drop and, in the same pass, finds out whether a move exists: true
// when some top drop matches a free end. An empty tree gives true from the start, even if the
// field holds no drops.
bool GameField::MarkTopLayer(int lower, int upper)
{
    bool result = lower == RunningGame::kTreeEmpty && upper == RunningGame::kTreeEmpty;
    for (int c = 0; c < columns_; ++c) {
        bool first = true;
        for (int r = 0; r < kRows; ++r) {
            GameDrop* d = At(c, r);
            if (d == nullptr)
                continue;
            if (first && !result && (d->Kind() == lower || d->Kind() == upper))
                result = true;
            d->SetCovered(!first);
            first = false;
            d->RefreshPicture();
        }
    }
    return result;
}

// The right and bottom edges are exclusive, so a point that passes always divides down to a valid
// column and row.
bool GameField::Contains(int x, int y) const
{
    return x >= originX_ && x < originX_ + kCellW * columns_ && y >= kTop && y < kBottom;
}

void GameField::Hover(int column, int row, int lower, int upper)
{
    GameDrop* d = At(column, row);
    if (d == nullptr)
        return;
    // The mist restarts before the state is looked at, so even a drop that is falling or dying
    // reacts to the pointer in this way.
    d->RestartMist();
    switch (d->State()) {
    case GameDrop::FALLING:
    case GameDrop::DEAD:
    case GameDrop::DYING:
    case GameDrop::LANDING:
    case GameDrop::FLYING_TO_TREE:
    case GameDrop::TO_CLOUD:
    case GameDrop::BONUS_ARRIVED:
    case GameDrop::ABSORBING:
    case GameDrop::FALL_ONE:
    case GameDrop::ABSORBED:
    case GameDrop::PATH:
        return;
    default:
        break;
    }
    // A covered drop is refused before its colour is compared, because it cannot be taken even if
    // the tree would accept it.
    if (row > 0 && At(column, row - 1) != nullptr) {
        d->SetState(GameDrop::HOVER_BAD);
        return;
    }
    const bool empty = lower == RunningGame::kTreeEmpty && upper == RunningGame::kTreeEmpty;
    if (empty || d->Kind() == lower || d->Kind() == upper)
        d->SetState(GameDrop::HOVER_OK);
    else
        d->SetState(GameDrop::HOVER_BAD);
}

// Hands the drop to the caller and empties the cell on success; otherwise returns null and leaves
// the grid alone. badClicks is the caller's counter: it is raised here but never reset, and hints
// start with the third bad click.
std::unique_ptr<GameDrop> GameField::PickDrop(int column, int row, int& badClicks)
{
    GameDrop* d = At(column, row);
    if (d == nullptr)
        return nullptr;
    const bool free = row == 0 || At(column, row - 1) == nullptr;

    // Hover leaves a landing drop unhighlighted, so LANDING is accepted beside HOVER_OK; otherwise
    // a drop could not be picked until its landing animation had ended.
    if (TreeAccepts(d) && (d->State() == GameDrop::HOVER_OK || d->State() == GameDrop::LANDING)) {
        if (!free)
            return nullptr;
        return std::move(cells_[static_cast<size_t>(Index(column, row))]);
    }

    if (d->State() == GameDrop::HOVER_BAD) {
        ++badClicks;
        if (badClicks > 2) {
            const bool even = RulesRandom().Next() % 2 == 0;
            int cx = 0;
            int cy = 0;
            d->Centre(cx, cy);
            if (free) {
                // The colour is missing on the tree.
                if (!even) {
                    if (owner_ != nullptr)
                        owner_->ShowTreeHint(true);
                } else {
                    ShowTip(TipId::kMissingColour, cx, cy);
                }
            } else {
                int px = kNoPoint;
                int py = kNoPoint;
                if (even)
                    MovableDropPoint(false, px, py);
                // With no movable drop to point at, the tip about the covered
                // drop is shown instead of an arrow pointing off the window.
                if (px != kNoPoint)
                    ShowTip(TipId::kUpperLayer, px, py);
                else
                    ShowTip(TipId::kCovered, cx, cy);
            }
        }
    }
    return nullptr;
}

// Takes the unbroken run of bonuses at the top of each column and stops at the first colour, so a
// bonus buried under a colour drop stays. The drops move into flightList, which owns them from
// then on.
bool GameField::ReleaseTopBonuses(std::list<std::unique_ptr<GameDrop>>& flightList)
{
    bool any = false;
    for (int c = 0; c < columns_; ++c) {
        for (int r = 0; r < kRows; ++r) {
            GameDrop* d = At(c, r);
            if (d == nullptr)
                continue;
            if (!d->IsBonus())
                break;
            int x = 0;
            int y = 0;
            d->Position(x, y);
            // A negative answer from the owner, or no owner at all, falls back to the midpoint
            // between the two rain curves at this x.
            int target = owner_ != nullptr ? owner_->RainBandMiddle(x) : -1;
            if (target < 0)
                target = (RainCurveB(x) + RainCurveA(x)) / 2;
            d->FlyToCloud(x, target, kCloudSpeed);
            // Only the pointer in the cell is emptied; the drop itself lives on in the list, and
            // the loop goes on to the cell below.
            flightList.push_back(std::move(cells_[static_cast<size_t>(Index(c, r))]));
            any = true;
        }
    }
    return any;
}

// The drops die from the top down: the first after 200 ms, the second after 400 ms, the third
// after 600 ms. Empty cells and bonuses already on their way to the cloud use up no step. Each
// drop's vanishing mist is kept by the field, because it may outlast the drop.
void GameField::StrikeColumn(int c)
{
    if (c < 0 || c >= columns_)
        return;
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        GameDrop* d = At(c, r);
        if (d == nullptr || (d->IsBonus() && d->State() == GameDrop::TO_CLOUD))
            continue;
        ++n;
        d->DieAfter(n * kStrikeStepMs);
        KeepClip(d->DetachMist());
    }
}

void GameField::AbsorbBottomRow()
{
    std::vector<GameDrop*> bottom;
    for (int c = 0; c < columns_; ++c)
        if (GameDrop* d = At(c, kRows - 1))
            bottom.push_back(d);
    Shuffle(bottom);
    // The extra 1 keeps the first delay above zero: three drops get 1, 301 and 601 ms in shuffled
    // order. When a drop has sunk, Tick removes it and calls CollapseAbove for its column.
    for (size_t i = 0; i < bottom.size(); ++i)
        bottom[i]->AbsorbAfter(kAbsorbStepMs * static_cast<int>(i) + 1);
}

// Moves every drop above index down by exactly one cell, working upwards so that each target has
// been vacated before it is filled. Delays are 1, 101, 201 ms and so on, counted over drops and
// not over rows, so a gap in the column adds no pause.
void GameField::CollapseAbove(int index)
{
    int b = 0;
    for (int i = index - columns_; i >= 0; i -= columns_) {
        if (cells_[static_cast<size_t>(i)] == nullptr)
            continue;
        const int below = i + columns_;
        // Only the starting cell can still be occupied here; for higher rows the cell below was
        // either empty or has just been moved from.
        if (cells_[static_cast<size_t>(below)] != nullptr)
            DeleteDrop(below);
        cells_[static_cast<size_t>(below)] = std::move(cells_[static_cast<size_t>(i)]);
        cells_[static_cast<size_t>(below)]->FallOneAfter(kCollapseStepMs * b + 1);
        ++b;
    }
}

void GameField::DeleteDrop(int index)
{
    std::unique_ptr<GameDrop>& d = cells_[static_cast<size_t>(index)];
    if (d == nullptr)
        return;
    d->Release(false);
    d.reset();
}

// Neighbouring columns may differ by one row; a difference of two or more calls for LevelStep.
bool GameField::NeedsLevelling() const
{
    for (int c = 1; c < columns_; ++c) {
        if (std::abs(TopRow(c - 1) - TopRow(c)) > 1)
            return true;
    }
    return false;
}

// Moves a single drop from one randomly chosen uneven pair, so the caller has to repeat it while
// NeedsLevelling holds. With top rows 6 (low) and 2 (high), the high column's drop in row 5
// crosses over and rows 4, 3, 2 shift to 5, 4, 3. The tops are then 5 and 3, which still needs
// another step.
void GameField::LevelStep()
{
    std::vector<std::pair<int, int>> pairs;  // (lower column, higher column)
    for (int c = 1; c < columns_; ++c) {
        const int a = TopRow(c - 1);
        const int b = TopRow(c);
        if (std::abs(a - b) <= 1)
            continue;
        if (a > b)
            pairs.emplace_back(c - 1, c);
        else
            pairs.emplace_back(c, c - 1);
    }
    if (pairs.empty())
        return;
    Shuffle(pairs);
    const int low = pairs.back().first;
    const int high = pairs.back().second;
    const int c = TopRow(low);
    // The pair differs by at least two rows, so c - 1 and c - 2 are valid rows of the higher
    // column; this guard protects the index arithmetic below.
    if (c < 2)
        return;

    // The drop of the higher column level with the lower column's new top moves across.
    const int from = Index(high, c - 1);
    if (cells_[static_cast<size_t>(from)] == nullptr)
        return;
    std::unique_ptr<GameDrop>& to = cells_[static_cast<size_t>(Index(low, c - 1))];
    to = std::move(cells_[static_cast<size_t>(from)]);
    to->MoveTo(kCellW * low + originX_, kCellH * (c - 1) + kTop);

    // The drops above it close up, the bottom one first.
    int n = 0;
    // Stops at the first empty cell, so only the drops resting directly on the removed one move.
    // Their delays are 1, 11, 21 ms.
    for (int r = c - 2; r >= 0; --r) {
        if (At(high, r) == nullptr)
            break;
        std::unique_ptr<GameDrop>& down = cells_[static_cast<size_t>(Index(high, r + 1))];
        down = std::move(cells_[static_cast<size_t>(Index(high, r))]);
        down->FallOneAfter(kLevelFallMs * n + 1);
        ++n;
    }
}

// The cells run row by row from the top, so each column's counter numbers its drops downwards from
// 0 without a search per column. Afterwards the counters hold the column totals until the next
// call.
int GameField::CountDrops()
{
    for (int32_t& k : columnCounters_)
        k = 0;
    int count = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        GameDrop* d = cells_[i].get();
        if (d == nullptr)
            continue;
        int32_t& k = columnCounters_[i % static_cast<size_t>(columns_)];
        d->SetHeightIndex(k);
        ++k;
        ++count;
    }
    return count;
}

// Gives cell indices, not rows, and leaves out empty columns, so every index in the result refers
// to an existing drop.
std::vector<int> GameField::TopCells() const
{
    std::vector<int> tops;
    for (int c = 0; c < columns_; ++c) {
        const int t = TopRow(c);
        if (t < kRows)
            tops.push_back(Index(c, t));
    }
    return tops;
}

// Picks at random among the uncovered colour drops the tree would accept and returns a window
// point in that cell: its middle, or a random spot when randomOffset is set. Both coordinates are
// kNoPoint when there is no such drop.
void GameField::MovableDropPoint(bool randomOffset, int& x, int& y)
{
    int lower = 0;
    int upper = 0;
    FreeEnds(lower, upper);
    const bool empty = lower == RunningGame::kTreeEmpty && upper == RunningGame::kTreeEmpty;
    std::vector<int> tops = TopCells();
    Shuffle(tops);
    for (int i : tops) {
        const GameDrop* d = cells_[static_cast<size_t>(i)].get();
        if (d->IsBonus() || !(empty || d->Kind() == lower || d->Kind() == upper))
            continue;
        int dx = kCellW / 2;
        int dy = kCellH / 2;
        if (randomOffset) {
            // The offsets stay below the cell size, so the point never slips into a neighbouring
            // cell and RandomMovableDrop can divide it back to the same one.
            dx = RulesRandom().Next() % kCellW;
            dy = RulesRandom().Next() % kCellH;
        }
        x = kCellW * (i % columns_) + originX_ + dx;
        y = kCellH * (i / columns_) + kTop + dy;
        return;
    }
    x = kNoPoint;
    y = kNoPoint;
}

GameDrop* GameField::RandomMovableDrop()
{
    int x = 0;
    int y = 0;
    MovableDropPoint(true, x, y);
    // This is where a failed search ends up as null, which relies on kNoPoint lying outside the
    // field.
    if (!Contains(x, y))
        return nullptr;
    return At((x - originX_) / kCellW, (y - kTop) / kCellH);
}

void GameField::RemoveRandomTopDrop()
{
    std::vector<int> tops = TopCells();
    if (tops.empty())
        return;
    Shuffle(tops);
    // The choice ignores colour and tree, so a bonus can be taken too. The drop stays in its cell
    // while it rises, and Tick deletes it once it is DEAD.
    cells_[static_cast<size_t>(tops.back())]->RiseToRainbow();
}

// Returns 0 whenever the next Tick has work of its own: detached clips to check or a finished drop
// to delete. Otherwise the most urgent drop decides, and an empty field gives kNotDueMs.
int GameField::MsUntilDue() const
{
    if (!detachedClips_.empty())
        return 0;
    int due = kNotDueMs;
    for (const auto& d : cells_) {
        if (d == nullptr)
            continue;
        if (d->State() == GameDrop::DEAD || d->State() == GameDrop::ABSORBED)
            return 0;
        due = std::min(due, d->MsUntilDue());
    }
    return due;
}

// Deletion comes before ticking, so a drop that becomes DEAD during this tick keeps its cell until
// the next one, unless StrikeDone removes it earlier.
void GameField::Tick(int elapsedMs)
{
    for (size_t i = 0; i < cells_.size(); ++i) {
        GameDrop* d = cells_[i].get();
        if (d == nullptr)
            continue;
        if (d->State() == GameDrop::DEAD)
            DeleteDrop(static_cast<int>(i));
        else
            d->Tick(elapsedMs);
    }
    // Runs after the drops have been ticked, so a drop that finished sinking just now is removed
    // and its column starts to close in the same tick. The cell must be empty before CollapseAbove
    // fills it.
    for (int c = 0; c < columns_; ++c) {
        const int i = Index(c, kRows - 1);
        const GameDrop* d = cells_[static_cast<size_t>(i)].get();
        if (d != nullptr && d->State() == GameDrop::ABSORBED) {
            DeleteDrop(i);
            CollapseAbove(i);
        }
    }
    for (auto it = detachedClips_.begin(); it != detachedClips_.end();) {
        const LClip* c = it->get();
        // Erasing the entry destroys the clip. Without animation nobody would see the mist vanish,
        // so it goes at once.
        if (c->Mode() == CLIP_STOPPED || !c->IsVisible() || !animated_) {
            it = detachedClips_.erase(it);
        } else {
            ++it;
        }
    }
    // The top rows are read last, so the warnings reflect the grid after all removals of this
    // tick.
    std::vector<int> tops(static_cast<size_t>(columns_));
    for (int c = 0; c < columns_; ++c)
        tops[static_cast<size_t>(c)] = TopRow(c);
    warnings_.Update(tops, originX_, kCellW, kTop);
}

bool GameField::AnyFalling() const
{
    for (const std::unique_ptr<GameDrop>& d : cells_)
        if (d != nullptr && d->State() == GameDrop::FALLING)
            return true;
    return false;
}

// Besides answering, this deletes the dead drops, so when it returns true the struck cells are
// already free for whatever follows.
bool GameField::StrikeDone()
{
    bool done = true;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const GameDrop* d = cells_[i].get();
        if (d == nullptr)
            continue;
        if (d->State() == GameDrop::DEAD)
            DeleteDrop(static_cast<int>(i));
        else if (d->State() == GameDrop::DYING)
            done = false;
    }
    return done;
}

// ABSORBED counts as unfinished because Tick still has to remove that drop and let its column
// fall.
bool GameField::SettleDone() const
{
    for (const std::unique_ptr<GameDrop>& d : cells_) {
        if (d == nullptr)
            continue;
        const int s = d->State();
        if (s == GameDrop::ABSORBING || s == GameDrop::FALL_ONE || s == GameDrop::ABSORBED)
            return false;
    }
    return true;
}

bool GameField::IsEmpty() const
{
    for (const std::unique_ptr<GameDrop>& d : cells_)
        if (d != nullptr)
            return false;
    return true;
}

// Unlike DeleteDrop this leaves the object alive, though without its clips, and empties the cell.
// The caller must already be responsible for deleting it; a pointer not found in the grid is
// ignored.
void GameField::Remove(GameDrop* drop)
{
    if (drop == nullptr)
        return;
    for (std::unique_ptr<GameDrop>& d : cells_) {
        if (d.get() == drop) {
            d->Release(false);
            static_cast<void>(d.release());  // the caller keeps the drop
            return;
        }
    }
}

void GameField::KeepClip(std::unique_ptr<LClip> clip)
{
    if (clip == nullptr)
        return;
    if (!animated_)
        clip->SetPeriod(1);
    detachedClips_.push_back(std::move(clip));
}

// New drops get the flag when they are created, and the drops already in the grid are told here,
// so both behave alike.
void GameField::SetAnimated(bool animated)
{
    animated_ = animated;
    for (const std::unique_ptr<GameDrop>& d : cells_)
        if (d != nullptr)
            d->SetAnimated(animated);
    if (!animated)
        for (const std::unique_ptr<LClip>& c : detachedClips_)
            c->SetPeriod(1);
}

// Writes one entry per cell, empty ones included, because Load fails on a missing key. A drop of
// kind 3 in cell 12 becomes DropNumber12 with the values 1 and 3; state and motion are not stored.
void GameField::Save(SaveWriter& writer, const char* prefix) const
{
    const std::string p = std::string(prefix != nullptr ? prefix : "") + "GameField.";
    char key[32];
    for (size_t i = 0; i < cells_.size(); ++i) {
        std::snprintf(key, sizeof key, "DropNumber%d", static_cast<int>(i));
        const GameDrop* d = cells_[i].get();
        writer.Put(p, key, d != nullptr ? SavePoint{1, d->Kind()} : SavePoint{0, 0});
    }
}

// Writes the same keys as Save for a grid of the given width, with every cell empty, without
// looking at any existing drops.
void GameField::SaveEmpty(SaveWriter& writer, const char* prefix, int columns)
{
    const std::string p = std::string(prefix != nullptr ? prefix : "") + "GameField.";
    char key[32];
    for (int i = 0; i < columns * kRows; ++i) {
        std::snprintf(key, sizeof key, "DropNumber%d", i);
        writer.Put(p, key, SavePoint{0, 0});
    }
}

// Init must have run with the saved column count, since the grid's size decides which keys are
// read and where each drop goes. Cells saved as empty are skipped, so the grid should be empty
// beforehand. On failure the drops placed so far remain, and clearing them is left to the caller.
bool GameField::Load(SaveReader& reader, const char* prefix)
{
    const std::string p = std::string(prefix != nullptr ? prefix : "") + "GameField.";
    char key[32];
    for (size_t i = 0; i < cells_.size(); ++i) {
        std::snprintf(key, sizeof key, "DropNumber%d", static_cast<int>(i));
        SavePoint v = {0, 0};
        if (!reader.Get(p, key, v))
            return false;
        if (v.x == 0)
            continue;
        // A kind no drop can have comes from a damaged file: there is no
        // picture for it, so the load fails as for a missing value.
        if (!ValidKind(v.y))
            return false;
        const int c = static_cast<int>(i % static_cast<size_t>(columns_));
        const int r = static_cast<int>(i / static_cast<size_t>(columns_));
        DeleteDrop(static_cast<int>(i));
        cells_[i] = std::make_unique<GameDrop>(engine_, animated_, owner_);
        cells_[i]->Place(kCellW * c + originX_, kCellH * r + kTop, v.y, false);
    }
    // Only the covered flags and pictures are wanted here; the two colours affect nothing but the
    // ignored result.
    MarkTopLayer(0, 0);
    return true;
}
