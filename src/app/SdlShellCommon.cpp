#include "app/SdlShellServices.h"

#include "resources/LMusic.h"

// The members of SdlShellServices that are the same on the desktop and in
// the browser: SDL's clock, errors and cursor, the presented picture and the
// music player.

uint32_t SdlShellServices::Ticks()
{
    return SDL_GetTicks();
}

const char* SdlShellServices::LastError()
{
    return SDL_GetError();
}

void SdlShellServices::UpdateRects(SDL_Surface* screen, const std::vector<SDL_Rect>& rects)
{
    Show(screen, rects, false);
}

void SdlShellServices::Flip(SDL_Surface* screen)
{
    Show(screen, std::vector<SDL_Rect>(), true);
}

void SdlShellServices::MusicUpdate()
{
    LMusic::Update();
}

int SdlShellServices::MusicMsUntilDue()
{
    return LMusic::MsUntilUpdate();
}

void SdlShellServices::MusicPause()
{
    LMusic::Pause();
}

void SdlShellServices::MusicResume()
{
    LMusic::Resume();
}

void SdlShellServices::ShowCursor(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}
