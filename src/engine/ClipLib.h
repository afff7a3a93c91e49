#ifndef ENGINE_CLIPLIB_H
#define ENGINE_CLIPLIB_H

#include "engine/ClipDef.h"

#include <map>
#include <memory>
#include <string>

class LClip;

// The clip library: turns clip ids (rows of the clip table it was given with
// UseTable) into ready clips. Each image is decoded once; every preloaded row keeps a
// prototype clip in a cache keyed by id, and CreateClip hands out copies that
// share the prototype's image by reference count. Start-up loads the first
// rows with Init, the intro window loads the rest with LoadNext, as many rows
// in each tick as fit in its time budget. There is one library for the whole
// process, so the interface is static; the cache lives until Shutdown, which
// the start-up also has run at process exit.
class ClipLib final {
public:
    // Rows processed by Init before the intro window takes over.
    static constexpr int kInitRows = 15;

    // Empties the cache and processes the first kInitRows rows. False when a
    // preloaded row among them cannot be loaded (after its message was shown).
    static bool Init();
    // Processes the next row (caching its prototype when the row preloads) and
    // returns the share of rows done in percent (rowsDone * 100 / rows, integer).
    // Returns -1 after showing the message of CreateClip when a preloaded row
    // yields no clip; 100 once every row is done.
    static int LoadNext();
    static bool IsComplete();
    static int RowsDone();

    // A new clip of row id; the caller owns it. A cached row is copied from
    // its prototype; a row that shares its file with a cached row copies that
    // clip and then takes this row's position, depth, period, script and
    // anchors; any other row is loaded from the pack. With ownImage the clip
    // gets a private copy of the image to draw into. A row whose picture cannot
    // be loaded is fatal: "Error loading file %s. Please reinstall." is shown
    // ("Not enough memory to load %s. ..." when an allocation failed in the
    // load) and the program ends with exit code -1 through the installed
    // ProcessExit; when that returns (a test double), CreateClip returns null.
    static std::unique_ptr<LClip> CreateClip(int id, bool ownImage);
    // The cached prototype of row id, or null when the row is not cached. The
    // library keeps ownership; the caller must not destroy it.
    static LClip* GetPrototype(int id);

    // Destroys every cached prototype (call before SDL shuts down). Safe at
    // any time, also from an exit handler and more than once.
    static void Shutdown();

    // The language of the pictures with words: "" or "en" for English, else
    // a catalog's code ("de"). A row's file "../_800/x" is then read as
    // "../_800/<code>/x" where the pack (or the loose tree) has it, and as
    // the English picture where it has not. Changing the language reloads
    // every cached row whose picture is read from another file now, so no
    // clip of the old language is handed out afterwards.
    static void SetPictureLanguage(const std::string& code);
    static const std::string& PictureLanguage();
    // The file a row naming `file` is read from in the current language.
    static std::string PictureFile(const char* file);

    // The table every call reads from then on; it empties the cache. The
    // library borrows the rows: they must outlive their use. Before the first
    // call the table is empty, and every CreateClip fails.
    static void UseTable(const ClipTableView& table);
    // The table in use.
    static const ClipTableView& Table();

private:
    ClipLib() = delete;
};

#endif
