/*
 * Gathers one player's results while levels are played and moves them to and from the saved game.
 * A level runs from LevelStarted through AddPlayTime to LevelEnded, which turns the time and the
 * spoiled mark collected on the way into records, totals and the run of wins. Put and Get must
 * agree on keys and formats; Get also brings values from the file back into the ranges the other
 * methods count on.
 */
#include "resources/PlayerStats.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

const char* const kPlayer = "Player.";
const char* const kStats = "Stats.";
const char* const kRecords = "Records.";
// Indexed by Counter, so the order must follow the enum. The words are keys in the saved game: a
// changed one would no longer find its old count.
const char* const kCounterKeys[PlayerStats::kCounterCount] = {"Games", "DropsSent", "Rainbows", "Lightning"};

// A sum that saturates instead of wrapping: the file comes from outside.
long AddSaturated(long a, long b)
{
    // Comparing with LONG_MAX - b avoids the overflow that a + b itself would cause. The callers
    // here add positive amounts only.
    if (b > 0 && a > LONG_MAX - b)
        return LONG_MAX;
    return a + b;
}

}  // namespace

void PlayerStats::LevelStarted()
{
    levelMs_ = 0;
    levelSpoiled_ = false;
}

void PlayerStats::AddPlayTime(int ms)
{
    if (ms <= 0)
        return;
    // The total also grows in a spoiled level; only the level's result is left out.
    playMs_ = AddSaturated(playMs_, ms);
    levelMs_ = levelMs_ > INT_MAX - ms ? INT_MAX : levelMs_ + ms;
}

void PlayerStats::Count(Counter c)
{
    if (c >= 0 && c < kCounterCount)
        counters_[c] = AddSaturated(counters_[c], 1);
}

LevelOutcome PlayerStats::LevelEnded(int level, bool won, int score)
{
    LevelOutcome outcome;
    // The mark is used up here. A spoiled or out-of-range level returns its stored record with
    // counted false, and no record, total or run changes.
    const bool spoiled = levelSpoiled_;
    levelSpoiled_ = false;
    if (spoiled || level < 0 || level >= kMaxLevels) {
        outcome.record = Record(level);
        return outcome;
    }
    outcome.counted = true;
    LevelRecord& r = records_[level];
    // Judged by the number of results, not by bestScore, since 0 can be a real score. A first 500
    // is stored without news, a later 700 is reported, and another 700 is not.
    const bool firstResult = r.wins + r.losses == 0;
    if (firstResult || score > r.bestScore) {
        // The first result of a level is its best, but only a higher one is news.
        outcome.newBestScore = !firstResult;
        r.bestScore = score;
    }
    if (won) {
        ++r.wins;
        ++levelsWon_;
        ++run_;
        bestRun_ = std::max(bestRun_, run_);
        // Zero stands for no time yet, so a win without measured time sets nothing. The first
        // timed win is stored but not reported as a new fastest.
        if (levelMs_ > 0 && (r.fastestMs == 0 || levelMs_ < r.fastestMs)) {
            outcome.newFastest = r.fastestMs != 0;
            r.fastestMs = levelMs_;
        }
    } else {
        ++r.losses;
        ++levelsLost_;
        run_ = 0;
    }
    outcome.record = r;
    recent_.push_back(LevelResult{level, score, won});
    // The oldest results go first: with 21 entries one is dropped from the front.
    if (recent_.size() > static_cast<size_t>(kRecentCount))
        recent_.erase(recent_.begin(), recent_.end() - kRecentCount);
    levelMs_ = 0;
    return outcome;
}

LevelRecord PlayerStats::Record(int level) const
{
    // Uses find rather than [], so that asking about an unplayed level adds no empty record for
    // Put to write.
    const auto it = records_.find(level);
    return it == records_.end() ? LevelRecord() : it->second;
}

int PlayerStats::BestScore() const
{
    int best = 0;
    for (const auto& entry : records_)
        best = std::max(best, entry.second.bestScore);
    return best;
}

void PlayerStats::Put(SaveWriter& writer) const
{
    writer.Put(kPlayer, "Name", identity.name);
    writer.Put(kPlayer, "Created", identity.created);
    writer.Put(kPlayer, "MaxLevelPuzzle", identity.maxLevelPuzzle);
    writer.Put(kPlayer, "MaxLevelStrateg", identity.maxLevelStrateg);
    for (int c = 0; c < kCounterCount; ++c)
        writer.Put(kStats, kCounterKeys[c], counters_[c]);
    writer.Put(kStats, "LevelsWon", levelsWon_);
    writer.Put(kStats, "LevelsLost", levelsLost_);
    writer.Put(kStats, "Run", run_);
    writer.Put(kStats, "BestRun", bestRun_);
    writer.Put(kStats, "PlayMs", playMs_);
    // The level in play, so a restored level's fastest win counts its time before the save.
    writer.Put(kStats, "LevelMs", levelMs_);
    writer.Put(kStats, "LevelSpoiled", levelSpoiled_);
    // One item per result, level:score:won, separated by spaces: "3:1200:1 4:800:0". Get splits at
    // the spaces.
    std::string recent;
    for (const LevelResult& r : recent_) {
        if (!recent.empty())
            recent += ' ';
        recent += std::to_string(r.level) + ':' + std::to_string(r.score) + ':' + (r.won ? '1' : '0');
    }
    writer.Put(kStats, "Recent", recent);
    for (const auto& entry : records_) {
        const LevelRecord& r = entry.second;
        char value[64];
        // Level 3 becomes "Records.3" with a value like "1200 90000 2 1". Get expects this order
        // and all four numbers.
        std::snprintf(value, sizeof(value), "%d %d %d %d", r.bestScore, r.fastestMs, r.wins, r.losses);
        writer.Put(kRecords, std::to_string(entry.first), std::string(value));
    }
}

// Starts from an empty object, identity included, so nothing of a player read earlier remains.
void PlayerStats::Get(SaveReader& reader)
{
    *this = PlayerStats();
    reader.Get(kPlayer, "Name", identity.name, true);
    reader.Get(kPlayer, "Created", identity.created, true);
    reader.Get(kPlayer, "MaxLevelPuzzle", identity.maxLevelPuzzle, true);
    reader.Get(kPlayer, "MaxLevelStrateg", identity.maxLevelStrateg, true);
    for (int c = 0; c < kCounterCount; ++c)
        reader.Get(kStats, kCounterKeys[c], counters_[c], true);
    reader.Get(kStats, "LevelsWon", levelsWon_, true);
    reader.Get(kStats, "LevelsLost", levelsLost_, true);
    reader.Get(kStats, "Run", run_, true);
    reader.Get(kStats, "BestRun", bestRun_, true);
    reader.Get(kStats, "PlayMs", playMs_, true);
    reader.Get(kStats, "LevelMs", levelMs_, true);
    reader.Get(kStats, "LevelSpoiled", levelSpoiled_, true);
    // Counts never go below zero, whatever the file says.
    for (long& c : counters_)
        c = std::max(0L, c);
    levelsWon_ = std::max(0L, levelsWon_);
    levelsLost_ = std::max(0L, levelsLost_);
    run_ = std::max(0, run_);
    // Runs after run_ is clamped: a file with a run of 5 and a best of 3 gives a best of 5.
    bestRun_ = std::max(bestRun_, run_);
    playMs_ = std::max(0L, playMs_);
    levelMs_ = std::max(0, levelMs_);

    std::string recent;
    reader.Get(kStats, "Recent", recent, true);
    std::istringstream items(recent);
    std::string item;
    // Items are judged one by one, so a broken one such as "3:1200" is dropped and the rest are
    // kept.
    while (items >> item) {
        int level = 0, score = 0, won = 0;
        if (std::sscanf(item.c_str(), "%d:%d:%d", &level, &score, &won) == 3 && level >= 0 &&
            level < kMaxLevels)
            recent_.push_back(LevelResult{level, score, won != 0});
    }
    if (recent_.size() > static_cast<size_t>(kRecentCount))
        recent_.erase(recent_.begin(), recent_.end() - kRecentCount);

    const std::string prefix = kRecords;
    // The levels are not known beforehand, so the entries are searched for the prefix.
    for (const auto& entry : reader.Entries()) {
        if (entry.first.compare(0, prefix.size(), prefix) != 0)
            continue;
        char* end = nullptr;
        const std::string number = entry.first.substr(prefix.size());
        const long level = std::strtol(number.c_str(), &end, 10);
        // "12x" stops at the x and is skipped; an empty number needs its own test because there
        // end already points at the terminator. The range is checked while level is still a long,
        // before the cast to int.
        if (number.empty() || *end != '\0' || level < 0 || level >= kMaxLevels)
            continue;
        LevelRecord r;
        if (std::sscanf(entry.second.c_str(), "%d %d %d %d", &r.bestScore, &r.fastestMs, &r.wins,
                        &r.losses) != 4)
            continue;
        // A negative time becomes 0, meaning none. bestScore is kept as read.
        r.fastestMs = std::max(0, r.fastestMs);
        r.wins = std::max(0, r.wins);
        r.losses = std::max(0, r.losses);
        records_[static_cast<int>(level)] = r;
    }
}
