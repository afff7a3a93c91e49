#ifndef PLATFORM_REPEATGUARD_H
#define PLATFORM_REPEATGUARD_H

#include <cstdint>
#include <string>

// Lets a request through once and keeps the same request back for a while
// after it: a burst of clicks on a link starts one browser, not one for
// every click. Time is a millisecond clock the caller reads (it may wrap).
class RepeatGuard {
public:
    // How long the same request is kept back after it went through, ms.
    static const uint32_t kRepeatMs = 1000;

    // True when request may go ahead at nowMs: it differs from the last one
    // let through, or that one went through kRepeatMs or more before. A
    // request let through starts the wait again; one kept back does not.
    bool Allow(const std::string& request, uint32_t nowMs);

private:
    bool any_ = false;  // a request went through already
    std::string last_;  // the last request let through
    uint32_t lastMs_ = 0;
};

#endif
