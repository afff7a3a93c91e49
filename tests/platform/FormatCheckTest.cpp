#include "platform/FormatCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FormatCheckTest, ListsTheArgumentsAFormatReads)
{
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    } cases[] = {
        {"Pause", {}},
        {"", {}},
        {"Level %d cleared", {"d"}},
        {"%s could not save everything before closing.%s", {"s", "s"}},
        {"100%% sure, %s%%", {"s"}},
        // Flags, written-out widths and precisions read nothing.
        {"%-5.2f|%+05d|%#x|%'d|% i|%.s|%08.3e", {"f", "d", "x", "d", "i", "s", "e"}},
        // "% d" in a plain text is a conversion with the blank flag.
        {"50 % de remise", {"d"}},
        {"%ld %lld %hhx %hu %zu %jd %td %Lf %lc %ls %p %c %G %a %C %S",
         {"ld", "lld", "hhx", "hu", "zu", "jd", "td", "Lf", "lc", "ls", "p", "c", "G", "a", "C", "S"}},
        // A '*' width or precision takes an int before the value.
        {"%*d", {"*", "d"}},
        {"%.*s", {"*", "s"}},
        {"%-*.*e", {"*", "*", "e"}},
        // Positional: in the order of the argument list, one reused.
        {"%2$s %1$d", {"d", "s"}},
        {"%1$s and %1$s", {"s"}},
        {"%2$*1$d %3$.*1$s", {"*", "d", "s"}},
        {"%1$s %%", {"s"}},
        {"%999d %.999s", {"d", "s"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"left over"};
        EXPECT_TRUE(ListFormatArguments(c.text, &arguments)) << c.text;
        EXPECT_EQ(c.arguments, arguments) << c.text;
    }
}

TEST(FormatCheckTest, RefusesWhatPrintfCannotBeTrustedWith)
{
    for (const char* text : {
             "%n",        "%hn",       "written %lln here",  // writes through its argument
             "100%",      "%",         "trailing %-",
             "%5",        "%.x%",  // cut short
             "%y",        "%m",        "%k",
             "%ls%Q",     "%lk",  // no conversion known here
             "%1$s %s",   "%s %2$s",   "%1$*d",
             "%*1$d",                                       // positional and plain mixed
             "%2$s",      "%1$d %3$d",                      // an argument left out before a later one
             "%1$s %1$d", "%1$*1$d",                        // one argument read as two types
             "%0$s",      "%100$s",                         // no such argument number
             "%1000d",    "%.1000s",   "%99999999999999d",  // pads for a long time
         }) {
        std::vector<std::string> arguments = {"left over"};
        EXPECT_FALSE(ListFormatArguments(text, &arguments)) << text;
        EXPECT_TRUE(arguments.empty()) << text;
    }
    // A zero byte inside the text is no conversion letter or flag.
    std::vector<std::string> arguments;
    EXPECT_FALSE(ListFormatArguments(std::string("%\0d", 3), &arguments));
    EXPECT_FALSE(ListFormatArguments(std::string("%-\0s", 4), &arguments));
}
