#ifndef GAME_MODEL_GAMECOUNTER_H
#define GAME_MODEL_GAMECOUNTER_H

#include <cstdint>

class SaveReader;
class SaveWriter;

// Every timer and event counter of the game: a period, the count so far, a
// stopped flag and a loop flag. Stepped by elapsed milliseconds it is a timer,
// stepped by 1 per event it counts events. A plain copyable value.
class GameCounter final {
public:
    // Period 0, stopped, no loop: a counter that never signals until started.
    GameCounter();
    GameCounter(int period, bool loop);

    // Restarts the counter: count 0, stopped exactly when period is 0 (such a
    // counter never signals).
    void Start(int period, bool loop);

    // Adds delta to the count. Returns true on the step at which the count
    // reaches the period; a looping counter then restarts at 0 (the remainder
    // is dropped, so one step never signals twice), any other stops for good.
    bool Step(int delta);
    // The delta still needed before Step signals (0: the next step does);
    // a large number (INT_MAX) for a stopped counter.
    int UntilSignal() const;

    // The four fields in a save file under prefix + name + "." followed by
    // "SignalVal", "Count", "Stoped" and "loop", in that order.
    void Save(SaveWriter& writer, const char* prefix, const char* name) const;
    // Reads them back; a missing key keeps its field (and, as for every game
    // value, clears the reader's status).
    void Load(SaveReader& reader, const char* prefix, const char* name);

    int SignalVal() const { return signalVal_; }
    int Count() const { return count_; }
    bool IsStopped() const { return stopped_; }
    bool Loop() const { return loop_; }

private:
    int32_t signalVal_;  // the count at which the counter signals
    int32_t count_;      // accumulated since the last start or signal
    bool stopped_;       // no longer counts, never signals
    bool loop_;          // restart from 0 after a signal instead of stopping
};

#endif  // GAME_MODEL_GAMECOUNTER_H
