#ifndef GAME_GAMEFIELD_H
#define GAME_GAMEFIELD_H

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "game/GameConstants.h"
#include "game/objects/ColumnWarnings.h"

class SaveReader;
class SaveWriter;

class GameDrop;
class LClip;
class LEngine;
class RunningGame;

// The board: a grid of drops `columns` wide and always ten rows high under
// the cloud. Columns are packed from the bottom (a column's drops fill rows
// k … 9). The field adds drops, marks the top layer, answers the mouse,
// hands picked drops to the game, sends top bonuses to the cloud, carries
// out the lightnings and the levelling, and saves and loads the grid.
//
// The field owns the drops in its grid and the detached mist clips; a drop
// that leaves the grid by picking or by a bonus flight belongs to the caller
// from then on.
class GameField final {
public:
    static constexpr int kRows = kFieldRows;               // rows, row 0 at the top
    static constexpr int kCellW = kCellWidth;              // pixels
    static constexpr int kCellH = kCellHeight;             // pixels
    static constexpr int kTop = kFieldTop;                 // y of row 0
    static constexpr int kBottom = kTop + kRows * kCellH;  // 560: below the field
    static constexpr int kPlayWidth = kPlayAreaWidth;      // the field is centred in (0 … 570)
    static constexpr int kNoPoint = -100;                  // MovableDropPoint without a movable drop

    // An empty field of width 0 showing its drops in engine (borrowed; it must
    // outlive the field, whose drops take their clips out of it when deleted).
    explicit GameField(LEngine* engine);
    // Deletes every drop and detached clip.
    ~GameField();

    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    // Clears the field and sizes it to columns × 10 empty cells. owner is the
    // game (borrowed, may be null: then the tree counts as empty and no tips
    // are shown); it is asked for the tree's free ends, the tree's hint, the
    // rainbow band and the tips, and every drop the field makes is given it.
    void Init(RunningGame* owner, int columns);
    // Removes every detached clip and every drop from the window and deletes them.
    void Clear();

    // The row a drop falling into column c comes to rest in: 9 for an empty
    // column, −1 for a full one (or a column outside the field).
    int LandingRow(int c) const;
    // Adds a drop falling from startY: into one of the emptiest columns when
    // the landing rows differ by minGap or more, else a random column; a full
    // column passes the drop to the nearest column with room, left before
    // right. kind < 0 is a random colour; a drop landing on a bonus is always
    // a random colour. False (and `full` set) when every column is full.
    bool AddDrop(int startY, int minGap, int kind);
    // Marks every drop covered or on top and refreshes resting pictures. True
    // when a top drop has colour lower or upper, or both are the empty-tree
    // marker.
    bool MarkTopLayer(int lower, int upper);
    // The field area for the mouse.
    bool Contains(int x, int y) const;
    // The pointer is over cell (column, row): the drop there is highlighted.
    void Hover(int column, int row, int lower, int upper);
    // The player clicked cell (column, row). Returns the drop taken out of
    // the grid when it is on top, highlighted as movable (or landing) and the
    // tree accepts it; otherwise null, and a bad click is counted in
    // badClicks (from the third on, a hint is shown).
    std::unique_ptr<GameDrop> PickDrop(int column, int row, int& badClicks);
    // Bonus drops on top of their columns (with only bonuses above them) fly
    // to the cloud; they leave the grid and are appended to flightList. True
    // if any left.
    bool ReleaseTopBonuses(std::list<std::unique_ptr<GameDrop>>& flightList);
    // Vertical lightning: every drop of column c dies, top first, 200 ms apart.
    void StrikeColumn(int c);
    // Horizontal lightning: the bottom row sinks into the land in random
    // order, 300 ms apart (every level's absorbRows is one row).
    void AbsorbBottomRow();
    // Two neighbouring columns differ in height by more than one drop.
    bool NeedsLevelling() const;
    // Moves one drop from a higher to a lower neighbour (a random pair).
    void LevelStep();
    // Number of drops; sets every drop's heightIndex.
    int CountDrops();
    // A point inside a top drop the tree accepts (random place in the cell
    // when randomOffset, else its middle), or (−100, −100).
    void MovableDropPoint(bool randomOffset, int& x, int& y);
    // The drop under MovableDropPoint(true), or null. The field keeps it.
    GameDrop* RandomMovableDrop();
    // A random top drop rises into the rainbow (a won level empties).
    void RemoveRandomTopDrop();
    // Deletes dead drops, ticks the others, removes absorbed bottom drops
    // (the column above falls one cell) and finished detached clips, and
    // sets the warnings over the columns near the top.
    void Tick(int elapsedMs);
    // Ms before Tick changes the field: its drops' MsUntilDue; 0 while a
    // drop waits to be taken out or a vanishing mist plays.
    int MsUntilDue() const;

    // Wait tests of the game.
    bool AnyFalling() const;
    // Deletes DEAD drops; true when no drop is DYING.
    bool StrikeDone();
    // No drop is ABSORBING, FALL_ONE or ABSORBED.
    bool SettleDone() const;
    bool IsEmpty() const;

    // Clears the cell that holds drop and releases its pictures; the caller
    // keeps the drop. Nothing when the drop is not in the grid.
    void Remove(GameDrop* drop);
    // Keeps a detached mist clip (null: nothing) until its animation has ended.
    void KeepClip(std::unique_ptr<LClip> clip);
    // The animated flag, passed to every drop and detached clip.
    void SetAnimated(bool animated);

    // Puts every cell as (present, kind) under
    // prefix + "GameField.DropNumber%d".
    void Save(SaveWriter& writer, const char* prefix) const;
    // The same keys for an empty field of that many columns (a level not
    // yet started).
    static void SaveEmpty(SaveWriter& writer, const char* prefix, int columns);
    // Reads the cells back into a field sized by Init: false at the first
    // missing key or a kind no drop has (the cells read so far keep their
    // drops).
    bool Load(SaveReader& reader, const char* prefix);

    // --- state ---
    int Columns() const { return columns_; }
    int OriginX() const { return originX_; }
    bool IsFull() const { return full_; }
    bool IsAnimated() const { return animated_; }
    // The drop in cell (c, r), or null. The field keeps it.
    GameDrop* At(int c, int r) const;
    // Puts drop into an empty cell; for tests and tools that build a field by
    // hand. False (and the drop is deleted) when the cell is outside the
    // field or taken.
    bool Put(int c, int r, std::unique_ptr<GameDrop> drop);
    // Top row t of column c (10 for an empty column).
    int TopRow(int c) const;
    const std::list<std::unique_ptr<LClip>>& DetachedClips() const { return detachedClips_; }
    const ColumnWarnings& Warnings() const { return warnings_; }
    int ColumnCounter(int c) const;
    LEngine* Engine() const { return engine_; }

private:
    int Index(int c, int r) const { return c + r * columns_; }
    bool TreeAccepts(const GameDrop* d) const;
    void FreeEnds(int& lower, int& upper) const;
    // The top cells of the non-empty columns, in column order.
    std::vector<int> TopCells() const;
    // The bottom drop of column c left: every drop above falls one cell.
    void CollapseAbove(int index);
    void DeleteDrop(int index);
    void ShowTip(int id, int x, int y);

    RunningGame* owner_;                               // borrowed; may be null
    LEngine* engine_;                                  // borrowed; shows the drops
    std::vector<std::unique_ptr<GameDrop>> cells_;     // null = empty; index c + r × columns
    std::list<std::unique_ptr<LClip>> detachedClips_;  // owned, lent to engine_: vanishing mists
    int32_t columns_;
    int32_t originX_;
    bool full_;                            // an add failed: every column was full
    bool animated_;                        // the animated flag
    std::vector<int32_t> columnCounters_;  // scratch of CountDrops
    ColumnWarnings warnings_;              // over the columns near the top, shown in engine_
};

#endif  // GAME_GAMEFIELD_H
