#include "platform/RepeatGuard.h"

bool RepeatGuard::Allow(const std::string& request, uint32_t nowMs)
{
    // Unsigned: the difference survives the clock wrapping.
    if (any_ && request == last_ && nowMs - lastMs_ < kRepeatMs) {
        return false;
    }
    any_ = true;
    last_ = request;
    lastMs_ = nowMs;
    return true;
}
