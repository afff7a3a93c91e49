// The art tool's reader of gettext catalogs (tools/assetgen/PoCatalog).

#include "PoCatalog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses a sample catalog and looks up its entries through Find, then feeds Parse broken snippets
// that it must refuse. The sample is a raw string, so each \n or \" in it reaches the parser as
// two characters, while the expected values further down hold the decoded text.
const char kCatalog[] = R"po(# A header and comments come first.
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

#: tools/assetgen/scenes/Windows.cpp:150
msgid "Options"
msgstr "Einstellungen"

msgid ""
"Click a drop at the\n"
"top of a column."
msgstr ""
"Klicke oben \"in\" einer Spalte\n"
"auf einen Tropfen."

msgctxt "button"
msgid "Play"
msgstr "Spielen"

msgid "Play"
msgstr "Abspielen"

#, fuzzy
msgid "Quit"
msgstr "Verlassen"

msgid "Help"
msgstr ""

msgid "%d drop"
msgid_plural "%d drops"
msgstr[0] "%d Tropfen"
msgstr[1] "%d Tropfen"

#~ msgid "Old"
#~ msgstr "Alt"

msgid "Back\\slash\ttab"
msgstr "Rück\\strich\ttab"
)po";

TEST(PoCatalog, ReadsEntriesAsMsgfmtWould)
{
    PoCatalog catalog;
    // Stops the test here on failure, since the lookups below would say nothing about a catalog
    // that did not parse.
    ASSERT_TRUE(catalog.Parse(kCatalog));
    struct Case {
        const char* context;
        const char* msgid;
        const char* expected;  // null: no translation
    };
    // "Play" stands in the sample twice, so the context must be part of the key: "button" gives
    // "Spielen", the empty context "Abspielen".
    const Case cases[] = {
        {"", "Options", "Einstellungen"},
        {"", "Click a drop at the\ntop of a column.", "Klicke oben \"in\" einer Spalte\nauf einen Tropfen."},
        {"button", "Play", "Spielen"},
        {"", "Play", "Abspielen"},
        {"", "Quit", nullptr},     // fuzzy
        {"", "Help", nullptr},     // not translated yet
        {"", "%d drop", nullptr},  // plural forms are not used by pictures
        {"", "Old", nullptr},      // obsolete
        {"", "", nullptr},         // the header
        {"", "Back\\slash\ttab", "Rück\\strich\ttab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgid);
        // Find takes the msgid first, the reverse of the field order in Case.
        const std::string* found = catalog.Find(c.msgid, c.context);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            // Must be an ASSERT, because the next line dereferences found.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, c.expected);
        }
    }
}

TEST(PoCatalog, RejectsMalformedLines)
{
    // Ordinary literals, unlike the sample: \n is a real line break here, and \\q reaches the
    // parser as a backslash and q.
    const char* const broken[] = {
        "msgid \"Options\nmsgstr \"x\"\n",         // unterminated string
        "msgid \"a\"\nmsgstr \"b\\q\"\n",          // unknown escape
        "msgid \"a\"\nmsgstr \"b\" \"c\"\n",       // two strings on one line
        "\"orphan continuation\"\nmsgid \"a\"\n",  // continuation before any keyword
        "msgfoo \"a\"\n",                          // unknown keyword
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // A new catalog for each text keeps one failed parse from affecting the next.
        PoCatalog catalog;
        EXPECT_FALSE(catalog.Parse(text));
    }
}

}  // namespace
