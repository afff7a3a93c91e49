#include "platform/DeveloperMode.h"

#include <gtest/gtest.h>

// Only RAINTREE_DEVELOPER=1 turns the developer keys on: unset, empty, 0,
// "yes" or "1 " leave a player's game as it is.
TEST(DeveloperMode, OnlyExactlyOneTurnsItOn)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{nullptr, false}, {"", false},   {"0", false}, {"yes", false},
                 {"1 ", false},    {"11", false}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        EXPECT_EQ(DeveloperModeValue(c.value), c.on);
    }
}
