// A virtual game pad inside the real game, for the end-to-end tests.
//
// Loaded with LD_PRELOAD, it stands in for a few of SDL's functions and
// calls the real ones through dlsym(RTLD_NEXT):
//
//   SDL_Init, SDL_InitSubSystem: once the game-controller subsystem is up,
//     a virtual game controller ("Raintree test pad") is attached, before
//     the game looks for pads, so the game opens it as it opens a real one.
//   SDL_PollEvent, SDL_WaitEventTimeout: before the real call, the pending
//     commands are read, without blocking, from the FIFO (or file) named by
//     RAINTREE_TEST_PAD_FIFO and set on the virtual pad. This is the game's
//     own thread; SDL turns the new state into controller events on its
//     next update, as it does for a real pad.
//
// Commands, a line each (SDL's names for buttons and axes):
//   press BUTTON     e.g. press a, press dpright, press start
//   release BUTTON
//   axis AXIS VALUE  e.g. axis leftx 32767, axis leftx 0
// Every command and every failure is logged on stderr, "padshim: ...".
// Without RAINTREE_TEST_PAD_FIFO the library does nothing.

#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

SDL_Joystick* g_pad = nullptr;
bool g_tried = false;  // attach once, whatever came of it
int g_fd = -1;
std::string g_pending;  // the read part of a line not yet ended

template <typename Fn> Fn Real(const char* name)
{
    void* fn = dlsym(RTLD_NEXT, name);
    if (fn == nullptr) {
        std::fprintf(stderr, "padshim: no real %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(fn);
}

void Attach()
{
    if (g_tried || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    g_tried = true;
    const char* path = std::getenv("RAINTREE_TEST_PAD_FIFO");
    if (path == nullptr || *path == '\0') {
        return;
    }
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Raintree test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "padshim: unable to attach the pad: %s\n", SDL_GetError());
        return;
    }
    g_pad = SDL_JoystickOpen(index);
    if (g_pad == nullptr) {
        std::fprintf(stderr, "padshim: unable to open the pad: %s\n", SDL_GetError());
        return;
    }
    // Read-only and non-blocking: a FIFO opens at once, writer or not.
    g_fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (g_fd < 0) {
        std::fprintf(stderr, "padshim: unable to open %s for commands\n", path);
        return;
    }
    std::fprintf(stderr, "padshim: pad attached at index %d, commands from %s\n", index, path);
}

void Apply(const std::string& line)
{
    std::istringstream in(line);
    std::string verb, name;
    in >> verb >> name;
    if (verb.empty()) {
        return;
    }
    int result = -1;
    if (verb == "press" || verb == "release") {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button != SDL_CONTROLLER_BUTTON_INVALID) {
            result = SDL_JoystickSetVirtualButton(g_pad, button,
                                                  verb == "press" ? SDL_PRESSED : SDL_RELEASED);
        }
    } else if (verb == "axis") {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        long value = 0;
        if (axis != SDL_CONTROLLER_AXIS_INVALID && in >> value && value >= -32768 && value <= 32767) {
            result = SDL_JoystickSetVirtualAxis(g_pad, axis, static_cast<Sint16>(value));
        }
    }
    if (result == 0) {
        std::fprintf(stderr, "padshim: %s\n", line.c_str());
    } else {
        std::fprintf(stderr, "padshim: command not done: %s\n", line.c_str());
    }
}

// Applies every whole line that has come, without waiting for more.
void ReadCommands()
{
    if (g_fd < 0 || g_pad == nullptr) {
        return;
    }
    char buffer[512];
    for (;;) {
        const ssize_t n = read(g_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // nothing now (EAGAIN), or no writer (0): try next time
        }
        g_pending.append(buffer, static_cast<size_t>(n));
    }
    std::string::size_type end;
    while ((end = g_pending.find('\n')) != std::string::npos) {
        Apply(g_pending.substr(0, end));
        g_pending.erase(0, end + 1);
    }
}

}  // namespace

extern "C" {

int SDL_Init(Uint32 flags)
{
    static const auto real = Real<int (*)(Uint32)>("SDL_Init");
    const int result = real(flags);
    if (result == 0) {
        Attach();
    }
    return result;
}

int SDL_InitSubSystem(Uint32 flags)
{
    static const auto real = Real<int (*)(Uint32)>("SDL_InitSubSystem");
    const int result = real(flags);
    if (result == 0) {
        Attach();
    }
    return result;
}

int SDL_PollEvent(SDL_Event* event)
{
    static const auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    ReadCommands();
    return real(event);
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout)
{
    static const auto real = Real<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    ReadCommands();
    return real(event, timeout);
}

}  // extern "C"
