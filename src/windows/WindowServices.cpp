/*
 * Keeps one pointer per service and hands the windows either the installed object or a built-in
 * default that does nothing or reports the stored setting. The accessors look at the pointer on
 * every call, so a reference kept from earlier does not follow a later install. Nothing here locks
 * or deletes.
 */
#include "windows/WindowServices.h"

#include "windows/Globals.h"

namespace {

class SilentMusic final : public Music {
public:
    void SetEnabled(bool) override {}
    void SetVolume(int) override {}
};

class FixedDisplay final : public DisplayMode {
public:
    // Read on each call, so a changed setting shows at once.
    bool FullScreen() override { return Globals.FullScreen; }
    void SetFullScreen(bool) override {}
};

class NoWebLink final : public WebLink {
public:
    void OpenSite() override {}
};

// The one record of the windows' installed services, with the defaults they
// fall back to.
struct InstalledServices {
    SilentMusic silentMusic;
    FixedDisplay fixedDisplay;
    NoWebLink noWebLink;
    Music* music = nullptr;
    DisplayMode* display = nullptr;
    WebLink* webLink = nullptr;
};

InstalledServices installed;

}  // namespace

Music& MusicPlayer()
{
    return installed.music != nullptr ? *installed.music : installed.silentMusic;
}

DisplayMode& VideoDisplay()
{
    return installed.display != nullptr ? *installed.display : installed.fixedDisplay;
}

WebLink& SiteLink()
{
    return installed.webLink != nullptr ? *installed.webLink : installed.noWebLink;
}

Music* InstallMusic(Music* music)
{
    // The caller can install this again to undo the change; null means the default was in use.
    Music* previous = installed.music;
    installed.music = music;
    return previous;
}

DisplayMode* InstallDisplayMode(DisplayMode* display)
{
    DisplayMode* previous = installed.display;
    installed.display = display;
    return previous;
}

WebLink* InstallWebLink(WebLink* link)
{
    WebLink* previous = installed.webLink;
    installed.webLink = link;
    return previous;
}
