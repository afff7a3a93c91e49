#include "app/MainLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <memory>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "TestKit.h"
#include "engine/EngineConstants.h"
#include "engine/LClip.h"
#include "engine/LClipControl.h"
#include "engine/LEngine.h"
#include "platform/BuildSettings.h"
#include "windows/Globals.h"
#include "app/ShellServices.h"
#include "platform/RaiseRequest.h"
#include "platform/StopSignals.h"

namespace {

// Scripted outside world: a clock the test moves, a queue of events, a
// display and a desktop that record what the loop asked of them.
class FakeServices : public ShellServices {
public:
    uint32_t now = 0;
    std::vector<uint32_t> waits;  // ms of each wait for an event
    std::deque<SDL_Event> events;
    SDL_Surface* screen = nullptr;  // what a successful mode change returns
    bool fullScreenWorks = true;
    bool windowedWorks = true;
    int gameScale = 1;  // window pixels per game pixel, for mapping events
    struct Mode {
        int w, h;
        bool fullScreen;
        int scale;
    };
    std::vector<Mode> modes;
    std::vector<std::array<int, 4>> updates;
    int updateCalls = 0;  // each call is one redraw of the display
    int flips = 0;
    std::vector<std::string> captions;
    int desktopW = 1920, desktopH = 1080;
    std::vector<SDL_Rect> areas;  // the displays' usable areas; empty: the whole desktop
    std::vector<std::array<int, 4>> moves;
    DragArea* dragArea = nullptr;
    int musicUpdates = 0, musicPauses = 0, musicResumes = 0;
    std::vector<bool> cursor;           // every change of the pointer's visibility
    std::vector<int> padsAdded;         // device indices handed on
    std::set<SDL_JoystickID> openPads;  // what PadRemoved can close
    std::vector<SDL_JoystickID> padsClosed;
    int raises = 0;

    uint32_t Ticks() override { return now; }
    bool WaitForEvent(uint32_t ms) override
    {
        waits.push_back(ms);  // the test moves the clock itself
        return !events.empty();
    }
    bool PollEvent(SDL_Event& event) override
    {
        if (events.empty())
            return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    SDL_Surface* SetVideoMode(int w, int h, bool fullScreen, int scale) override
    {
        modes.push_back({w, h, fullScreen, scale});
        bool works = fullScreen ? fullScreenWorks : windowedWorks;
        return works ? screen : nullptr;
    }
    const char* LastError() override { return "no such mode"; }
    void UpdateRects(SDL_Surface*, const std::vector<SDL_Rect>& rects) override
    {
        ++updateCalls;
        for (const SDL_Rect& r : rects)
            updates.push_back({r.x, r.y, r.w, r.h});
    }
    void Flip(SDL_Surface*) override { ++flips; }
    void WindowToGame(int& x, int& y) override
    {
        x /= gameScale;
        y /= gameScale;
    }
    void SetCaption(const char* title) override { captions.emplace_back(title); }
    void DesktopSize(int& w, int& h) override
    {
        w = desktopW;
        h = desktopH;
    }
    void UsableAreas(std::vector<SDL_Rect>& out) override
    {
        out = areas;
        if (out.empty() && desktopW > 0 && desktopH > 0)
            out.push_back(SDL_Rect{0, 0, desktopW, desktopH});
    }
    bool MoveWindow(int x, int y, int w, int h) override
    {
        moves.push_back({x, y, w, h});
        return true;
    }
    void SetDragArea(DragArea* area) override { dragArea = area; }
    void ShowCursor(bool shown) override { cursor.push_back(shown); }
    void PadAdded(int deviceIndex) override { padsAdded.push_back(deviceIndex); }
    bool PadRemoved(SDL_JoystickID instance) override
    {
        if (openPads.erase(instance) == 0)
            return false;
        padsClosed.push_back(instance);
        return true;
    }
    bool TakeFullScreenLeft() override { return false; }
    bool PadsOpen() override { return !openPads.empty(); }
    void MusicUpdate() override { ++musicUpdates; }
    int MusicMsUntilDue() override { return musicDue; }
    int musicDue = kNotDueMs;
    void MusicPause() override { ++musicPauses; }
    void MusicResume() override { ++musicResumes; }
    void RaiseWindow() override { ++raises; }
};

// A window that records what reaches it; its OnTimer may "work" for a while
// on the fake clock.
class RecordingWindow : public LEngine {
public:
    RecordingWindow(SDL_Surface* surface, int px, int py, int pw, int ph)
        : LEngine(surface, px, py, pw, ph, false)
    {}
    void OnTimer(int elapsedMs, int frameMs) override
    {
        LEngine::OnTimer(elapsedMs, frameMs);
        ticks.push_back(elapsedMs);
        frameArgs.push_back(frameMs);
        if (clock != nullptr)
            *clock += workMs;
    }
    LClipControl* OnMouseMove(int mx, int my) override { return Log("move", mx, my), nullptr; }
    LClipControl* OnLeftDown(int mx, int my) override { return Log("leftdown", mx, my), nullptr; }
    LClipControl* OnLeftUp(int mx, int my) override { return Log("leftup", mx, my), nullptr; }
    int OnRightDown(int mx, int my) override { return Log("rightdown", mx, my), 0; }
    int OnRightUp(int mx, int my) override { return Log("rightup", mx, my), 0; }
    int OnWheelDown(int mx, int my) override { return Log("wheeldown", mx, my), 0; }
    int OnWheelUp(int mx, int my) override { return Log("wheelup", mx, my), 0; }
    int OnKeyDown(int key, int mod) override { return Log("keydown", key, mod), 0; }
    int OnKeyUp(int key, int mod) override { return Log("keyup", key, mod), 0; }
    void OnActivate(bool gained) override { Log("activate", gained, 0); }
    void OnChildClosed(LEngine*, int result, int param) override { Log("childclosed", result, param); }
    int MsUntilDue() const override { return due; }

    std::vector<int> ticks;
    std::vector<int> frameArgs;
    std::vector<std::string> calls;
    uint32_t* clock = nullptr;
    uint32_t workMs = 0;
    int due = 0;                 // what MsUntilDue says
    size_t ticksAtLastCall = 0;  // ticks.size() when the last input came

private:
    void Log(const char* what, int a, int b)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
        ticksAtLastCall = ticks.size();
    }
};

// The window sequence of a test: hands out prepared windows, then ends.
class ScriptedSequence : public ShellWindowSequence {
public:
    std::deque<LEngine*> next;
    std::vector<LEngine*> shellWindows;
    int asked = 0;
    bool Next(WindowStack& windows) override
    {
        ++asked;
        if (next.empty())
            return false;
        LEngine* w = next.front();
        next.pop_front();
        w->Attach(windows);
        return true;
    }
    std::vector<LEngine*> ShellWindows() override { return shellWindows; }
};

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool desktopRepeat = false)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = desktopRepeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event KeyUp(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event e = KeyDown(key, mod);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event Button(bool down, uint8_t button, int x, int y)
{
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Wheel(int steps, int x, int y, bool flipped = false)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = steps;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

SDL_Event Window(uint8_t what, int data1 = 0, int data2 = 0)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Display(uint8_t what)
{
    SDL_Event e = {};
    e.type = SDL_DISPLAYEVENT;
    e.display.event = what;
    return e;
}

SDL_Event PadButton(bool down, uint8_t button, SDL_JoystickID pad = 1)
{
    SDL_Event e = {};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event PadAxis(uint8_t axis, int16_t value, SDL_JoystickID pad = 1)
{
    SDL_Event e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Device added: which is SDL's device index; removed: its instance id.
SDL_Event Device(uint32_t type, int32_t which)
{
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_JOYDEVICEADDED || type == SDL_JOYDEVICEREMOVED) {
        e.jdevice.which = which;
    } else {
        e.cdevice.which = which;
    }
    return e;
}

SDL_Event Plain(uint32_t type)
{
    SDL_Event e = {};
    e.type = type;
    return e;
}

class MainLoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen = testkit::OpenScreen();
        ASSERT_NE(nullptr, screen) << SDL_GetError();
        Globals = GlobalSettings();
        loop.State().screen = screen;
        fake.screen = screen;
        fake.now = 1000;
        loop.SetWindowSequence(&sequence);
        loop.StartClock();
    }
    void TearDown() override
    {
        root.reset();
        Globals = GlobalSettings();
        SDL_Quit();
    }
    // A root window over the whole screen, made current.
    RecordingWindow& Root()
    {
        root.reset(new RecordingWindow(screen, 0, 0, 800, 600));
        root->Attach(loop.Windows());
        return *root;
    }

    SDL_Surface* screen = nullptr;
    FakeServices fake;
    ScriptedSequence sequence;
    MainLoop loop{&fake};
    std::unique_ptr<RecordingWindow> root;
};

TEST_F(MainLoopTest, FramesComeEvery20MsAndLongGapsTickOnce100)
{
    RecordingWindow& w = Root();
    struct Step {
        uint32_t advance;  // ms the clock moves before the pass
        int tick;          // elapsed handed to the window, or -1 for no frame
        uint32_t wait;     // without a frame: ms waited for an event
    } steps[] = {
        {19, -1, 1},                 // 19 ms after the frame start: nothing, 1 ms to wait
        {1, 20, 0},                  // 20 ms: a frame of 20
        {10, -1, 10},  {15, 25, 0},  // late frames get their real time
        {250, 100, 0},               // a stall gives one frame, cut to 100
        {0, -1, 20},                 // and no catch-up frames after it
        {5, -1, 15},   {15, 20, 0},
    };
    for (const Step& s : steps) {
        fake.now += s.advance;
        size_t before = w.ticks.size();
        size_t waitsBefore = fake.waits.size();
        ASSERT_TRUE(loop.RunPass());
        if (s.tick < 0) {
            EXPECT_EQ(before, w.ticks.size()) << "at " << fake.now;
            ASSERT_EQ(waitsBefore + 1, fake.waits.size()) << "a pass without a frame waits";
            EXPECT_EQ(s.wait, fake.waits.back()) << "until the next frame is due, at " << fake.now;
        } else {
            ASSERT_EQ(before + 1, w.ticks.size()) << "at " << fake.now;
            EXPECT_EQ(s.tick, w.ticks.back());
            EXPECT_EQ(20, w.frameArgs.back());
            EXPECT_EQ(waitsBefore, fake.waits.size());
        }
    }
    EXPECT_EQ(4, fake.musicUpdates) << "the music player is updated once per frame";
}

// The frames stand on the 20 ms grid; with nothing due, the loop sleeps to
// the first grid point at which the window or the music has something to do.
TEST_F(MainLoopTest, WithNothingDueTheLoopSleepsToTheGridPointWhereSomethingIs)
{
    RecordingWindow& w = Root();
    struct Step {
        int windowDue;  // what the window says after the frame
        int musicDue;   // what the music player says
        uint32_t wait;  // the sleep that follows the frame
        uint32_t late;  // ms the wake comes after the planned frame
        int tick;       // the next frame's play ms
    } steps[] = {
        {130, kNotDueMs, 140, 0, 140},        // due at 130: the grid point 140
        {140, kNotDueMs, 140, 0, 140},        // on the grid: that point
        {0, kNotDueMs, 20, 0, 20},            // due now: the next frame
        {kNotDueMs, kNotDueMs, 500, 0, 500},  // nothing at all: the longest sleep
        {kNotDueMs, 45, 60, 0, 60},           // the music's track ends
        {300, kNotDueMs, 300, 3, 303},        // a little late: the real time
        {100, kNotDueMs, 100, 500, 180},      // a stall: at most 80 ms more
    };
    fake.now += 20;
    w.due = steps[0].windowDue;
    fake.musicDue = steps[0].musicDue;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_EQ(1u, w.ticks.size());
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& s = steps[i];
        ASSERT_TRUE(loop.RunPass());
        EXPECT_EQ(s.wait, fake.waits.back()) << "step " << i;
        EXPECT_EQ(i + 1, w.ticks.size()) << "step " << i;
        fake.now += s.wait + s.late;
        if (i + 1 < sizeof steps / sizeof steps[0]) {
            w.due = steps[i + 1].windowDue;
            fake.musicDue = steps[i + 1].musicDue;
        }
        ASSERT_TRUE(loop.RunPass());
        ASSERT_EQ(i + 2, w.ticks.size()) << "step " << i;
        EXPECT_EQ(s.tick, w.ticks.back()) << "step " << i;
    }
}

// Input that ends a sleep finds play caught up with the last grid point
// before it, and the next frame comes at the grid point after it: as in a
// loop that ticks every 20 ms.
TEST_F(MainLoopTest, InputEndsASleepAfterPlayCaughtUpToTheGrid)
{
    RecordingWindow& w = Root();
    w.due = 400;
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());  // the frame at 20 plans the next at 420
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(400u, fake.waits.back());
    fake.now += 137;  // the wait ends early: the pointer moved
    fake.events = {Motion(5, 6)};
    ASSERT_TRUE(loop.RunPass());
    ASSERT_EQ(2u, w.ticks.size());
    EXPECT_EQ(120, w.ticks.back()) << "caught up to the grid point at 140";
    EXPECT_EQ("move 5 6", w.calls.back());
    EXPECT_EQ(2u, w.ticksAtLastCall) << "the input came after the catch-up";
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(3u, fake.waits.back()) << "the next frame at the grid point 160";
    fake.now += 3;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_EQ(3u, w.ticks.size());
    EXPECT_EQ(20, w.ticks.back());

    // Input within the first frame after a frame needs no catch-up; a wake
    // without input (a page's pass) catches nothing up either.
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(400u, fake.waits.back());
    fake.now += 10;
    fake.events = {Motion(7, 8)};
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(3u, w.ticks.size());
    EXPECT_EQ("move 7 8", w.calls.back());
    fake.now += 10;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_EQ(4u, w.ticks.size()) << "the frame after the input";
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(400u, fake.waits.back());
    fake.now += 50;
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(4u, w.ticks.size()) << "woken without input: nothing caught up";
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(350u, fake.waits.back()) << "the rest of the 400 ms";
}

// While a key is held its repeats need a look every frame, and while a pad
// is open SDL polls it through every wait; on demand the loop runs every
// frame as it did before it slept.
TEST_F(MainLoopTest, AHeldKeyAnOpenPadOrTickEveryFrameKeepsTheFramesAt20Ms)
{
    RecordingWindow& w = Root();
    w.due = kNotDueMs;
    fake.events = {KeyDown(SDLK_RIGHT)};
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(20u, fake.waits.back()) << "held";
    fake.events = {KeyUp(SDLK_RIGHT)};
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(20u, fake.waits.back()) << "the release is input: its frame comes next";
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(500u, fake.waits.back()) << "released";
    fake.openPads = {3};  // a pad open: SDL polls through the waits anyway
    fake.now += 500;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(20u, fake.waits.back()) << "a pad open";
    fake.openPads.clear();
    loop.SetTickEveryFrame(true);
    fake.now += 500;
    ASSERT_TRUE(loop.RunPass());
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(20u, fake.waits.back()) << "every frame";
    EXPECT_EQ(5u, w.ticks.size());
}

TEST_F(MainLoopTest, ClockWrapAroundStillGivesFrames)
{
    RecordingWindow& w = Root();
    fake.now = 0xFFFFFFF0u;
    loop.StartClock();
    fake.now = 4;  // 20 ms later, past the wrap
    ASSERT_TRUE(loop.RunPass());
    ASSERT_EQ(1u, w.ticks.size());
    EXPECT_EQ(20, w.ticks[0]);
}

TEST_F(MainLoopTest, TimingReportFillsTheCaptionOnlyWhenAsked)
{
    RecordingWindow& w = Root();
    for (int i = 0; i < 3; ++i)
        w.AdoptClip(std::make_unique<LClip>());
    w.clock = &fake.now;
    w.workMs = 5;  // every tick costs 5 ms of the 20 ms budget
    uint32_t frameStart = fake.now;
    auto runFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frameStart += 20;
            fake.now = frameStart;
            ASSERT_TRUE(loop.RunPass());
        }
    };
    // 51 frames of 20 ms pass 1000 ms; the report counts 51 frames but only the
    // phases of the 50 frames before the one that closes it.
    runFrames(51);
    EXPECT_TRUE(fake.captions.empty()) << "the caption shows the timing only when asked";
    EXPECT_NEAR(250.0 / 1020.0, loop.Timing().onTimerShare, 1e-9);
    EXPECT_EQ(3, loop.Timing().clipCount);

    // The closing frame's phases count in the next period: 51 frames of work.
    loop.State().showTimingInCaption = true;
    runFrames(51);
    ASSERT_EQ(1u, fake.captions.size());
    EXPECT_EQ("dTime = 20  ALL = 25.0,  OnTimer = 25.0,  Offscreen = 0.0,   Screen = 0.0  , NClp = 3",
              fake.captions[0]);

    // Slower frames: 40 ms apart, 26 of them pass 1000 ms.
    w.workMs = 10;
    for (int i = 0; i < 26; ++i) {
        frameStart += 40;
        fake.now = frameStart;
        ASSERT_TRUE(loop.RunPass());
    }
    ASSERT_EQ(2u, fake.captions.size());
    // 5 ms from the frame that closed the last period, then 25 frames of 10 ms.
    EXPECT_EQ("dTime = 40  ALL = 49.0,  OnTimer = 49.0,  Offscreen = 0.0,   Screen = 0.0  , NClp = 3",
              fake.captions[1]);
}

TEST_F(MainLoopTest, PresentCutsRectanglesToTheScreen)
{
    DirtyRectList list = {
        {-10, 5, 30, 25, nullptr},      // partly left of the screen: from x = 0
        {-50, 0, -10, 10, nullptr},     // wholly left: skipped
        {790, 590, 900, 700, nullptr},  // over the bottom-right corner
        {800, 0, 810, 10, nullptr},     // starts at the right edge: skipped
        {10, 10, 10, 30, nullptr},      // empty
        {0, 0, 800, 600, nullptr},
    };
    loop.Present(list, LEngine::kRenderDirty);
    EXPECT_EQ((std::vector<std::array<int, 4>>{{0, 5, 30, 20}, {790, 590, 10, 10}, {0, 0, 800, 600}}),
              fake.updates);
    EXPECT_EQ(1, fake.updateCalls) << "one frame, one redraw of the display";
    EXPECT_EQ(0, fake.flips);

    fake.updates.clear();
    fake.updateCalls = 0;
    loop.Present({{-50, 0, -10, 10, nullptr}}, LEngine::kRenderDirty);
    EXPECT_EQ(0, fake.updateCalls) << "nothing on the screen, nothing to show";

    loop.Present(list, LEngine::kRenderFull);
    EXPECT_TRUE(fake.updates.empty());
    EXPECT_EQ(1, fake.flips);
}

TEST_F(MainLoopTest, AFramePresentsWhatTheWindowChangedAndEmptiesTheList)
{
    RecordingWindow& w = Root();
    LClip* clip = w.AdoptClip(std::make_unique<LClip>());
    clip->CreateBlank(10, 10, false);
    clip->SetPos(-5, 100);
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());  // first frame: the whole window
    EXPECT_EQ((std::vector<std::array<int, 4>>{{0, 0, 800, 600}}), fake.updates);
    fake.updates.clear();
    clip->SetPos(200, 300);
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ((std::vector<std::array<int, 4>>{{0, 100, 5, 10}, {200, 300, 10, 10}}), fake.updates);
    EXPECT_TRUE(loop.Windows().DirtyRects().empty());
}

TEST_F(MainLoopTest, EventsReachTheCurrentWindow)
{
    RecordingWindow& w = Root();
    fake.events = {Motion(5, 6),
                   Button(true, SDL_BUTTON_RIGHT, 7, 8),
                   Button(false, SDL_BUTTON_RIGHT, 7, 9),
                   Wheel(-1, 1, 2),
                   Wheel(2, 3, 4),
                   Wheel(1, 5, 6, true),  // a flipped wheel turns the other way
                   Wheel(0, 3, 4),        // sideways only: nothing
                   Button(true, SDL_BUTTON_MIDDLE, 1, 1),
                   Plain(SDL_QUIT),  // SDL's echo of a close; the close is the window event
                   Plain(SDL_TEXTINPUT),
                   KeyDown(SDLK_SPACE, KMOD_LSHIFT),
                   KeyDown(SDLK_SPACE, KMOD_LSHIFT, true),  // the desktop's repeat: the game repeats itself
                   KeyUp(SDLK_SPACE),
                   Window(SDL_WINDOWEVENT_EXPOSED),
                   Window(SDL_WINDOWEVENT_SIZE_CHANGED)};
    EXPECT_TRUE(loop.PumpEvents());
    EXPECT_EQ((std::vector<std::string>{"move 5 6", "rightdown 7 8", "rightup 7 9", "wheeldown 1 2",
                                        "wheelup 3 4", "wheeldown 5 6", "keydown 32 1", "keyup 32 0"}),
              w.calls);
    EXPECT_EQ(2, fake.flips) << "an exposed or resized window shows the whole picture again";
    EXPECT_TRUE(fake.events.empty());
    EXPECT_TRUE(loop.Windows().Top() == &w) << "quit requests do not close the window";

    // Mouse positions come in window pixels and reach the game in its own.
    w.calls.clear();
    fake.gameScale = 2;
    fake.events = {Motion(600, 400), Button(true, SDL_BUTTON_LEFT, 300, 100), Wheel(1, 1599, 1199)};
    EXPECT_TRUE(loop.PumpEvents());
    EXPECT_EQ((std::vector<std::string>{"move 300 200", "leftdown 150 50", "wheelup 799 599"}), w.calls);
}

TEST_F(MainLoopTest, TheDragStripIsTheTop40PixelsOutsideTheControls)
{
    RecordingWindow& w = Root();
    ASSERT_EQ(static_cast<DragArea*>(&loop), fake.dragArea) << "the loop tells the desktop where it drags";
    // A button in the strip, as the main window's logo: 136 x 100 at (664, 2).
    auto ownLogo = std::make_unique<LClipControl>();
    ownLogo->CreateBlank(136, 100, false);
    ownLogo->SetPos(664, 2);
    LClipControl* logo = w.AdoptControl(std::move(ownLogo));
    loop.State().fullScreen = false;
    struct Case {
        int x, y;
        bool drags;
    } cases[] = {
        {300, 0, true},  {300, 39, true},  {300, 40, false}, {0, 20, true},
        {-1, 20, false}, {799, 1, true},   {800, 1, false},  {300, -1, false},
        {663, 20, true}, {664, 20, false}, {700, 2, false},  {799, 39, false},  // the logo stays a button
        {700, 1, true},                                                         // above it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.drags, fake.dragArea->Draggable(c.x, c.y)) << c.x << "," << c.y;
    }
    logo->SetVisible(false);
    EXPECT_TRUE(fake.dragArea->Draggable(700, 20)) << "a hidden control takes no press";
    logo->SetVisible(true);

    // A modal child over the main window: its controls count, the ones
    // behind it take no input and do not.
    RecordingWindow child(nullptr, 100, 10, 400, 300);
    auto ownOk = std::make_unique<LClipControl>();
    ownOk->CreateBlank(50, 20, false);
    ownOk->SetPos(10, 5);  // (110, 15) to (160, 35) on the screen
    child.AdoptControl(std::move(ownOk));
    child.Attach(loop.Windows());
    EXPECT_TRUE(fake.dragArea->Draggable(700, 20));
    EXPECT_FALSE(fake.dragArea->Draggable(130, 20));
    EXPECT_TRUE(fake.dragArea->Draggable(170, 20));
    child.Close(0, 0);

    loop.State().fullScreen = true;
    EXPECT_FALSE(fake.dragArea->Draggable(300, 10)) << "full screen never drags";

    // What reaches the loop reaches the window: the desktop kept the presses
    // it took for a drag.
    loop.State().fullScreen = false;
    w.calls.clear();
    fake.events = {Button(true, SDL_BUTTON_LEFT, 100, 10), Button(false, SDL_BUTTON_LEFT, 100, 12)};
    loop.PumpEvents();
    EXPECT_EQ((std::vector<std::string>{"leftdown 100 10", "leftup 100 12"}), w.calls);
    EXPECT_TRUE(fake.moves.empty()) << "the loop never moves the window for a press";
}

TEST_F(MainLoopTest, TheWindowManagersMovesAreKeptAsTheSavedPosition)
{
    Root();
    loop.State().fullScreen = false;
    loop.State().windowX = 100;
    loop.State().windowY = 100;
    fake.events = {Window(SDL_WINDOWEVENT_MOVED, 130, 75), Window(SDL_WINDOWEVENT_MOVED, -20, 40)};
    ASSERT_TRUE(loop.PumpEvents());
    EXPECT_EQ(-20, loop.State().windowX) << "the last move counts";
    EXPECT_EQ(40, loop.State().windowY);
    EXPECT_TRUE(fake.moves.empty()) << "the window manager moved it; the loop follows";

    // Full screen covers the display at (0, 0): not the window's place.
    loop.State().fullScreen = true;
    fake.events = {Window(SDL_WINDOWEVENT_MOVED, 0, 0)};
    ASSERT_TRUE(loop.PumpEvents());
    EXPECT_EQ(-20, loop.State().windowX);
    EXPECT_EQ(40, loop.State().windowY);
}

TEST_F(MainLoopTest, AWindowLeftOffTheDisplaysComesBackWhenTheyChange)
{
    Root();
    const SDL_Rect main = {0, 0, 1920, 1080};
    const SDL_Rect right = {1920, 0, 1920, 1080};
    struct Case {
        const char* what;
        SDL_Event event;
    } cases[] = {
        {"a display went", Display(SDL_DISPLAYEVENT_DISCONNECTED)},
        {"a display came", Display(SDL_DISPLAYEVENT_CONNECTED)},
        {"a display turned", Display(SDL_DISPLAYEVENT_ORIENTATION)},
        {"the window is on another display", Window(SDL_WINDOWEVENT_DISPLAY_CHANGED, 0)},
        {"the window changed its size", Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600)},
    };
    for (const Case& c : cases) {
        loop.State().fullScreen = false;
        fake.areas = {main, right};
        loop.State().windowX = 2500;
        loop.State().windowY = 700;
        fake.moves.clear();
        fake.events = {c.event};
        ASSERT_TRUE(loop.PumpEvents());
        EXPECT_TRUE(fake.moves.empty()) << c.what << ": still on the right display";

        fake.areas = {main};
        fake.events = {c.event};
        ASSERT_TRUE(loop.PumpEvents());
        ASSERT_EQ(1u, fake.moves.size()) << c.what;
        EXPECT_EQ((std::array<int, 4>{1120, 480, 800, 600}), fake.moves[0]) << c.what;
        EXPECT_EQ(1120, loop.State().windowX) << c.what;
        EXPECT_EQ(480, loop.State().windowY) << c.what;

        loop.State().fullScreen = true;
        loop.State().windowX = 2500;
        fake.events = {c.event};
        ASSERT_TRUE(loop.PumpEvents());
        EXPECT_EQ(1u, fake.moves.size()) << c.what << ": full screen is not placed";
        EXPECT_EQ(2500, loop.State().windowX) << c.what;
    }

    // No display known (the dummy driver): nothing to go by.
    loop.State().fullScreen = false;
    fake.desktopW = fake.desktopH = -1;
    fake.areas.clear();
    fake.moves.clear();
    fake.events = {Display(SDL_DISPLAYEVENT_DISCONNECTED)};
    ASSERT_TRUE(loop.PumpEvents());
    EXPECT_TRUE(fake.moves.empty());
}

TEST_F(MainLoopTest, PlaceMainWindowCentresANewWindowAndKeepsTheStripInReach)
{
    struct Case {
        int desktopW, desktopH;
        int storedX, storedY;
        int x, y;
    } cases[] = {
        {1920, 1080, -1, -1, 560, 240},  // never placed: centred
        {1920, 1080, 100, -1, 560, 240},    {1920, 1080, 100, 50, 100, 50},
        {1920, 1080, -300, 10, -300, 10},    // most of the strip shows: as it is
        {1920, 1080, 1520, 480, 1520, 480},  // hanging off the right
        {1920, 1080, 3000, 200, 1120, 200},  // off the desktop: back inside
        {1920, 1080, -5000, -5000, 0, 0},   {1920, 1080, 1919, 1079, 1120, 480},
        {640, 480, -1, -1, 0, 0},        // a desktop smaller than the window: its top left
        {-1, -1, 3000, 200, 3000, 200},  // no desktop known: used unchanged
    };
    for (const Case& c : cases) {
        fake.desktopW = c.desktopW;
        fake.desktopH = c.desktopH;
        loop.State().windowX = c.storedX;
        loop.State().windowY = c.storedY;
        fake.moves.clear();
        fake.captions.clear();
        loop.PlaceMainWindow();
        ASSERT_EQ(1u, fake.moves.size());
        EXPECT_EQ((std::array<int, 4>{c.x, c.y, 800, 600}), fake.moves[0]) << c.storedX << "," << c.storedY;
        EXPECT_EQ(c.x, loop.State().windowX);
        EXPECT_EQ(c.y, loop.State().windowY);
        ASSERT_EQ(1u, fake.captions.size()) << "the caption is set before the window is moved";
        EXPECT_EQ(kGameTitle, fake.captions[0]);
    }
}

TEST_F(MainLoopTest, TheFramelessWindowIsScaledAndCentredOnALargeDesktop)
{
    struct Case {
        const char* setting;
        int desktopW, desktopH;
        int factor, x, y;
    } cases[] = {
        {nullptr, 2560, 1440, 2, 480, 120},  // 1600 x 1200 in the middle
        {nullptr, 3840, 2160, 3, 720, 180},  // 2400 x 1800
        {"1", 3840, 2160, 1, 1520, 780},
        {"oops", 2560, 1440, 2, 480, 120},  // not understood: as auto
    };
    for (const Case& c : cases) {
        FakeServices services;
        services.screen = screen;
        services.desktopW = c.desktopW;
        services.desktopH = c.desktopH;
        MainLoop scaled(&services);
        scaled.SetScaleSetting(c.setting);
        scaled.State().fullScreen = false;
        scaled.State().windowX = scaled.State().windowY = -1;
        scaled.SetVideoMode();
        ASSERT_EQ(1u, services.modes.size());
        EXPECT_EQ(800, services.modes[0].w) << "the game still draws 800 x 600";
        EXPECT_EQ(600, services.modes[0].h);
        EXPECT_EQ(c.factor, services.modes[0].scale) << c.desktopW;
        ASSERT_EQ(1u, services.moves.size());
        EXPECT_EQ((std::array<int, 4>{c.x, c.y, 800 * c.factor, 600 * c.factor}), services.moves[0]);
        EXPECT_EQ(c.x, scaled.State().windowX) << "the stored position is a desktop position";
        EXPECT_EQ(c.y, scaled.State().windowY);

        // Full screen is never scaled by the loop; back in the window, the same size.
        scaled.State().fullScreen = true;
        scaled.SetVideoMode();
        EXPECT_EQ(1, services.modes[1].scale);
        scaled.State().fullScreen = false;
        scaled.SetVideoMode();
        EXPECT_EQ(c.factor, services.modes[2].scale);
        EXPECT_EQ(services.moves[0], services.moves.back()) << "back at the stored position";
    }
}

TEST_F(MainLoopTest, TheScaledWindowKeepsItsScaledStripInReach)
{
    // At scale 3 the strip is 120 desktop pixels high: all of them must show.
    fake.desktopW = 3840;
    fake.desktopH = 2160;
    struct Case {
        int storedX, storedY;
        int x, y;
    } cases[] = {
        {700, 300, 700, 300},
        {700, 2050, 700, 360},  // 110 rows of the strip show: pulled up
        {700, 2040, 700, 2040},
    };
    for (const Case& c : cases) {
        FakeServices services;
        services.screen = screen;
        services.desktopW = fake.desktopW;
        services.desktopH = fake.desktopH;
        MainLoop scaled(&services);
        scaled.State().windowX = c.storedX;
        scaled.State().windowY = c.storedY;
        scaled.SetVideoMode();
        ASSERT_EQ(3, scaled.WindowFactor());
        ASSERT_EQ(1u, services.moves.size());
        EXPECT_EQ((std::array<int, 4>{c.x, c.y, 2400, 1800}), services.moves[0]) << c.storedY;
    }
}

TEST_F(MainLoopTest, SetVideoModeOpensTheRequestedMode)
{
    loop.State().fullScreen = false;
    loop.State().screen = nullptr;
    loop.SetVideoMode();
    ASSERT_EQ(1u, fake.modes.size());
    EXPECT_EQ(800, fake.modes[0].w);
    EXPECT_EQ(600, fake.modes[0].h);
    EXPECT_FALSE(fake.modes[0].fullScreen);
    EXPECT_EQ(1u, fake.moves.size()) << "the frameless window is placed";
    EXPECT_EQ(screen, loop.State().screen);
    EXPECT_TRUE(loop.State().needFullRedraw);

    loop.State().fullScreen = true;
    fake.moves.clear();
    loop.SetVideoMode();
    EXPECT_TRUE(fake.modes[1].fullScreen);
    EXPECT_EQ(1, fake.modes[1].scale);
    EXPECT_TRUE(fake.moves.empty()) << "full screen is not placed";
    EXPECT_EQ(screen, loop.State().screen) << "the game draws on the same surface in both modes";
}

TEST_F(MainLoopTest, AModeTheDisplayCannotShowFallsBackToTheOther)
{
    struct Case {
        bool requestFull;
        bool fullWorks, windowedWorks;
        bool endsFull;
    } cases[] = {
        {true, false, true, false},
        {false, true, false, true},
        {true, true, false, true},
    };
    for (const Case& c : cases) {
        fake.modes.clear();
        fake.fullScreenWorks = c.fullWorks;
        fake.windowedWorks = c.windowedWorks;
        loop.State().fullScreen = c.requestFull;
        loop.SetVideoMode();
        EXPECT_EQ(c.endsFull, loop.State().fullScreen);
        EXPECT_EQ(c.requestFull == c.endsFull ? 1u : 2u, fake.modes.size());
        EXPECT_EQ(screen, loop.State().screen);
    }
}

// No mode at all (F4 or the options in play): the windows close as at a
// stop signal, which saves the game, and the loop ends; the shutdown then
// gives the exit code 1.
TEST_F(MainLoopTest, NoModeAtAllClosesEveryWindowAndEndsTheLoop)
{
    RecordingWindow& w = Root();
    LEngine child(nullptr, 100, 100, 200, 100, false);
    child.Attach(loop.Windows());
    fake.fullScreenWorks = false;
    fake.windowedWorks = false;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loop.SetVideoMode());
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find("Unable to set video mode: no such mode\n"));
    EXPECT_TRUE(loop.State().videoFailed);
    EXPECT_FALSE(loop.RunPass()) << "the loop ends";
    EXPECT_EQ(nullptr, loop.Windows().Top());
    EXPECT_EQ("childclosed 0 0", w.calls.back()) << "closed from the top, as Alt+F4 closes them";
    EXPECT_EQ(0, sequence.asked) << "no window follows";
}

TEST_F(MainLoopTest, F4TogglesTheModeAndStillReachesTheWindow)
{
    RecordingWindow& w = Root();
    loop.State().fullScreen = true;
    fake.events = {KeyDown(SDLK_F4)};
    EXPECT_TRUE(loop.PumpEvents());
    EXPECT_FALSE(loop.State().fullScreen);
    ASSERT_EQ(1u, fake.modes.size());
    EXPECT_FALSE(fake.modes[0].fullScreen);
    EXPECT_EQ((std::vector<std::string>{"keydown " + std::to_string(SDLK_F4) + " 0"}), w.calls);

    // The next pass repaints the shell windows onto the new screen.
    sequence.shellWindows = {&w};
    w.SetTarget(nullptr);
    int flips = fake.flips;
    loop.RunPass();
    EXPECT_EQ(screen, w.Target());
    EXPECT_EQ(flips + 1, fake.flips);
    EXPECT_FALSE(loop.State().needFullRedraw);

    fake.events = {KeyDown(SDLK_F4)};
    loop.PumpEvents();
    EXPECT_TRUE(loop.State().fullScreen);
}

TEST_F(MainLoopTest, AltF4ClosesOnlyTheTopmostWindow)
{
    RecordingWindow& w = Root();
    RecordingWindow child(nullptr, 100, 100, 200, 100);
    child.Attach(loop.Windows());
    ASSERT_TRUE(loop.Windows().Top() == &child);

    fake.events = {KeyDown(SDLK_F4, KMOD_LALT), KeyDown(SDLK_a)};
    EXPECT_FALSE(loop.PumpEvents());
    EXPECT_EQ(1u, fake.events.size()) << "the events after Alt+F4 stay queued";
    EXPECT_TRUE(child.calls.empty());
    EXPECT_TRUE(fake.modes.empty()) << "Alt+F4 does not switch the mode";

    fake.events = {KeyDown(SDLK_F4, KMOD_RALT), KeyDown(SDLK_a)};
    ASSERT_TRUE(loop.RunPass());
    EXPECT_TRUE(loop.Windows().Top() == &w);
    EXPECT_EQ((std::vector<std::string>{"childclosed 0 0"}), w.calls);

    // The window manager's close request (its own Alt+F4, a task bar's
    // "close") is the same: the topmost window closes, the rest waits.
    child.Attach(loop.Windows());
    w.calls.clear();
    fake.events = {Window(SDL_WINDOWEVENT_CLOSE), KeyDown(SDLK_a)};
    EXPECT_FALSE(loop.PumpEvents());
    EXPECT_EQ(1u, fake.events.size());
    fake.events = {Window(SDL_WINDOWEVENT_CLOSE)};
    ASSERT_TRUE(loop.RunPass());
    EXPECT_TRUE(loop.Windows().Top() == &w);
    EXPECT_EQ((std::vector<std::string>{"childclosed 0 0"}), w.calls);

    fake.events = {KeyDown(SDLK_F4, KMOD_LALT)};
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(nullptr, loop.Windows().Top());
    EXPECT_EQ(0, sequence.asked);
    EXPECT_FALSE(loop.RunPass()) << "no window follows: the loop ends";
    EXPECT_EQ(1, sequence.asked);
}

TEST_F(MainLoopTest, SwitchingAwayPausesTheMusic)
{
    RecordingWindow& w = Root();
    fake.events = {Window(SDL_WINDOWEVENT_FOCUS_LOST)};
    loop.PumpEvents();
    EXPECT_TRUE(loop.State().appInactive);
    EXPECT_EQ(1, fake.musicPauses);
    fake.events = {Window(SDL_WINDOWEVENT_LEAVE), Window(SDL_WINDOWEVENT_ENTER)};
    loop.PumpEvents();
    EXPECT_TRUE(loop.State().appInactive) << "mouse focus alone is ignored";
    fake.events = {Window(SDL_WINDOWEVENT_FOCUS_GAINED)};
    loop.PumpEvents();
    EXPECT_FALSE(loop.State().appInactive);
    EXPECT_EQ(1, fake.musicResumes);
    fake.events = {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)};
    loop.PumpEvents();
    EXPECT_FALSE(loop.State().appInactive);
    EXPECT_EQ((std::vector<std::string>{"activate 0 0", "activate 1 0", "activate 0 0", "activate 1 0"}),
              w.calls);

    // Without a window the shell still follows the focus.
    w.Close(0, 0);
    fake.events = {Window(SDL_WINDOWEVENT_MINIMIZED), KeyDown(SDLK_F4), Motion(1, 1)};
    EXPECT_TRUE(loop.PumpEvents());
    EXPECT_TRUE(loop.State().appInactive);
    EXPECT_EQ(3, fake.musicPauses);
}

// The game repeats a held key itself, as it always did: after 500 ms, then
// every 30 ms, only the key pressed last, until it is let go or the game
// loses the focus.
TEST_F(MainLoopTest, AHeldKeyRepeatsAfterADelay)
{
    RecordingWindow& w = Root();
    auto downs = [&w]() {
        return static_cast<int>(std::count_if(
            w.calls.begin(), w.calls.end(), [](const std::string& c) { return c.rfind("keydown", 0) == 0; }));
    };
    fake.events = {KeyDown(SDLK_RIGHT)};
    loop.PumpEvents();
    EXPECT_EQ(1, downs());
    fake.now += 499;
    loop.PumpEvents();
    EXPECT_EQ(1, downs()) << "not before 500 ms";
    fake.now += 1;
    loop.PumpEvents();
    EXPECT_EQ(2, downs());
    EXPECT_EQ("keydown " + std::to_string(SDLK_RIGHT) + " 0", w.calls.back());
    fake.now += 30;
    loop.PumpEvents();
    EXPECT_EQ(3, downs());
    fake.now += 1000;  // a stall: one repeat, not a burst
    loop.PumpEvents();
    EXPECT_EQ(4, downs());

    fake.events = {KeyDown(SDLK_LEFT, KMOD_LSHIFT)};  // another key takes over
    loop.PumpEvents();
    fake.now += 530;
    loop.PumpEvents();
    EXPECT_EQ("keydown " + std::to_string(SDLK_LEFT) + " 1", w.calls.back());

    fake.events = {KeyUp(SDLK_LEFT)};
    loop.PumpEvents();
    const int before = downs();
    fake.now += 2000;
    loop.PumpEvents();
    EXPECT_EQ(before, downs()) << "a released key stops";

    fake.events = {KeyDown(SDLK_UP), Window(SDL_WINDOWEVENT_FOCUS_LOST)};
    loop.PumpEvents();
    fake.now += 2000;
    loop.PumpEvents();
    EXPECT_EQ(before + 1, downs()) << "its key-up goes elsewhere once the focus is lost";
}

// A pad is played as the keyboard: its buttons and stick reach the window
// as exactly the calls the matching keys make.
TEST_F(MainLoopTest, PadEventsReachTheWindowAsTheSameKeyCalls)
{
    RecordingWindow& w = Root();
    struct Case {
        std::vector<SDL_Event> keys;
        std::vector<SDL_Event> pad;
    } cases[] = {
        {{KeyDown(SDLK_RETURN), KeyUp(SDLK_RETURN)},
         {PadButton(true, SDL_CONTROLLER_BUTTON_A), PadButton(false, SDL_CONTROLLER_BUTTON_A)}},
        {{KeyDown(SDLK_ESCAPE), KeyDown(SDLK_SPACE), KeyUp(SDLK_ESCAPE), KeyUp(SDLK_SPACE)},
         {PadButton(true, SDL_CONTROLLER_BUTTON_B), PadButton(true, SDL_CONTROLLER_BUTTON_START),
          PadButton(false, SDL_CONTROLLER_BUTTON_B), PadButton(false, SDL_CONTROLLER_BUTTON_START)}},
        {{KeyDown(SDLK_TAB, KMOD_LSHIFT), KeyUp(SDLK_TAB, KMOD_LSHIFT), KeyDown(SDLK_TAB), KeyUp(SDLK_TAB)},
         {PadButton(true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
          PadButton(false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
          PadButton(true, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
          PadButton(false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)}},
        {{KeyDown(SDLK_F1), KeyUp(SDLK_F1), KeyDown(SDLK_LEFT), KeyUp(SDLK_LEFT), KeyDown(SDLK_DOWN),
          KeyUp(SDLK_DOWN)},
         {PadButton(true, SDL_CONTROLLER_BUTTON_BACK), PadButton(false, SDL_CONTROLLER_BUTTON_BACK),
          PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0),
          PadButton(true, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          PadButton(false, SDL_CONTROLLER_BUTTON_DPAD_DOWN)}},
    };
    for (const Case& c : cases) {
        w.calls.clear();
        fake.events.assign(c.keys.begin(), c.keys.end());
        EXPECT_TRUE(loop.PumpEvents());
        const std::vector<std::string> byKeys = w.calls;
        w.calls.clear();
        fake.events.assign(c.pad.begin(), c.pad.end());
        EXPECT_TRUE(loop.PumpEvents());
        EXPECT_EQ(byKeys, w.calls);
        EXPECT_EQ(c.keys.size(), w.calls.size());
    }

    // A held direction repeats on the pad's own pace: after 500 ms, then
    // every 150 ms, until it is let go.
    w.calls.clear();
    fake.events = {PadButton(true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)};
    loop.PumpEvents();
    const std::string right = "keydown " + std::to_string(SDLK_RIGHT) + " 0";
    struct Step {
        uint32_t advance;
        size_t calls;
    } steps[] = {{499, 1}, {1, 2}, {149, 2}, {1, 3}, {150, 4}};
    for (const Step& s : steps) {
        fake.now += s.advance;
        loop.PumpEvents();
        EXPECT_EQ(s.calls, w.calls.size()) << "after " << s.advance;
        EXPECT_EQ(right, w.calls.back());
    }
    fake.events = {PadButton(false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)};
    loop.PumpEvents();
    fake.now += 1000;
    loop.PumpEvents();
    EXPECT_EQ((std::vector<std::string>(w.calls.end() - 2, w.calls.end())),
              (std::vector<std::string>{right, "keyup " + std::to_string(SDLK_RIGHT) + " 0"}));

    // Switching away stops the pad's repeat as it stops the keyboard's.
    fake.events = {PadButton(true, SDL_CONTROLLER_BUTTON_DPAD_UP), Window(SDL_WINDOWEVENT_FOCUS_LOST)};
    loop.PumpEvents();
    const size_t calls = w.calls.size();
    fake.now += 2000;
    loop.PumpEvents();
    EXPECT_EQ(calls, w.calls.size());
}

// Playing with the pad hides the mouse pointer; it comes back as soon as
// the mouse moves.
TEST_F(MainLoopTest, ThePadHidesThePointerUntilTheMouseMoves)
{
    RecordingWindow& w = Root();
    struct Step {
        std::vector<SDL_Event> events;
        std::vector<bool> cursor;  // every change so far
    } steps[] = {
        {{Motion(10, 10), KeyDown(SDLK_RIGHT), KeyUp(SDLK_RIGHT)}, {}},  // shown from the start
        {{PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 5000)}, {}},                // inside the dead zone: no use
        {{PadButton(true, SDL_CONTROLLER_BUTTON_X)}, {}},                // a button without a key
        {{PadButton(true, SDL_CONTROLLER_BUTTON_A)}, {false}},
        {{PadButton(false, SDL_CONTROLLER_BUTTON_A), PadButton(true, SDL_CONTROLLER_BUTTON_B)}, {false}},
        {{Motion(11, 10)}, {false, true}},
        {{Motion(12, 10)}, {false, true}},
        {{PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000, 2)}, {false, true, false}},  // any pad
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        fake.events.assign(steps[i].events.begin(), steps[i].events.end());
        loop.PumpEvents();
        EXPECT_EQ(steps[i].cursor, fake.cursor) << "step " << i;
    }
    EXPECT_EQ("move 12 10", w.calls[w.calls.size() - 2]) << "the mouse still reaches the window";

    // A repeat of the held stick is play too.
    fake.events = {Motion(13, 10)};
    loop.PumpEvents();
    fake.now += 500;
    loop.PumpEvents();
    EXPECT_EQ((std::vector<bool>{false, true, false, true, false}), fake.cursor);
}

// Pads come and go: every device added is handed to the services, which
// open the game controllers among them; one unplugged in play lets go of
// its keys and pauses the game as switching away does, without the
// music or the shell thinking the desktop focus went.
TEST_F(MainLoopTest, AnUnpluggedPadPausesTheGame)
{
    RecordingWindow& w = Root();
    fake.events = {Device(SDL_JOYDEVICEADDED, 0), Device(SDL_CONTROLLERDEVICEADDED, 0),
                   Device(SDL_JOYDEVICEADDED, 1)};
    EXPECT_TRUE(loop.PumpEvents());
    EXPECT_EQ((std::vector<int>{0, 0, 1}), fake.padsAdded);
    EXPECT_TRUE(w.calls.empty());

    fake.openPads = {4, 9};
    fake.events = {PadButton(true, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 4),
                   PadButton(true, SDL_CONTROLLER_BUTTON_A, 9), Device(SDL_CONTROLLERDEVICEREMOVED, 4)};
    w.calls.clear();
    EXPECT_TRUE(loop.PumpEvents());
    EXPECT_EQ((std::vector<SDL_JoystickID>{4}), fake.padsClosed);
    const std::string left = std::to_string(SDLK_LEFT);
    EXPECT_EQ((std::vector<std::string>{"keydown " + left + " 0", "keydown 13 0", "keyup " + left + " 0",
                                        "activate 0 0"}),
              w.calls);
    EXPECT_FALSE(loop.State().appInactive);
    EXPECT_EQ(0, fake.musicPauses);
    fake.now += 2000;
    w.calls.clear();
    loop.PumpEvents();
    EXPECT_TRUE(w.calls.empty()) << "the unplugged pad's direction no longer repeats";

    // A device that was never opened (a joystick ignored, a pad gone twice)
    // changes nothing.
    fake.events = {Device(SDL_CONTROLLERDEVICEREMOVED, 4), Device(SDL_CONTROLLERDEVICEREMOVED, 5),
                   Device(SDL_JOYDEVICEREMOVED, 9)};
    EXPECT_TRUE(loop.PumpEvents());
    EXPECT_TRUE(w.calls.empty());
    EXPECT_EQ(1u, fake.padsClosed.size());

    // The other pad still plays.
    fake.events = {PadButton(false, SDL_CONTROLLER_BUTTON_A, 9)};
    loop.PumpEvents();
    EXPECT_EQ((std::vector<std::string>{"keyup 13 0"}), w.calls);
}

TEST_F(MainLoopTest, TheWindowSequenceRunsOnlyWithoutACurrentWindow)
{
    RecordingWindow first(screen, 0, 0, 800, 600);
    RecordingWindow second(screen, 0, 0, 800, 600);
    sequence.next = {&first, &second};
    ASSERT_TRUE(loop.RunPass());
    EXPECT_TRUE(loop.Windows().Top() == &first);
    EXPECT_EQ(1, sequence.asked);
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(1, sequence.asked);
    EXPECT_EQ(1u, first.ticks.size());
    first.Close(-1, 0);
    ASSERT_TRUE(loop.RunPass());
    EXPECT_TRUE(loop.Windows().Top() == &second);
    second.Close(-1, 0);
    EXPECT_FALSE(loop.RunPass());

    MainLoop bare(&fake);
    EXPECT_FALSE(bare.RunPass()) << "no window and no sequence: nothing to run";
}

// A logout or kill: the first stop signal closes every window as Alt+F4
// closes them, topmost first, and the loop ends without asking for another
// window (after the loading window the shell would open the main one). The
// signal itself only raised a flag; a second one would end the process, so
// the three signals are back at their default actions.
TEST_F(MainLoopTest, AStopSignalClosesEveryWindowAndEndsTheLoop)
{
    InstallStopSignalHandlers();
    RecordingWindow& w = Root();
    RecordingWindow child(nullptr, 100, 100, 200, 100);
    child.Attach(loop.Windows());
    RecordingWindow next(screen, 0, 0, 800, 600);
    sequence.next = {&next};

    ASSERT_TRUE(loop.RunPass()) << "nothing asked yet";
    ASSERT_EQ(0, raise(SIGTERM));
    EXPECT_TRUE(StopRequested());
    EXPECT_EQ(SIGTERM, StopSignal());
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now = {};
        sigaction(s, nullptr, &now);
        EXPECT_EQ(SIG_DFL, now.sa_handler) << "signal " << s;
    }

    EXPECT_FALSE(loop.RunPass());
    EXPECT_EQ(nullptr, loop.Windows().Top());
    EXPECT_EQ((std::vector<std::string>{"childclosed 0 0"}), w.calls);
    EXPECT_EQ(0, sequence.asked);
    RemoveStopSignalHandlers();
    EXPECT_FALSE(StopRequested());
}

// Another start of the game in this run folder sends SIGUSR1: the next pass
// raises the window, once for each request, whether a frame is due or not,
// and the game runs on.
TEST_F(MainLoopTest, ARaiseRequestRaisesTheWindowOnceAtTheNextPass)
{
    InstallRaiseRequestHandler();
    Root();
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(0, fake.raises);

    ASSERT_EQ(0, raise(SIGUSR1));
    ASSERT_TRUE(loop.RunPass()) << "no frame due: the request is still seen";
    EXPECT_EQ(1, fake.raises);
    fake.now += 20;
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(1, fake.raises) << "one request, one raise";

    ASSERT_EQ(0, raise(SIGUSR1));
    ASSERT_EQ(0, raise(SIGUSR1));
    ASSERT_TRUE(loop.RunPass());
    EXPECT_EQ(2, fake.raises) << "two requests before a pass ask for the same thing";
    EXPECT_NE(nullptr, loop.Windows().Top());
}

}  // namespace
