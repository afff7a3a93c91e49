/*
 * Checks that starting a program reports a failed start, and that waiting for one passes on its
 * exit status.
 */
#include "platform/Processes.h"

#include <gtest/gtest.h>

TEST(ProcessTest, SpawnAndRunReportWhetherTheProgramStarted)
{
    EXPECT_TRUE(SpawnDetached({"true"}));
    EXPECT_FALSE(SpawnDetached({"/nonexistent/raintree-program"}));
    EXPECT_FALSE(SpawnDetached({}));
    EXPECT_EQ(0, RunAndWait({"true"}));
    EXPECT_EQ(3, RunAndWait({"sh", "-c", "exit 3"}));
    // -1 marks a program that never ran.
    EXPECT_EQ(-1, RunAndWait({"/nonexistent/raintree-program"}));
}
