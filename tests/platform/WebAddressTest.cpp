/*
 * Runs one table of addresses through the check, the command builder and, for refused addresses
 * only, the call that would start the command. Accepted addresses are compared just as argument
 * lists, so the test launches no browser.
 */
#include "platform/WebAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(OpenUrlTest, OnlyHttpAndHttpsReachXdgOpenAsOneArgument)
{
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://raintree-arcus.example/", true},
        {"http://example.org/a?b=1&c=$(reboot)", true},  // no shell: the text is one argument
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"--help", false},
        {"https://example.org/ two", false},
        {"https://example.org/\nx", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        const char* shown = c.address != nullptr ? c.address : "null";
        EXPECT_EQ(c.opened, IsOpenableUrl(c.address)) << shown;
        const std::vector<std::string> command = OpenUrlCommand(c.address);
        if (c.opened) {
            // Only accepted rows build a string from the address, so the null row never gets here.
            // Comparing the whole vector also rules out extra arguments.
            EXPECT_EQ((std::vector<std::string>{"xdg-open", c.address}), command);
        } else {
            EXPECT_TRUE(command.empty()) << shown;
            EXPECT_FALSE(OpenUrl(c.address)) << shown;  // refused before anything starts
        }
    }
}
