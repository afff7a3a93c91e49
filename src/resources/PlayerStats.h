// One player's records and statistics: who the player is (the name as typed,
// kept inside the file because the file name may differ), the best score and
// the fastest win of every level played, the overall counters and the
// results of the last levels. They live in the player's own saved game ("Player." and "Stats."
// and "Records." entries beside the game's "Game." ones), so they are written
// at the same moments and with the same care as the game (SaveWriter).
#ifndef RESOURCES_PLAYERSTATS_H
#define RESOURCES_PLAYERSTATS_H

#include <map>
#include <string>
#include <vector>

class SaveReader;
class SaveWriter;

// The best of one level; a value of 0 means none yet.
struct LevelRecord {
    int bestScore = 0;  // the highest score a won or lost level ended with
    int fastestMs = 0;  // the shortest play time of a win, milliseconds
    int wins = 0;
    int losses = 0;
};

// The result of one level as the chart shows it.
struct LevelResult {
    int level = 0;  // 0-based
    int score = 0;
    bool won = false;
};

// What a level's end changed, for the end card.
struct LevelOutcome {
    bool counted = false;  // false in a level the developer keys touched
    bool newBestScore = false;
    bool newFastest = false;  // only for a win
    LevelRecord record;       // the level's record after this result
};

// Who a saved game belongs to ("Player." entries).
struct PlayerIdentity {
    std::string name;         // as typed; any text
    long created = 0;         // order of adding, newest highest; 0 for a file of before players
    int maxLevelPuzzle = 0;   // the player's own Globals.MaxLevelPuzzle
    int maxLevelStrateg = 0;  // the player's own Globals.MaxLevelStrateg
};

class PlayerStats final {
public:
    // The results the chart keeps.
    static constexpr int kRecentCount = 20;
    // Levels beyond this are never stored (the file comes from outside).
    static constexpr int kMaxLevels = 1000;

    enum Counter { kGames, kDropsSent, kRainbows, kLightning, kCounterCount };

    // A level starts: its play time and its developer mark start afresh.
    void LevelStarted();
    // Play time while a level is played, ms (negative is ignored).
    void AddPlayTime(int ms);
    // One more of a counter.
    void Count(Counter c);
    // The developer keys touched this level: its end is not counted.
    void SpoilLevel() { levelSpoiled_ = true; }
    // A level ended with score: records, counters, run and recent results.
    LevelOutcome LevelEnded(int level, bool won, int score);

    // The record of a level (all zero when never played).
    LevelRecord Record(int level) const;
    const std::map<int, LevelRecord>& Records() const { return records_; }
    const std::vector<LevelResult>& Recent() const { return recent_; }
    long Total(Counter c) const { return counters_[c]; }
    long LevelsWon() const { return levelsWon_; }
    long LevelsLost() const { return levelsLost_; }
    int BestRun() const { return bestRun_; }
    int CurrentRun() const { return run_; }
    long PlayMs() const { return playMs_; }
    // The best score of any level, 0 when none.
    int BestScore() const;

    PlayerIdentity identity;

    // Entries under "Player.", "Stats." and "Records.".
    void Put(SaveWriter& writer) const;
    // Reads what Put wrote; missing or damaged values keep their zero. A file
    // of before the records has none of these entries and gives empty stats
    // and an empty name (the caller names the player after the file).
    void Get(SaveReader& reader);

private:
    std::map<int, LevelRecord> records_;  // by 0-based level
    std::vector<LevelResult> recent_;     // oldest first, at most kRecentCount
    long counters_[kCounterCount] = {};
    long levelsWon_ = 0;
    long levelsLost_ = 0;
    int run_ = 0;  // won levels in a row up to now
    int bestRun_ = 0;
    long playMs_ = 0;  // all play time
    int levelMs_ = 0;  // play time of the level being played
    bool levelSpoiled_ = false;
};

#endif
