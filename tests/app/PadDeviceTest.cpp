// Game pads through SDL itself: SDL's virtual joysticks stand in for the
// devices, and the real services and the main loop take their events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestKit.h"
#include "app/MainLoop.h"
#include "app/SdlShellServices.h"
#include "engine/LEngine.h"
#include "windows/Globals.h"

namespace {

// A window that writes down the keys and the pauses that reach it.
class KeyWindow : public LEngine {
public:
    explicit KeyWindow(SDL_Surface* surface) : LEngine(surface, 0, 0, 800, 600, false) {}
    int OnKeyDown(int key, int mod) override { return Log("keydown", key, mod), 0; }
    int OnKeyUp(int key, int mod) override { return Log("keyup", key, mod), 0; }
    void OnActivate(bool gained) override { Log("activate", gained, 0); }
    std::vector<std::string> calls;

private:
    void Log(const char* what, int a, int b)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
};

SDL_VirtualJoystickDesc Describe(SDL_JoystickType type, const char* name)
{
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    return desc;
}

std::string Key(const char* what, int key, int mod = 0)
{
    return std::string(what) + " " + std::to_string(key) + " " + std::to_string(mod);
}

class PadDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen = testkit::OpenScreen();
        ASSERT_NE(nullptr, screen) << SDL_GetError();
        Globals = GlobalSettings();
        window.reset(new KeyWindow(screen));
        window->Attach(loop.Windows());
    }
    void TearDown() override
    {
        services.ClosePads();
        Globals = GlobalSettings();
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        SDL_Quit();
    }
    // Pumps SDL's events through the loop; what it logged.
    std::string Pump()
    {
        testing::internal::CaptureStderr();
        loop.PumpEvents();
        return testing::internal::GetCapturedStderr();
    }
    // The open joystick of the device at index.
    static SDL_Joystick* Opened(int index)
    {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }

    SDL_Surface* screen = nullptr;
    SdlShellServices services;
    MainLoop loop{&services};
    std::unique_ptr<KeyWindow> window;
};

// A pad plugged in is opened through SDL's own device events; its buttons
// and stick reach the window as keys, and unplugging it closes it and
// pauses the game.
TEST_F(PadDeviceTest, APlugInPadPlaysAsKeysAndUnpluggingItPauses)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    services.OpenPads();
    ASSERT_EQ(0, services.OpenPadCount());
    const SDL_VirtualJoystickDesc desc = Describe(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Test pad");
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));

    EXPECT_EQ("Game controller Test pad opened.\n", Pump());
    ASSERT_EQ(1, services.OpenPadCount());
    SDL_Joystick* stick = Opened(index);
    ASSERT_NE(nullptr, stick);

    struct Step {
        bool button;  // a button, else the left stick's X axis
        int which;
        int value;
        std::vector<std::string> calls;
    } steps[] = {
        {true, SDL_CONTROLLER_BUTTON_A, 1, {Key("keydown", SDLK_RETURN)}},
        {true, SDL_CONTROLLER_BUTTON_A, 0, {Key("keyup", SDLK_RETURN)}},
        {true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, {Key("keydown", SDLK_TAB, KMOD_LSHIFT)}},
        {true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, {Key("keyup", SDLK_TAB, KMOD_LSHIFT)}},
        {false, SDL_CONTROLLER_AXIS_LEFTX, 32767, {Key("keydown", SDLK_RIGHT)}},
        {false, SDL_CONTROLLER_AXIS_LEFTX, 0, {Key("keyup", SDLK_RIGHT)}},
        {true, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, {Key("keydown", SDLK_UP)}},
    };
    for (const Step& s : steps) {
        window->calls.clear();
        if (s.button) {
            ASSERT_EQ(0, SDL_JoystickSetVirtualButton(stick, s.which, static_cast<Uint8>(s.value)));
        } else {
            ASSERT_EQ(0, SDL_JoystickSetVirtualAxis(stick, s.which, static_cast<Sint16>(s.value)));
        }
        Pump();
        EXPECT_EQ(s.calls, window->calls) << (s.button ? "button " : "axis ") << s.which << " " << s.value;
    }

    // Unplugged with Up held: Up goes up, the game pauses, the pad is closed.
    window->calls.clear();
    ASSERT_EQ(0, SDL_JoystickDetachVirtual(index));
    Pump();
    EXPECT_EQ(0, services.OpenPadCount());
    EXPECT_EQ((std::vector<std::string>{Key("keyup", SDLK_UP), "activate 0 0"}), window->calls);
}

// A joystick SDL does not know as a game controller is left alone, with
// one line in the log however often SDL tells of it.
TEST_F(PadDeviceTest, AJoystickThatIsNoGameControllerIsIgnored)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    const SDL_VirtualJoystickDesc desc = Describe(SDL_JOYSTICK_TYPE_FLIGHT_STICK, "Test stick");
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index));

    testing::internal::CaptureStderr();
    services.OpenPads();
    loop.PumpEvents();
    services.OpenPads();
    EXPECT_EQ("Joystick Test stick is not a known game controller; ignored.\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(0, services.OpenPadCount());
    SDL_Joystick* stick = SDL_JoystickOpen(index);  // the test's own hold on it, to press its buttons
    ASSERT_NE(nullptr, stick);
    ASSERT_EQ(0, SDL_JoystickSetVirtualButton(stick, 0, 1));
    Pump();
    EXPECT_TRUE(window->calls.empty());
    SDL_JoystickClose(stick);
    ASSERT_EQ(0, SDL_JoystickDetachVirtual(index));
    Pump();
    EXPECT_TRUE(window->calls.empty()) << "no pause for a device the game never used";
}

// The player's own mapping in SDL_GAMECONTROLLERCONFIG makes a joystick a
// game controller: SDL reads it when the game controllers start.
TEST_F(PadDeviceTest, APlayersMappingMakesAJoystickAPad)
{
    // The joystick's GUID, from a first run of the joystick subsystem.
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_JOYSTICK)) << SDL_GetError();
    const SDL_VirtualJoystickDesc desc = Describe(SDL_JOYSTICK_TYPE_FLIGHT_STICK, "Test stick");
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index));
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    std::memset(guid + 4, '0', 4);  // as mapping tools write it: without the name's checksum
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

    // Its button 3 is the pad's A, its axis 2 the stick's X.
    const std::string mapping = std::string(guid) + ",Test stick,a:b3,leftx:a2,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));

    testing::internal::CaptureStderr();
    services.OpenPads();
    EXPECT_EQ("Game controller Test stick opened.\n", testing::internal::GetCapturedStderr());
    ASSERT_EQ(1, services.OpenPadCount());
    Pump();  // SDL's own news of the device: already open
    EXPECT_EQ(1, services.OpenPadCount());
    SDL_Joystick* stick = Opened(index);
    ASSERT_NE(nullptr, stick);
    ASSERT_EQ(0, SDL_JoystickSetVirtualButton(stick, 3, 1));
    Pump();
    ASSERT_EQ(0, SDL_JoystickSetVirtualAxis(stick, 2, -32768));
    Pump();
    EXPECT_EQ((std::vector<std::string>{Key("keydown", SDLK_RETURN), Key("keydown", SDLK_LEFT)}),
              window->calls);
}

}  // namespace
