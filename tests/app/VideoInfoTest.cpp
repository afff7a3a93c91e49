/*
 * Runs the video report on a started SDL video subsystem and checks its opening, some middle lines
 * and its end. The test does not pick the driver itself, so the environment must select "dummy".
 */
#include "app/VideoInfo.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(VideoInfoTest, DescribesTheDummyDriver)
{
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    std::ostringstream log;
    LogVideoInfo(log);
    SDL_Quit();
    const std::string text = log.str();
    EXPECT_EQ(0u, text.find("====================== Video info ==============================\n"
                            "Name of the video driver: dummy\nInitialized video info:\n"
                            "Is it possible to create hardware surfaces? . . . . .0\n"));
    EXPECT_NE(std::string::npos, text.find("Are color fills accelerated?  . . . . . . . . . . . .0\n"
                                           "Total amount of video memory in Kilobytes . . . . . ."));
    EXPECT_NE(std::string::npos, text.find("\n\nBitsPerPixel  "));
    EXPECT_NE(std::string::npos, text.find("\nalpha         "));
    // The closing rule is 64 signs plus a newline, 65 characters, so it must be the very end.
    EXPECT_EQ(text.size() - 65, text.rfind(std::string(64, '=') + "\n"));
}
