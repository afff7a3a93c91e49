/*
 * Reads gettext PO text into a table of translations and looks them up by msgid and context. Load
 * passes the whole file to Parse, which fills one Entry at a time and closes it when a following
 * comment or keyword, or the end of the text, shows that it is complete. Parse and Find must build
 * the same key: context, the byte 4, then msgid.
 */
#include "PoCatalog.h"

#include <fstream>
#include <sstream>

namespace {

// The text between the quotes of a "..." token with its escapes undone;
// false when the line is not one quoted string.
bool Unquote(const std::string& token, std::string* out)
{
    size_t begin = token.find_first_not_of(" \t");
    size_t end = token.find_last_not_of(" \t\r");
    // end <= begin rejects a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (begin == std::string::npos || token[begin] != '"' || end <= begin || token[end] != '"')
        return false;
    out->clear();
    for (size_t i = begin + 1; i < end; ++i) {
        char c = token[i];
        if (c == '"')
            return false;  // an unescaped quote inside
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        // A backslash just before the last quote escapes it, so the string is left without an end.
        if (++i >= end)
            return false;
        switch (token[i]) {
        case 'n':
            out->push_back('\n');
            break;
        case 't':
            out->push_back('\t');
            break;
        case 'r':
            out->push_back('\r');
            break;
        case '"':
            out->push_back('"');
            break;
        case '\\':
            out->push_back('\\');
            break;
        default:
            return false;
        }
    }
    return true;
}

// One entry while it is being read.
struct Entry {
    std::string context, id, str;
    std::string ignored;  // plural forms, which the pictures do not use
    bool fuzzy = false, plural = false, hasId = false;
    // Points into this same Entry, so a copy would still refer to the original's fields.
    std::string* open = nullptr;  // the field continuation lines add to
};

}  // namespace

bool PoCatalog::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

bool PoCatalog::Parse(const std::string& text)
{
    std::istringstream in(text);
    Entry e;
    auto finish = [&] {
        // Fuzzy, plural and untranslated entries and the header with its empty msgid are not
        // stored, so Find gives null for them. A repeated key keeps the last translation.
        if (e.hasId && !e.id.empty() && !e.str.empty() && !e.fuzzy && !e.plural)
            entries_[e.context + '\x04' + e.id] = e.str;
        e = Entry();
    };
    std::string line, value;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == '#') {  // comments and flags come before their entry
            // The comment belongs to the next entry, so the current one is closed before fuzzy is
            // set; otherwise the flag would drop the wrong entry.
            if (e.hasId)
                finish();
            if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos)
                e.fuzzy = true;
            continue;
        }
        if (line[0] == '"') {
            // Long strings span lines: msgid "" followed by "Level " and "done" gives "Level
            // done".
            if (e.open == nullptr || !Unquote(line, &value))
                return false;
            *e.open += value;
            continue;
        }
        const size_t space = line.find(' ');
        const std::string keyword = line.substr(0, space);
        if (space == std::string::npos || !Unquote(line.substr(space + 1), &value))
            return false;
        // msgctxt precedes its msgid, so a new entry starts only if the current one already has a
        // msgid.
        if ((keyword == "msgctxt" || keyword == "msgid") && e.hasId)
            finish();
        if (keyword == "msgctxt") {
            e.context = value;
            e.open = &e.context;
        } else if (keyword == "msgid") {
            e.id = value;
            e.hasId = true;
            e.open = &e.id;
        } else if (keyword == "msgid_plural") {
            e.plural = true;
            e.open = &e.ignored;
        } else if (keyword == "msgstr") {
            e.str = value;
            e.open = &e.str;
        } else if (keyword.rfind("msgstr[", 0) == 0) {
            e.plural = true;
            e.open = &e.ignored;
        } else {
            return false;
        }
    }
    // No keyword follows the last entry, so it is closed here.
    finish();
    return true;
}

const std::string* PoCatalog::Find(const std::string& msgid, const std::string& context) const
{
    // The returned pointer leads into the catalog and must not outlive it.
    const auto it = entries_.find(context + '\x04' + msgid);
    return it == entries_.end() ? nullptr : &it->second;
}
