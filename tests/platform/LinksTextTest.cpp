/*
 * Checks how ParseSiteUrl picks the site address out of a text given as pointer and length. Lines
 * holding only white space are skipped, and the first word of the fifth remaining line is the
 * result.
 */
#include "platform/LinksText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ParseSiteUrlTest, TakesTheFirstWordOfTheFifthNonBlankLine)
{
    struct Case {
        std::string text;
        bool found;
        std::string url;
    } cases[] = {
        {"a\nb\nc\nd\nhttps://five/\nsix\n", true, "https://five/"},
        {"a\nb\nc\nd\nhttps://five/", true, "https://five/"},  // no final line break
        {"a x\n\n\nb\r\nc\n  \n d\n\t e  rest\n", true, "e"},  // blank lines do not count
        {"a\nb\nc\nd\n", false, ""},
        {"a\nb\nc\nd\n\n\n   \n", false, ""},
        {"a\nb\nc\nd e f g h\n", false, ""},  // words on one line are not lines
        {"", false, ""},
        {"a\nb\nc\nd\0\nhidden\n", false, ""},  // a zero byte ends the text
    };
    for (const Case& c : cases) {
        // The marker shows that a failed parse leaves the caller's string as it was.
        std::string url = "unchanged";
        EXPECT_EQ(c.found, ParseSiteUrl(c.text.data(), c.text.size(), url)) << c.text;
        EXPECT_EQ(c.found ? c.url : "unchanged", url) << c.text;
    }
}

TEST(ParseSiteUrlTest, NeverReadsPastTheLengthAndCutsLongWords)
{
    const char text[] = "1\n2\n3\n4\nhttps://five/ and more text beyond the length";
    std::string url;
    // The length ends inside the address, so the word stops there although the array goes on.
    ASSERT_TRUE(ParseSiteUrl(text, strlen("1\n2\n3\n4\nhttps://fi"), url));
    EXPECT_EQ("https://fi", url);
    // Only four lines lie within this length.
    EXPECT_FALSE(ParseSiteUrl(text, strlen("1\n2\n3\n4"), url));

    std::string longText = "1\n2\n3\n4\n" + std::string(3000, 'u') + "\n";
    ASSERT_TRUE(ParseSiteUrl(longText.data(), longText.size(), url));
    // A word of 3000 characters is cut to 1023 and still counts as found.
    EXPECT_EQ(std::string(1023, 'u'), url);
}
