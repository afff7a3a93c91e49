#include "platform/RepeatGuard.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(RepeatGuardTest, TheSameRequestGoesThroughOnceASecond)
{
    struct Step {
        const char* request;
        uint32_t nowMs;
        bool allowed;
    } steps[] = {
        {"https://a.example/", 5000, true},   // the first
        {"https://a.example/", 5000, false},  // the same instant
        {"https://a.example/", 5999, false},  // a burst of clicks
        {"https://a.example/", 5999, false},
        {"https://a.example/", 6000, true},  // a second after the first, not after the last click
        {"https://b.example/", 6001, true},  // another address goes at once
        {"https://a.example/", 6002, true},  // and the first one again, then
        {"https://a.example/", 7001, false},
        {"https://a.example/", 7002, true},
    };
    RepeatGuard guard;
    for (const Step& s : steps) {
        EXPECT_EQ(s.allowed, guard.Allow(s.request, s.nowMs)) << s.request << " at " << s.nowMs;
    }
}

TEST(RepeatGuardTest, TheWaitSurvivesTheClockWrapping)
{
    RepeatGuard guard;
    const uint32_t nearTheEnd = 0xFFFFFF00u;
    EXPECT_TRUE(guard.Allow("x", nearTheEnd));
    EXPECT_FALSE(guard.Allow("x", 0x000002E7u));  // 999 ms later, past the wrap
    EXPECT_TRUE(guard.Allow("x", 0x000002E8u));   // 1000 ms later
}
