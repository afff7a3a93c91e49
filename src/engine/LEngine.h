// The engine's window (scene). Every screen of the game is an LEngine: the
// full-screen main window is the root, and each dialog, map or help page is
// a child window attached on top of the window that was current and taking
// all input until it closes (modal). A window owns a background surface and
// keeps a draw list of clips sorted by depth, a list of input controls and a
// list of clips moving at a fixed velocity. Once per tick it moves clips
// along their waypoints and animates them; once per frame its ClipRenderer
// repaints only the rectangles that changed and hands them to the main loop.
#ifndef ENGINE_LENGINE_H
#define ENGINE_LENGINE_H

#include <SDL.h>
#include <cstdint>
#include <vector>

#include "engine/ClipRenderer.h"
#include "engine/ControlFocus.h"
#include "engine/DirtyList.h"
#include "engine/DirtyRect.h"
#include "engine/LClip.h"
#include "engine/LClipControl.h"
#include "engine/Waypoint.h"

class LEngine;

// The window that receives ticks and input. Windows set it themselves with
// Attach(&CurrentWindow) and Close; null between windows.
extern LEngine* CurrentWindow;

class LEngine {
public:
    // Render modes (`renderMode`).
    static constexpr int32_t kRenderFull = 1;   // repaint everything every frame, flip the screen
    static constexpr int32_t kRenderDirty = 2;  // repaint changed rectangles only

    // A window of w × h at (px, py) in screen coordinates drawing into target
    // (the screen for the root; null for a window that will be attached to a
    // parent). The target is borrowed.
    LEngine(SDL_Surface* target, int px, int py, int pw, int ph, bool keepBackground);

    LEngine(const LEngine&) = delete;
    LEngine& operator=(const LEngine&) = delete;

    // --- virtual slots, in this order; derived windows append theirs ---

    // Frees the background and destroys every clip, control and moving clip.
    virtual ~LEngine();
    // Bakes frame 0 of the clip into the background at its position (anchor
    // ignored) and destroys the clip. Nothing happens without a background.
    virtual void StampClip(LClip* clip);
    // RemoveClip(c, destroy), then forgets c as a control.
    virtual void RemoveControl(LClipControl* c, bool destroy);
    // With destroy, removes and destroys every control, moving clip and clip;
    // then empties the lists.
    virtual void RemoveAll(bool destroy);
    // Adds c to the draw list and the control list. The caller keeps ownership
    // until c is removed with destroy or the window is destroyed.
    virtual void AddControl(LClipControl* c);
    // Adds c to the draw list and the moving clips (ownership as AddControl).
    virtual void AddMovingClip(LClip* c);
    // Adds c to the draw list (ownership as AddControl).
    virtual void AddClip(LClip* c);
    // Moves clips along their waypoints and animates them. Game windows
    // override it and call this version.
    virtual void OnTimer(int elapsedMs, int frameMs);
    // OnTimer, then the parent's Tick: windows behind a modal child keep moving.
    virtual void Tick(int elapsedMs, int frameMs);
    // Mouse handlers take screen coordinates and return the control that took
    // the event, or null.
    virtual LClipControl* OnMouseMove(int mx, int my);
    virtual int OnRightDown(int mx, int my);
    virtual int OnRightUp(int mx, int my);
    virtual LClipControl* OnLeftDown(int mx, int my);
    virtual LClipControl* OnLeftUp(int mx, int my);
    // Keys are SDLKey and SDLMod values.
    virtual int OnKeyDown(int key, int modifiers);
    virtual int OnKeyUp(int key, int modifiers);
    virtual int OnWheelDown(int mx, int my);
    virtual int OnWheelUp(int mx, int my);
    virtual void OnActivate(bool gained);
    // A press and release on control c completed a click.
    virtual void OnControlClick(LClipControl* c);
    // Clip c reached waypoint p and more remain.
    virtual void OnClipWaypoint(LClip* c, Waypoint p);
    // Clip c reached its last waypoint p (before a removeOnArrival removal).
    virtual void OnClipArrived(LClip* c, Waypoint p);
    // Makes this window the current one: *current becomes this, and the window
    // that was current becomes its parent (this window is then drawn through a
    // window clip in the root's draw list).
    virtual void Attach(LEngine** current);
    // A child attached to this window closed with result (-1 OK/Yes, -2 Cancel/No).
    virtual void OnChildClosed(LEngine* child, int result, int param);
    // Hands the current window back to the parent (null for the root) and
    // tells the parent through OnChildClosed. Does nothing on a window that is
    // not attached (never attached, or already closed).
    virtual void Close(int result, int param);

    // --- window operations ---

    // Moves and resizes the window; a new size makes a new (black) background. Returns 1.
    int Place(int px, int py, int pw, int ph);
    // Moves the window (and its window clip).
    void SetPosition(int px, int py);
    // Takes c out of the draw list, invalidating where it was and is, and
    // destroys it when destroy. False (nothing changes) when c is not listed.
    bool RemoveClip(LClip* c, bool destroy);
    // Repaints r (window coordinates) at the next frame.
    void InvalidateRect(const SDL_Rect& r);
    // Re-sort the draw list before the next draw (after changing a depth).
    void InvalidateOrder() { orderDirty = true; }
    // Gives a moving clip its velocity (per reference step, as fractions of
    // the window's width and height).
    void SetVelocity(LClip* c, double vx, double vy);
    // Depth of the window clip, or kRootWindowDepth without one.
    int WindowDepth() const;

    // The keyboard focus over the controls: Tab and Shift+Tab move it, Enter
    // or keypad Enter presses the focused control (its click sound, then
    // OnControlClick). True when the key was used; a window's OnKeyDown asks
    // this first, so Enter keeps its own meaning while no focus is shown.
    bool OnFocusKey(int key, int modifiers);
    ControlFocus& Focus() { return focus_; }

    // Repaints the whole window: background and every visible clip.
    void FullRedraw();
    // Sorts if needed, then repaints all (render mode 1, or when a full
    // redraw is pending) or the changed rectangles (render mode 2).
    void Render();
    // Renders every window from current up to the root, in that order, after
    // moving each one's invalidated rectangles into DirtyList. Adds the draw
    // list sizes to clipCount. Returns DirtyList.
    static DirtyRectList& CollectDirty(LEngine* current, int& clipCount);

    // The topmost ancestor (this window for the root).
    LEngine* Root();
    // The surface this window draws on: target, else the window clip's image.
    SDL_Surface* DrawSurface() const;

    // A clip moving by a fixed velocity each tick.
    struct MovingClip {
        LClip* clip = nullptr;
        double vx = 0.0;
        double vy = 0.0;
    };

    // --- state ---

    bool leftDown = false;                // the left button is down
    int32_t frameTime;                    // reference step for motion scaling, ms
    bool needFullRedraw = true;           // the next Render repaints everything
    LEngine** currentSlot = nullptr;      // the current-window variable given to Attach
    SDL_Surface* target = nullptr;        // borrowed: drawing surface, null while drawing into windowClip
    std::vector<DirtyRect> invalid;       // rectangles invalidated since the last frame
    std::vector<LClip*> clips;            // the draw list, back to front after sorting
    std::vector<MovingClip> movers;       // also in clips
    std::vector<LClipControl*> controls;  // also in clips
    LEngine* parent = nullptr;            // the window below this one; null for the root
    LClip* windowClip = nullptr;          // owned while attached: this window's picture in the root
    bool orderDirty = true;               // clips must be re-sorted before the next draw
    SDL_Surface* background = nullptr;    // owned: the static backdrop
    int32_t renderMode = kRenderDirty;
    int16_t x = 0;  // position in screen coordinates
    int16_t y = 0;
    uint16_t w = 0;  // size in pixels
    uint16_t h = 0;
    bool keepBackground = false;  // Close keeps the background

private:
    void CreateBackground();
    void FreeBackground();
    void SortClips();
    // Moves clip c one tick towards its first waypoint. False when c was removed on arrival.
    bool StepAlongWaypoints(LClip* c, double scaleX, double scaleY);
    bool HasClip(const LClip* c) const;

    bool attached_ = false;     // between Attach and Close
    uint32_t listVersion_ = 0;  // bumped whenever clips are added or removed
    std::vector<LClip*> walk_;  // scratch list of the tick
    ClipRenderer renderer_;     // paints clips onto the draw surface
    ControlFocus focus_{this};  // its ring is in the draw list only while shown
};

#endif  // ENGINE_LENGINE_H
