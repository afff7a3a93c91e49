#ifndef TOOLS_ASSETGEN_POCATALOG_H
#define TOOLS_ASSETGEN_POCATALOG_H

#include <map>
#include <string>

// The translations of one gettext catalog (a po/<code>.po file), read by the
// art tool so that it can draw the pictures with words in every language
// without linking the game's own catalog code. Understands what the catalogs
// use: msgctxt, msgid and msgstr with continuation lines and C escapes.
// Entries marked fuzzy, plural entries and empty translations are left out,
// as msgfmt leaves them out of the compiled catalog.
class PoCatalog {
public:
    // Reads a .po file; false when it cannot be read or is malformed.
    bool Load(const std::string& path);
    // Parses the text of a .po file; false on a malformed line.
    bool Parse(const std::string& text);

    // The translation of msgid (in msgctxt context, "" for none), or null.
    const std::string* Find(const std::string& msgid, const std::string& context = "") const;
    size_t Size() const { return entries_.size(); }

private:
    std::map<std::string, std::string> entries_;  // context + '\x04' + msgid (gettext's key)
};

#endif
