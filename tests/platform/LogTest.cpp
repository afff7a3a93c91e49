#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"

// The log goes to standard error, the pack's and the save store's error lines
// to standard output; formatted lines are not cut at any buffer size.
TEST(Log, LinesReachTheirStreamsWhole)
{
    const std::string longName(5000, 'x');
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Log("Error init ClipLib.\n");
    LogFormat("Unable to load %s: %d\n", longName.c_str(), 7);
    LogToOutput("Error open file savep/a.sav\n");
    LogToOutputFormat("Unable to set video mode: %s\n", "no display");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Error init ClipLib.\nUnable to load " + longName + ": 7\n");
    EXPECT_EQ(out, "Error open file savep/a.sav\nUnable to set video mode: no display\n");
}
