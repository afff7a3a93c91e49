/*
 * Decides when a running game is due for saving. Two event flags and a capped play-time count feed
 * both Step and MsUntilSave, and a due save stays due until Saved clears them.
 */
#include "game/model/AutoSaveClock.h"

#include <limits>

void AutoSaveClock::LevelStarted()
{
    startPending_ = true;
}

void AutoSaveClock::LevelEnded()
{
    endPending_ = true;
}

void AutoSaveClock::Saved()
{
    startPending_ = false;
    endPending_ = false;
    sinceSaveMs_ = 0;
}

bool AutoSaveClock::Step(int ms, bool quiet)
{
    if (!enabled_)
        return false;
    // Capped, so that a game left running for weeks cannot overflow it.
    if (sinceSaveMs_ < kPeriodMs)
        sinceSaveMs_ += ms > 0 ? ms : 0;
    // Tested before quiet, so a level's end does not wait for a quiet turn.
    if (endPending_)
        return true;
    return quiet && (startPending_ || sinceSaveMs_ >= kPeriodMs);
}

int AutoSaveClock::MsUntilSave(bool quiet) const
{
    if (!enabled_ || (!quiet && !endPending_))
        return std::numeric_limits<int>::max();
    if (endPending_ || startPending_)
        return 0;
    return sinceSaveMs_ < kPeriodMs ? kPeriodMs - sinceSaveMs_ : 0;
}
