/*
 * Keeps the state of play and the numbers behind it: how drops are paced and chosen, when a level
 * is won or lost, and what a save holds. StartLevel and then StartInitialFill open a level; the
 * order matters, because StartLevel clamps the index whose row the filling reads. After that
 * AfterWave and AfterStrike only name what comes next, and the caller acts on it. Each change of
 * state goes through Enter, so the listener hears of it. Saving and loading walk the same two
 * counter tables, whose orders must match.
 */
#include "game/model/GameRules.h"

#include <string>
#include <utility>

#include "game/model/RulesBoard.h"
#include "platform/Random.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

// clang-format off
const char* const GameRules::kSavedCounterNames[kSavedCounters] = {
    "CounterAddDropWave",
    "CounterAddDropWaveNumber",
    "CounterAddDrop",
    "CounterAddBonusLight",
    "CounterAddBonusLightGor",
    "CounterAddBonusDrops",
    "CounterNumberAddDrop",
    "CounterClickOnCloudBlink",
    "CounterClickOnCloudWait",
    "CounterWaitFirstOnTree",
};
// clang-format on

// The saved counters, in kSavedCounterNames order.
GameCounter GameRules::*const GameRules::kSavedCounterMembers[kSavedCounters] = {
    &GameRules::addDropWave_,    &GameRules::addDropWaveNumber_, &GameRules::addDrop_,
    &GameRules::addBonusLight_,  &GameRules::addBonusLightGor_,  &GameRules::addBonusDrops_,
    &GameRules::numberAddDrop_,  &GameRules::cloudBlink_,        &GameRules::cloudWait_,
    &GameRules::waitFirstOnTree_};

GameRules::GameRules()
{
    addDrop_.Start(kAddDropMs, true);
}

// --- the state --------------------------------------------------------------

void GameRules::Enter(GameState s)
{
    const GameState from = state_;
    state_ = s;
    if (listener_ && from != s)
        listener_(from, s);
}

void GameRules::EnterOver(GameState window)
{
    const GameState other = window == GameState::HELP ? GameState::WINDOW_OPEN : GameState::HELP;
    // Help opened in PLAYER_TURN remembers PLAYER_TURN; WINDOW_OPEN entered from there finds HELP
    // as the other window and keeps PLAYER_TURN, so ReturnFromWindow leads back to play. This must
    // run before Enter overwrites state_.
    if (state_ != other && state_ != GameState::LEVEL_MAP)
        returnState_ = state_;
    Enter(window);
}

// --- the level flow ---------------------------------------------------------

void GameRules::NewGame()
{
    level_ = 0;
    score_ = 0;
}

void GameRules::StartLevel(bool demo)
{
    if (demo)
        level_ = RulesRandom().Next() % 5;
    level_ = LevelTable::ClampIndex(level_);
    const LevelRow& row = Row();
    addDropWave_.Start(row.waveCycle, true);
    addDropWaveNumber_.Start(2, true);
    percent_ = 0;
    score_ = 0;
}

void GameRules::StartInitialFill()
{
    const LevelRow& row = Row();
    needNewGame_ = false;
    addDrop_.Start(kAddDropMs, true);
    addBonusLight_.Start(row.verticalLightningPeriod, true);
    addBonusDrops_.Start(row.addDropsPeriod, true);
    addBonusLightGor_.Start(row.horizontalLightningPeriod, true);
    beginDrops_ = row.BeginDrops();
    // Does not loop: after beginDrops_ calls of DropAdded it stops for good, and WaveDone reads
    // that stop as the end of the filling.
    numberAddDrop_.Start(beginDrops_, false);
    Enter(GameState::INITIAL_FILL);
}

void GameRules::NextLevel()
{
    ++level_;
    Enter(GameState::NEXT_LEVEL);
}

// Two back because NextLevel adds one again: a loss on level 3 gives 1 here and 2 after NextLevel.
// Level 1 gives -1, which still leads to level 0; level 0 gives -2 and returns true.
bool GameRules::StepBack()
{
    level_ -= 2;
    return level_ < -1;
}

void GameRules::PlanStrikes(int columns)
{
    lostFlag_ = true;
    strikeColumns_.clear();
    for (int c = 0; c < columns; ++c)
        strikeColumns_.push_back(c);
    // A Fisher-Yates shuffle: each step swaps place i with a place from 0 to i, so every column
    // stays in the list exactly once. With 0 or 1 columns nothing is drawn.
    for (int i = static_cast<int>(strikeColumns_.size()) - 1; i > 0; --i) {
        const int j = RulesRandom().Next() % (i + 1);
        std::swap(strikeColumns_[i], strikeColumns_[j]);
    }
}

bool GameRules::NextStrike(int& column)
{
    if (strikeColumns_.empty())
        return false;
    column = strikeColumns_.back();
    strikeColumns_.pop_back();
    return true;
}

void GameRules::WinLevel()
{
    Enter(GameState::PRE_END_LEVEL_GOOD);
    removal_.Start(kRemovalMs, true);
}

void GameRules::EnterEndScreen(bool won)
{
    Enter(won ? GameState::END_LEVEL_GOOD : GameState::END_LEVEL_BAD);
    endWait_.Start(kEndWaitMs, true);
}

int GameRules::UpdatePercent(int drops)
{
    const int target = TargetDrops();
    int raw = 0;
    // Equal counts would divide by zero; raw then stays 0 and the share becomes 100.
    if (beginDrops_ != target)
        raw = (drops - target) * 100 / (beginDrops_ - target);
    if (raw < 0)
        raw = 0;
    if (raw > 100)
        raw = 100;
    const int old = percent_;
    // raw is the part still to clear: with 60 drops at the start, a target of 20 and 30 left it is
    // 10 * 100 / 40 = 25, so 75 percent. The division truncates, so a remainder under one percent
    // already gives 100 and satisfies HasWon.
    percent_ = 100 - raw;
    return percent_ > old ? 1 : (percent_ < old ? -1 : 0);
}

// --- adding drops -----------------------------------------------------------

void GameRules::StartAddWave(int n)
{
    addDrop_.Start(kAddDropMs, true);
    numberAddDrop_.Start(n, false);
}

// addDropWaveNumber_ signals on every second click and only then steps the wave counter. With a
// waveCycle of 3 the clicks after StartLevel bring 1, 2, 2, 3, 3, 1, 1, 2 drops and so on; a
// waveCycle of 0 leaves the wave counter stopped and gives 1 each time.
int GameRules::DropsPerCloudClick()
{
    if (addDropWaveNumber_.Step(1))
        addDropWave_.Step(1);
    return addDropWave_.Count() + 1;
}

int GameRules::DrawFreeEnd(int lower, int upper)
{
    if (lower == -1)
        lower = upper;
    if (upper == -1)
        upper = lower;
    // The draw is made even when both ends agree, so each call uses exactly one random number. Two
    // ends of -1 give -1, any colour.
    return (RulesRandom().Next() % 2 == 0) ? upper : lower;
}

int GameRules::NextDropKind(int columns, RulesBoard& board)
{
    int lower = 0, upper = 0;
    if (state_ == GameState::ADD_ONE_DROP) {
        board.FreeEnds(lower, upper);
        return DrawFreeEnd(lower, upper);
    }
    // With 60 drops and 10 columns, bonuses may come at counts 0 to 39. The first counter that
    // signals returns at once, so the ones after it do not count that drop.
    if (state_ == GameState::INITIAL_FILL && numberAddDrop_.Count() < beginDrops_ - 2 * columns) {
        if (addBonusLight_.Step(1))
            return kBonusVertical;
        if (addBonusDrops_.Step(1))
            return kBonusAddDrops;
        if (addBonusLightGor_.Step(1))
            return kBonusHorizontal;
    }
    // The count is 0 after StartAddWave and again when StepAddTimer has just signalled. It is
    // tested first so that TopHasFreeEnd, which marks drops on the field, is not asked otherwise.
    if (addDrop_.Count() == 0 && !board.TopHasFreeEnd()) {
        board.FreeEnds(lower, upper);
        return DrawFreeEnd(lower, upper);
    }
    return -1;
}

// --- decisions --------------------------------------------------------------

bool GameRules::CheckMoves(RulesBoard& board)
{
    if (board.TopHasFreeEnd()) {
        Enter(GameState::PLAYER_TURN);
        return false;
    }
    // Already waiting: the counters below keep running, since a restart at each check would put
    // off the end of the wait again and again.
    if (state_ == GameState::NO_MOVES)
        return false;
    cloudBlink_.Start(kPromptBlinkMs, true);
    cloudWait_.Start(kNoMovesWaitMs, true);
    Enter(GameState::NO_MOVES);
    return true;
}

void GameRules::EnterWaitFirstOnTree(bool animated)
{
    // 1 and not 0 when not animated, because Start with period 0 leaves a counter stopped and the
    // wait would never end.
    waitFirstOnTree_.Start(animated ? kFirstOnTreeMs : 1, true);
    Enter(GameState::WAIT_FIRST_ON_TREE);
}

GameRules::Outcome GameRules::AfterWave(RulesBoard& board) const
{
    // Drops added after a rainbow skip the full-field test, so they cannot lose the level here. In
    // the other states that test comes first, ahead of the first filling and a full tree.
    if (state_ == GameState::ADD_DROPS_AFTER_RAINBOW)
        return board.TopHasFreeEnd() ? LEVEL_FIELD : ONE_MORE_DROP;
    if (board.FieldFull())
        return LOSE_LEVEL;
    if (state_ == GameState::INITIAL_FILL)
        return FIRST_ON_TREE;
    if (board.TreeFull())
        return RAINBOW;
    return board.TopHasFreeEnd() ? LEVEL_FIELD : ONE_MORE_DROP;
}

GameRules::Outcome GameRules::AfterStrike(const RulesBoard& board) const
{
    if (state_ == GameState::LIGHTNING_VERTICAL && lostFlag_)
        return STRIKES_DONE;
    return board.TreeFull() ? RAINBOW : LEVEL_FIELD;
}

// --- closing and saving -----------------------------------------------------

bool GameRules::IsResumableState(int s)
{
    switch (static_cast<GameState>(s)) {
    case GameState::CHECK_MOVES:
    case GameState::NEW_GAME:
    case GameState::LEVELLING:
    case GameState::LEVEL_START:
    case GameState::PRE_END_LEVEL_BAD:
    case GameState::PRE_END_LEVEL_GOOD:
    case GameState::END_LEVEL_GOOD:
    case GameState::END_LEVEL_BAD:
    case GameState::PLAYER_TURN:
    case GameState::NO_MOVES:
    case GameState::BONUS_FLIGHT:
    case GameState::DROP_TO_TREE:
    case GameState::LIGHTNING_HORIZONTAL:
    case GameState::LIGHTNING_VERTICAL:
    case GameState::NEXT_LEVEL:
    case GameState::WAIT_FIRST_ON_TREE:
    case GameState::RAINBOW_SEGMENT:
    case GameState::ADD_ONE_DROP:
    case GameState::INITIAL_FILL:
    case GameState::ADD_DROPS:
    case GameState::ADD_DROPS_AFTER_RAINBOW:
        return true;
    default:
        return false;
    }
}

bool GameRules::IsReadyToClose(bool demo, bool exiting)
{
    // A lost level needs no settling: its save is the level it goes back to.
    // A won one runs on to the next level's first turn.
    if (!demo && IsLevelLost())
        return true;
    if (exiting && (state_ == GameState::PLAYER_TURN || state_ == GameState::NONE))
        return true;
    return demo;
}

bool GameRules::IsLevelLost() const
{
    // The flag set by PlanStrikes keeps this true while the strikes run in LIGHTNING_VERTICAL, a
    // state that alone does not tell a lost level from a bonus.
    return state_ == GameState::PRE_END_LEVEL_BAD || state_ == GameState::END_LEVEL_BAD || lostFlag_;
}

bool GameRules::IsLevelOver() const
{
    return state_ == GameState::PRE_END_LEVEL_GOOD || state_ == GameState::END_LEVEL_GOOD || IsLevelLost();
}

int GameRules::SaveOutcomeValues(SaveWriter& writer, const char* prefix) const
{
    const bool lost = IsLevelLost();
    // One back and not StepBack's two, because the saved state NEXT_LEVEL means the index has
    // already moved. Losing level 3 saves 2; losing level 0 gives -1, saved as level 0 with
    // NeedNewGame set. The live game keeps its own values.
    const int next = lost ? level_ - 1 : level_ + 1;
    const bool finished = lost && next < 0;
    const int outcome = LevelTable::ClampIndex(finished ? 0 : next);
    const std::string p = prefix;
    writer.Put(p, "CurrentRound", outcome);
    writer.Put(p, "NeedNewGame", finished);
    writer.Put(p, "Percent", 0);
    writer.Put(p, "BeginDrops", beginDrops_);
    writer.Put(p, "Score", 0);
    writer.Put(p, "SetPRE_END_LEVEL_BAD_AfterLIGHT", false);
    writer.Put(p, "iGameState", StateNumber(GameState::NEXT_LEVEL));
    for (int i = 0; i < kSavedCounters; ++i)
        (this->*kSavedCounterMembers[i]).Save(writer, prefix, kSavedCounterNames[i]);
    return outcome;
}

void GameRules::MarkFinishedForSave()
{
    // A level that is over is saved as what follows it (SaveOutcomeValues).
    if (state_ == GameState::NEW_GAME)
        needNewGame_ = true;
}

void GameRules::SaveValues(SaveWriter& writer, const char* prefix) const
{
    const std::string p = prefix;
    writer.Put(p, "CurrentRound", level_);
    writer.Put(p, "NeedNewGame", needNewGame_);
    writer.Put(p, "Percent", percent_);
    writer.Put(p, "BeginDrops", beginDrops_);
    writer.Put(p, "Score", score_);
    writer.Put(p, "SetPRE_END_LEVEL_BAD_AfterLIGHT", lostFlag_);
    writer.Put(p, "iGameState", StateNumber(state_));
    for (int i = 0; i < kSavedCounters; ++i)
        (this->*kSavedCounterMembers[i]).Save(writer, prefix, kSavedCounterNames[i]);
}

void GameRules::LoadValues(SaveReader& reader, const char* prefix)
{
    const std::string p = prefix;
    int state = StateNumber(state_);
    reader.Get(p, "CurrentRound", level_);
    reader.Get(p, "NeedNewGame", needNewGame_);
    reader.Get(p, "Percent", percent_);
    reader.Get(p, "BeginDrops", beginDrops_);
    reader.Get(p, "Score", score_);
    reader.Get(p, "SetPRE_END_LEVEL_BAD_AfterLIGHT", lostFlag_);
    reader.Get(p, "iGameState", state);
    // The file comes from outside: a state the game does not know or cannot
    // go on from would leave it waiting for ever, and a level outside the
    // table has no row.
    Enter(IsResumableState(state) ? static_cast<GameState>(state) : GameState::CHECK_MOVES);
    level_ = LevelTable::ClampIndex(level_);
    if (percent_ < 0)
        percent_ = 0;
    if (percent_ > 100)
        percent_ = 100;
    // Nothing more of a finished game is restored.
    if (needNewGame_)
        return;
    // Periods come from the file too, so a wave cut off by the save goes on with the drops it
    // still had to add.
    for (int i = 0; i < kSavedCounters; ++i)
        (this->*kSavedCounterMembers[i]).Load(reader, prefix, kSavedCounterNames[i]);
}

const GameCounter& GameRules::SavedCounter(int i) const
{
    if (i < 0 || i >= kSavedCounters)
        i = 0;
    return this->*kSavedCounterMembers[i];
}
