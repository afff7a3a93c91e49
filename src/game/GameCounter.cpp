/*
 * Adds up elapsed amounts and reports when they reach a period, once or repeatedly. Step returns
 * false on a counter that has not been started, and Save and Load must use the same key spellings
 * to find each other's values.
 */
#include "game/GameCounter.h"

#include <string>

#include "resources/LSaveStore.h"

GameCounter::GameCounter()
    : signalVal_(0), count_(0), stopped_(true), loop_(false)
{
}

GameCounter::GameCounter(int period, bool loop)
    : GameCounter()
{
    Start(period, loop);
}

void GameCounter::Start(int period, bool loop)
{
    signalVal_ = period;
    count_ = 0;
    // A period of 0 means no signal at all, not an immediate one.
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
    // The excess is dropped: with period 100 and steps of 70, the signal comes at 140 and counting
    // restarts from 0.
    if (loop_)
        count_ = 0;
    else
        stopped_ = true;
    return true;
}

void GameCounter::Save(const char* prefix, const char* name) const
{
    const std::string p = std::string(prefix) + name + ".";
    int period = signalVal_;
    int count = count_;
    bool stopped = stopped_;
    bool loop = loop_;
    LSaveStore::Exchange(p, "SignalVal", period, 1);
    LSaveStore::Exchange(p, "Count", count, 1);
    LSaveStore::Exchange(p, "Stoped", stopped, 1);
    LSaveStore::Exchange(p, "loop", loop, 1);
}

bool GameCounter::Load(const char* prefix, const char* name)
{
    const std::string p = std::string(prefix) + name + ".";
    int period = signalVal_;
    int count = count_;
    LSaveStore::Exchange(p, "SignalVal", period, 0);
    LSaveStore::Exchange(p, "Count", count, 0);
    LSaveStore::Exchange(p, "Stoped", stopped_, 0);
    LSaveStore::Exchange(p, "loop", loop_, 0);
    signalVal_ = period;
    count_ = count;
    return true;
}
