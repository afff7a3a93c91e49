/*
 * Adds up the amounts given to Step and returns true when they reach a set period, either once or,
 * when looping, again and again.
 */
#include "game/rules/GameCounter.h"

#include <string>

#include "resources/LSaveStore.h"

GameCounter::GameCounter() : signalVal_(0), count_(0), stopped_(true), loop_(false) {}

GameCounter::GameCounter(int period, bool loop) : GameCounter()
{
    Start(period, loop);
}

void GameCounter::Start(int period, bool loop)
{
    signalVal_ = period;
    count_ = 0;
    // A period of 0 leaves the counter stopped, so Step does not signal until a new Start.
    stopped_ = (period == 0);
    loop_ = loop;
}

bool GameCounter::Step(int delta)
{
    if (stopped_)
        return false;
    count_ += delta;
    if (count_ < signalVal_)
        return false;
    // Any excess is dropped: with period 100, count 90 and delta 30 the sum 120 signals, and a
    // looping counter restarts at 0, not 20.
    if (loop_)
        count_ = 0;
    else
        stopped_ = true;
    return true;
}

void GameCounter::Exchange(const char* prefix, const char* name, int direction)
{
    const std::string p = std::string(prefix) + name + ".";
    LSaveStore::Exchange(p, "SignalVal", signalVal_, direction);
    LSaveStore::Exchange(p, "Count", count_, direction);
    // The key's spelling is part of the save format; changing it would miss values already stored.
    LSaveStore::Exchange(p, "Stoped", stopped_, direction);
    LSaveStore::Exchange(p, "loop", loop_, direction);
}
