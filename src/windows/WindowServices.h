#ifndef WINDOWS_WINDOWSERVICES_H
#define WINDOWS_WINDOWSERVICES_H

// The services the game's windows take from the outside world: the music
// player, the display and the desktop's web browser. The application
// installs its SDL and desktop implementations once at start-up; tests
// install doubles through the same calls. Main thread only.

class Music {
public:
    virtual ~Music() = default;

    // Music on or off; switching on starts a track unless one plays or is
    // paused, switching off halts it.
    virtual void SetEnabled(bool on) = 0;
    // Music volume on the mixer's scale 0..128.
    virtual void SetVolume(int volume) = 0;
};

class DisplayMode {
public:
    virtual ~DisplayMode() = default;

    // True while the game is shown full screen (F4 may have changed it
    // since the settings were read).
    virtual bool FullScreen() = 0;
    // Shows the game full screen or in its window, as the player chose.
    virtual void SetFullScreen(bool on) = 0;
};

class WebLink {
public:
    virtual ~WebLink() = default;

    // Opens the maker's web site with the desktop's handler, without waiting.
    virtual void OpenSite() = 0;
};

// The installed services. Until something is installed (or after null is
// installed) the music is silent, the video mode stays and no site opens.
Music& MusicPlayer();
DisplayMode& VideoDisplay();
WebLink& SiteLink();

// Installs a service (not owned; it must outlive its use). Null restores the
// default. Returns the one installed before.
Music* InstallMusic(Music* music);
DisplayMode* InstallDisplayMode(DisplayMode* display);
WebLink* InstallWebLink(WebLink* link);

#endif  // WINDOWS_WINDOWSERVICES_H
