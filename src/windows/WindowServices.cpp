#include "windows/WindowServices.h"

namespace {

class SilentMusic final : public Music {
public:
    void SetEnabled(bool) override {}
    void SetVolume(int) override {}
};

class FixedDisplay final : public Display {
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
Display* installedDisplay = nullptr;
WebLink* installedWebLink = nullptr;

} // namespace

Music& MusicPlayer()
{
    return installedMusic != nullptr ? *installedMusic : silentMusic;
}

Display& VideoDisplay()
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

Display* InstallDisplay(Display* display)
{
    Display* previous = installedDisplay;
    installedDisplay = display;
    return previous;
}

WebLink* InstallWebLink(WebLink* link)
{
    WebLink* previous = installedWebLink;
    installedWebLink = link;
    return previous;
}
