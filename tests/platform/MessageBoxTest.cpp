#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShowMessageTest, HeadlessWritesTheTextToTheLogOnly)
{
    // The test run uses the dummy video driver: no dialog may block it.
    EXPECT_TRUE(MessageDialogCommand("Error").empty());
    testing::internal::CaptureStderr();
    ShowMessage("Error loading file %s. Please reinstall.", "../_800/x.jpg");
    EXPECT_EQ("Error loading file ../_800/x.jpg. Please reinstall.\n",
              testing::internal::GetCapturedStderr());

    std::string longText(2000, 'w');
    testing::internal::CaptureStderr();
    ShowMessage("%s", longText.c_str());
    EXPECT_EQ(std::string(1023, 'w') + "\n", testing::internal::GetCapturedStderr());
}
