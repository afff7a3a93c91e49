/*
 * Adds up steps until a period is reached and then signals, once or repeatedly. Start arms it,
 * Step advances it, and Save and Load carry its whole state under matching keys.
 */
#include "game/model/GameCounter.h"

#include <limits>
#include <string>

#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

GameCounter::GameCounter() : signalVal_(0), count_(0), stopped_(true), loop_(false) {}

GameCounter::GameCounter(int period, bool loop) : GameCounter()
{
    Start(period, loop);
}

void GameCounter::Start(int period, bool loop)
{
    signalVal_ = period;
    count_ = 0;
    // A zero period means off: Step then stays false instead of signalling on each call.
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
    // The excess is dropped: period 100 in steps of 30 signals at 120 and restarts from 0, not 20.
    if (loop_)
        count_ = 0;
    else
        stopped_ = true;
    return true;
}

int GameCounter::UntilSignal() const
{
    if (stopped_)
        return std::numeric_limits<int>::max();
    return signalVal_ > count_ ? signalVal_ - count_ : 0;
}

void GameCounter::Save(SaveWriter& writer, const char* prefix, const char* name) const
{
    const std::string p = std::string(prefix) + name + ".";
    writer.Put(p, "SignalVal", signalVal_);
    writer.Put(p, "Count", count_);
    // This spelling is the stored key, so Load must use the same one.
    writer.Put(p, "Stoped", stopped_);
    writer.Put(p, "loop", loop_);
}

void GameCounter::Load(SaveReader& reader, const char* prefix, const char* name)
{
    const std::string p = std::string(prefix) + name + ".";
    reader.Get(p, "SignalVal", signalVal_);
    reader.Get(p, "Count", count_);
    reader.Get(p, "Stoped", stopped_);
    reader.Get(p, "loop", loop_);
}
