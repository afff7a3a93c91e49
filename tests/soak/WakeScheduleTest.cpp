// The main loop sleeps until something is due, and that must not change the
// game: the real main window and game in a player's turn run twice through
// a MainLoop on a scripted clock, once sleeping between the frames in which
// something is due and once with a frame every 20 ms, as the loop ran
// before. The same input comes at the same times in both: the pointer over
// the field and off it, a pick, a pause. At every frame of the sleeping run
// the other run must be in the same state at the same game time: the same
// picture, the same clips (position, frame, time gathered towards the next
// step, visibility, depth) and the same game values and random sequence;
// and the sleeping run's picture is at every frame what a full redraw paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "engine/SurfaceUtils.h"
#include "game/GameField.h"
#include "game/objects/Tips.h"
#include "soak/HeadlessDemo.h"
#include "app/ShellServices.h"

namespace {

// The outside world on a clock of its own: a wait ends at the next scripted
// event, or when its time is up. No display (the windows draw into the
// game's surface all the same), no music.
class ScriptedWorld final : public ShellServices, public Clock {
public:
    uint32_t now = 0;
    std::deque<std::pair<uint32_t, SDL_Event>> script;  // in time order

    uint32_t Ticks() override { return now; }
    bool WaitForEvent(uint32_t ms) override
    {
        if (!script.empty() && script.front().first < now + ms) {
            now = std::max(now, script.front().first);
            return true;
        }
        now += ms;
        return !script.empty() && script.front().first <= now;
    }
    bool PollEvent(SDL_Event& event) override
    {
        if (script.empty() || script.front().first > now) {
            return false;
        }
        event = script.front().second;
        script.pop_front();
        return true;
    }
    SDL_Surface* SetVideoMode(int, int, bool, int) override { return nullptr; }
    const char* LastError() override { return "no display"; }
    void UpdateRects(SDL_Surface*, const std::vector<SDL_Rect>&) override {}
    void Flip(SDL_Surface*) override {}
    void WindowToGame(int&, int&) override {}
    void SetCaption(const char*) override {}
    void DesktopSize(int& w, int& h) override { w = h = -1; }
    void UsableAreas(std::vector<SDL_Rect>& areas) override { areas.clear(); }
    bool MoveWindow(int, int, int, int) override { return false; }
    void SetDragArea(DragArea*) override {}
    void ShowCursor(bool) override {}
    void PadAdded(int) override {}
    bool PadRemoved(SDL_JoystickID) override { return false; }
    bool TakeFullScreenLeft() override { return false; }
    bool PadsOpen() override { return false; }
    void MusicUpdate() override {}
    int MusicMsUntilDue() override { return kNotDueMs; }
    void MusicPause() override {}
    void MusicResume() override {}
    void RaiseWindow() override {}
};

SDL_Event Motion(int x, int y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Button(bool down, int x, int y)
{
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode key)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

std::string RunDir()
{
    const char* binary = std::getenv("RAINTREE_BINARY_DIR");
    return binary != nullptr ? std::string(binary) + "/game" : std::string(".");
}

// Everything a frame leaves behind that the next can depend on or the
// player can see, as one text.
std::string StateOf(GMainWindow& window, SDL_Surface* screen)
{
    std::ostringstream out;
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the picture
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(screen->pixels) +
                          static_cast<size_t>(y) * screen->pitch;
        for (int x = 0; x < screen->w * screen->format->BytesPerPixel; ++x) {
            hash = (hash ^ row[x]) * 1099511628211ull;
        }
    }
    out << "picture " << hash << "\n";
    // The draw list as a set: its order between two sorts is no state.
    std::vector<std::string> clips;
    for (const LClip* c : window.Clips()) {
        std::ostringstream clip;
        clip << c->X() << "," << c->Y() << " z" << c->Z() << " f" << c->Frame() << " t" << c->StepTimeMs()
             << " m" << c->Mode() << " v" << c->IsVisible() << " w" << c->PicW() << " p" << c->GetPeriod()
             << " k" << c->Waypoints().size();
        clips.push_back(clip.str());
    }
    std::sort(clips.begin(), clips.end());
    for (const std::string& c : clips) {
        out << c << "\n";
    }
    Game& game = *window.game;
    Random rules = RulesRandom();
    Random effects = EffectsRandom();
    out << "state " << StateNumber(game.State()) << " paused " << window.IsPaused() << " ambient "
        << game.AmbientTimer().Count() << "/" << game.AmbientTimer().SignalVal() << " tips "
        << game.GetTips()->Time() << " random " << rules.Next() << "/" << effects.Next() << "\n";
    return out.str();
}

// True when a full redraw of the window paints the picture its incremental
// redraws left on screen (the record a full redraw writes into each clip is
// what the window's renderer wrote there).
bool FullRedrawAgrees(GMainWindow& window, SDL_Surface* screen)
{
    SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(
        0, screen->w, screen->h, screen->format->BitsPerPixel, screen->format->format);
    DirtyRectList scratch;
    ClipRenderer painter;
    painter.FullRedraw(window.Clips(), window.Background(), reference, scratch, &window, window.Width(),
                       window.Height());
    bool same = true;
    for (int y = 0; y < screen->h && same; ++y) {
        same = std::memcmp(
                   static_cast<const uint8_t*>(screen->pixels) + static_cast<size_t>(y) * screen->pitch,
                   static_cast<const uint8_t*>(reference->pixels) + static_cast<size_t>(y) * reference->pitch,
                   static_cast<size_t>(screen->w) * screen->format->BytesPerPixel) == 0;
    }
    SDL_FreeSurface(reference);
    return same;
}

// The lines of a that b lacks (-) and of b that a lacks (+).
std::string Difference(const std::string& a, const std::string& b)
{
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> la = lines(a), lb = lines(b);
    std::vector<std::string> onlyA, onlyB;
    std::set_difference(la.begin(), la.end(), lb.begin(), lb.end(), std::back_inserter(onlyA));
    std::set_difference(lb.begin(), lb.end(), la.begin(), la.end(), std::back_inserter(onlyB));
    std::string out;
    for (const std::string& line : onlyA) {
        out += "- " + line + "\n";
    }
    for (const std::string& line : onlyB) {
        out += "+ " + line + "\n";
    }
    return out;
}

struct ScriptRun {
    std::map<uint32_t, std::string> states;  // game ms after the script's start -> state after its frame
    long frames = 0;                         // frames run over the script
    long framesWithInput = 0;                // passes that caught up, then delivered input
    long unlikeFullRedraw = 0;               // frames whose picture a full redraw would not paint
};

// The game to the player's turn on 20 ms frames, then the script of input
// over playMs with sleeps or without.
void PlayScript(bool sleeps, uint32_t playMs, ScriptRun& run)
{
    ScriptedWorld world;
    world.now = 1000;
    Clock* previousClock = InstallClock(&world);
    MainLoop loop(&world);
    {
        HeadlessDemo demo;
        std::string error;
        // Both games draw from the same seed as they are made; the ring
        // table, made once per process, is made before.
        Game::PrepareRingTable();
        demo.SeedBeforeGame(20270103);
        ASSERT_TRUE(demo.Start(RunDir(), true, error, false, &loop.Windows())) << error;
        GMainWindow* window = demo.Window();
        ASSERT_NE(window->game, nullptr);
        SDL_Surface* screen = window->Target();
        ASSERT_NE(screen, nullptr);

        loop.SetTickEveryFrame(true);
        loop.StartClock();
        for (int i = 0; i < 1000 && !demo.CloseChildWindows(); ++i) {
            ASSERT_TRUE(loop.RunPass());
        }
        for (int i = 0; i < 8000 && window->game->State() != GameState::PLAYER_TURN; ++i) {
            ASSERT_TRUE(loop.RunPass());
        }
        ASSERT_EQ(window->game->State(), GameState::PLAYER_TURN);
        // A frame boundary: the next pass waits a whole frame.
        const long before = loop.Timing().framesRun;
        while (loop.Timing().framesRun == before) {
            ASSERT_TRUE(loop.RunPass());
        }
        const uint32_t start = world.now;

        // A drop on top of the field to pick, and a point over the field.
        const GameField& field = window->game->Field();
        int pickX = -1, pickY = -1;
        for (int row = 0; row < GameField::kRows && pickX < 0; ++row) {
            for (int column = 0; column < field.Columns() && pickX < 0; ++column) {
                if (field.At(column, row) != nullptr) {
                    pickX = field.OriginX() + column * GameField::kCellW + GameField::kCellW / 2;
                    pickY = GameField::kTop + row * GameField::kCellH + GameField::kCellH / 2;
                }
            }
        }
        ASSERT_GE(pickX, 0);
        const int offX = 700, offY = 60;  // the sky, right of the field
        world.script = {
            {start + 1007, Motion(offX, offY)},     // off the grid
            {start + 6000, Motion(pickX, pickY)},   // on it: over a drop
            {start + 6513, Motion(offX, offY)},     // and away
            {start + 12345, Motion(pickX, pickY)},  // a pick
            {start + 12350, Button(true, pickX, pickY)}, {start + 12420, Button(false, pickX, pickY)},
            {start + 12600, Motion(offX, offY)},         {start + 20001, Key(true, SDLK_SPACE)},  // pause
            {start + 20060, Key(false, SDLK_SPACE)},     {start + 23999, Key(true, SDLK_SPACE)},  // and go on
            {start + 24050, Key(false, SDLK_SPACE)},
        };
        loop.SetTickEveryFrame(!sleeps);
        const long framesAtStart = loop.Timing().framesRun;
        long seen = framesAtStart;
        while (world.now - start < playMs) {
            const size_t queued = world.script.size();
            ASSERT_TRUE(loop.RunPass());
            if (loop.Timing().framesRun == seen) {
                continue;
            }
            seen = loop.Timing().framesRun;
            // A frame ran in this pass, at the last grid point: the frames
            // lie on the 20 ms grid from start in both runs. A pass that
            // caught up before input also delivered it: its state is the
            // next frame's to compare.
            if (world.script.size() == queued) {
                run.states[(world.now - start) / kFrameMs * kFrameMs] = StateOf(*window, screen);
                if (sleeps && !FullRedrawAgrees(*window, screen)) {
                    ++run.unlikeFullRedraw;
                }
            } else {
                ++run.framesWithInput;
            }
        }
        run.frames = loop.Timing().framesRun - framesAtStart;
        EXPECT_TRUE(world.script.empty()) << "every input was delivered";
        demo.Stop();
    }
    InstallClock(previousClock);
}

TEST(WakeScheduleTest, SleepingUntilSomethingIsDueGivesTheSameStatesAsTickingEvery20Ms)
{
    const uint32_t playMs = 40000;
    ScriptRun every, sleeping;
    PlayScript(false, playMs, every);
    if (HasFatalFailure()) {
        return;
    }
    PlayScript(true, playMs, sleeping);
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_GE(every.frames, static_cast<long>(playMs / kFrameMs) - 1);
    // Idle stretches are most of the script: far fewer frames.
    EXPECT_LT(sleeping.frames * 2, every.frames) << sleeping.frames << " frames against " << every.frames;
    int compared = 0;
    for (const auto& entry : sleeping.states) {
        const auto other = every.states.find(entry.first);
        ASSERT_NE(other, every.states.end())
            << "no frame at " << entry.first << " ms when ticking every 20 ms";
        ASSERT_TRUE(entry.second == other->second) << "at " << entry.first << " ms:\n"
                                                   << Difference(entry.second, other->second);
        ++compared;
    }
    EXPECT_EQ(compared + sleeping.framesWithInput, sleeping.frames);
    EXPECT_GT(compared, 0);
    EXPECT_EQ(sleeping.unlikeFullRedraw, 0) << "frames whose picture is not what a full redraw paints";
    std::printf("%ld frames sleeping, %ld ticking every 20 ms, %d states compared\n", sleeping.frames,
                every.frames, compared);
}

}  // namespace
