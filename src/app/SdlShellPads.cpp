#include "app/SdlShellServices.h"

#include "platform/Log.h"

// The game pads of SdlShellServices, the same on the desktop and in the
// browser (where SDL reads them through the page's Gamepad API).

void SdlShellServices::OpenPads()
{
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        PadAdded(i);
    }
}

void SdlShellServices::ClosePads()
{
    // After SDL_Quit the controllers are gone already.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (auto& entry : pads_) {
            SDL_GameControllerClose(entry.second);
        }
    }
    pads_.clear();
}

void SdlShellServices::PadAdded(int deviceIndex)
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || pads_.count(instance) != 0) {
        return;  // gone again, or opened already (SDL tells of a new pad twice)
    }
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    if (name == nullptr) {
        name = "(unnamed)";
    }
    if (SDL_IsGameController(deviceIndex) == SDL_FALSE) {
        if (ignored_.insert(instance).second) {
            LogFormat("Joystick %s is not a known game controller; ignored.\n", name);
        }
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        LogFormat("Unable to open the game controller %s: %s\n", name, SDL_GetError());
        return;
    }
    pads_[instance] = pad;
    ignored_.erase(instance);  // a mapping came for a joystick ignored before
    LogFormat("Game controller %s opened.\n", name);
}

bool SdlShellServices::PadRemoved(SDL_JoystickID instance)
{
    auto found = pads_.find(instance);
    if (found == pads_.end()) {
        return false;
    }
    SDL_GameControllerClose(found->second);
    pads_.erase(found);
    return true;
}
