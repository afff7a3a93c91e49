#include "windows/WindowServices.h"

namespace {

class SilentMusic final : public Music {
public:
    void SetEnabled(bool) override {}
    void SetVolume(int) override {}
};

class FixedDisplay final : public DisplayMode {
public:
    void SwitchVideoMode() override {}
};

class NoWebLink final : public WebLink {
public:
    void OpenSite() override {}
};

SilentMusic silentMusic;
FixedDisplay fixedDisplay;
NoWebLink noWebLink;
Music* installedMusic = nullptr;
DisplayMode* installedDisplay = nullptr;
WebLink* installedWebLink = nullptr;

}  // namespace

Music& MusicPlayer()
{
    return installedMusic != nullptr ? *installedMusic : silentMusic;
}

DisplayMode& VideoDisplay()
{
    return installedDisplay != nullptr ? *installedDisplay : fixedDisplay;
}

WebLink& SiteLink()
{
    return installedWebLink != nullptr ? *installedWebLink : noWebLink;
}

Music* InstallMusic(Music* music)
{
    Music* previous = installedMusic;
    installedMusic = music;
    return previous;
}

DisplayMode* InstallDisplayMode(DisplayMode* display)
{
    DisplayMode* previous = installedDisplay;
    installedDisplay = display;
    return previous;
}

WebLink* InstallWebLink(WebLink* link)
{
    WebLink* previous = installedWebLink;
    installedWebLink = link;
    return previous;
}
