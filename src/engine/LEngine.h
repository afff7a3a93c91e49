// The engine's window (scene). Every screen of the game is an LEngine: the
// full-screen main window is the root, and each dialog, map or help page is
// a child window attached on top of the window that was current and taking
// all input until it closes (modal). The windows of one screen share a
// WindowStack, which knows the current window and the frame's changed
// rectangles. A window owns a background surface and keeps a draw list of
// clips sorted by depth, a list of input controls and a list of clips moving
// at a fixed velocity. Once per tick it moves clips
// along their waypoints and animates them; once per frame its ClipRenderer
// repaints only the rectangles that changed and hands them to the main loop.
//
// Ownership of the clips in the draw list: each is either borrowed
// (ShowClip, ShowControl; its owner keeps it, and either may go first) or
// adopted (AdoptClip, AdoptControl, AdoptMovingClip; the window destroys it
// on removal or with itself). The window owns its background and its
// window clip; the target surface, the parent and the stack are borrowed.
#ifndef ENGINE_LENGINE_H
#define ENGINE_LENGINE_H

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ClipRenderer.h"
#include "engine/ControlFocus.h"
#include "engine/DirtyList.h"
#include "engine/DirtyRect.h"
#include "engine/LClip.h"
#include "engine/LClipControl.h"
#include "engine/Waypoint.h"
#include "engine/WindowStack.h"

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

    // --- what a derived window may override ---

    // Frees the background, destroys the clips it adopted and lets go of the
    // clips it borrowed (they stay alive and leave no link to this window).
    virtual ~LEngine();
    // Bakes frame 0 of the clip into the background at its position (anchor
    // ignored) and destroys the clip. Nothing is baked without a background.
    virtual void StampClip(std::unique_ptr<LClip> clip);
    // Takes c out of the draw list and the controls, destroying it when the
    // window adopted it.
    virtual void RemoveControl(LClipControl* c);
    // Empties the draw list, the controls and the moving clips: destroys
    // every adopted clip and lets go of every borrowed one.
    virtual void RemoveAll();
    // Adds c to the draw list and the controls, borrowed (as ShowClip).
    virtual void ShowControl(LClipControl& c);
    // Adds c to the draw list and the moving clips, adopted (as AdoptClip).
    // Returns the clip, or null for null.
    virtual LClip* AdoptMovingClip(std::unique_ptr<LClip> c);
    // Adds c to the draw list, borrowed: the caller keeps ownership. The
    // clip leaves the list when it is destroyed or removed; a window
    // destroyed first lets go of it. Showing a clip twice, or a clip another
    // window shows, does nothing.
    virtual void ShowClip(LClip& c);
    // Moves clips along their waypoints and animates them. Game windows
    // override it and call this version.
    virtual void OnTimer(int elapsedMs, int frameMs);
    // OnTimer, then the parent's Tick: windows behind a modal child keep moving.
    virtual void Tick(int elapsedMs, int frameMs);
    // Milliseconds of game time before a tick of this window can change what
    // it shows or does; until then ticks only gather time, and one tick of
    // the whole span does the same as many short ones. 0: the next frame
    // must tick; kNotDueMs: only input or a window below can change it. A
    // window says so only when it knows everything its OnTimer does; this
    // default says 0.
    virtual int MsUntilDue() const;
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
    // Text typed (SDL's text input, UTF-8: any script, accents, IMEs); the
    // keys of it come to OnKeyDown as well. Returns 1 when the text was taken.
    virtual int OnTextInput(const char* text);
    virtual int OnWheelDown(int mx, int my);
    virtual int OnWheelUp(int mx, int my);
    virtual void OnActivate(bool gained);
    // A press and release on control c completed a click.
    virtual void OnControlClick(LClipControl* c);
    // Clip c reached waypoint p and more remain.
    virtual void OnClipWaypoint(LClip* c, Waypoint p);
    // Clip c reached its last waypoint p (before a removeOnArrival removal).
    virtual void OnClipArrived(LClip* c, Waypoint p);
    // Makes this window the top of stack: the window that was on top becomes
    // its parent (this window is then drawn through a window clip in the
    // root's draw list). The window keeps the stack, which must outlive it;
    // its rectangles go to the stack's list from now on.
    virtual void Attach(WindowStack& stack);
    // A child attached to this window closed with result (-1 OK/Yes, -2 Cancel/No).
    virtual void OnChildClosed(LEngine* child, int result, int param);
    // Hands the top of the stack back to the parent (null for the root) and
    // tells the parent through OnChildClosed. Does nothing on a window that is
    // not attached (never attached, or already closed).
    virtual void Close(int result, int param);

    // --- window operations ---

    // Moves and resizes the window; a new size makes a new (black) background. Returns 1.
    int Place(int px, int py, int pw, int ph);
    // Moves the window (and its window clip).
    void SetPosition(int px, int py);
    // Position in screen coordinates and size in pixels.
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Adds c to the draw list, adopted: the window owns it from now on and
    // destroys it on RemoveClip, RemoveAll or with itself. Returns the clip
    // (valid while it is listed), or null for null.
    LClip* AdoptClip(std::unique_ptr<LClip> c);
    // AdoptClip for a control: it also goes into the controls.
    LClipControl* AdoptControl(std::unique_ptr<LClipControl> c);
    template <class Control> Control* AdoptControl(std::unique_ptr<Control> c)
    {
        Control* p = c.get();
        AdoptControl(std::unique_ptr<LClipControl>(std::move(c)));
        return p;
    }
    // Takes c out of the draw list (and the moving clips), invalidating where
    // it was and is; an adopted clip is destroyed, a borrowed one goes back
    // to being its owner's alone. False (nothing changes) when c is not listed.
    bool RemoveClip(LClip* c);
    // True when c is in the draw list and this window owns it.
    bool Owns(const LClip* c) const;
    // Repaints r (window coordinates) at the next frame.
    void InvalidateRect(const SDL_Rect& r);
    // Re-sort the draw list before the next draw (after changing a depth).
    void InvalidateOrder() { orderDirty_ = true; }
    // Gives a moving clip its velocity (per reference step, as fractions of
    // the window's width and height).
    void SetVelocity(LClip* c, double vx, double vy);
    // Depth of the window clip, or kRootWindowDepth without one.
    int WindowDepth() const;
    // The part of MsUntilDue that LEngine::OnTimer decides: 0 while a clip
    // follows waypoints or a moving clip has a velocity, else the nearest
    // animation step of the draw list (hidden clips animate too).
    int ClipsMsUntilDue() const;
    // MsUntilDue of this window and of the windows below it, which its Tick
    // ticks too.
    int StackMsUntilDue() const;

    // The keyboard focus over the controls: Tab and Shift+Tab move it, Enter
    // or keypad Enter presses the focused control (its click sound, then
    // OnControlClick). True when the key was used; a window's OnKeyDown asks
    // this first, so Enter keeps its own meaning while no focus is shown.
    bool OnFocusKey(int key, int modifiers);
    ControlFocus& Focus() { return focus_; }
    // What this window last drew of its clips.
    const ClipRenderer& Renderer() const { return renderer_; }

    // Repaints the whole window: background and every visible clip.
    void FullRedraw();
    // Sorts if needed, then repaints all (render mode 1, or when a full
    // redraw is pending) or the changed rectangles (render mode 2).
    void Render();

    // The stack this window was last attached to, or null before the first
    // Attach. Not owned.
    WindowStack* Stack() const { return stack_; }
    // Where this window's changed rectangles go: its stack's list, or, for a
    // window never attached (a test's, one drawn by a tool), a list of its
    // own that Attach empties.
    DirtyRectList& DirtyRects();

    // One control shows the hover look per mouse move: the first button
    // under the pointer takes it. OnMouseMove frees it before it asks the
    // controls.
    bool HoverTaken() const { return hoverTaken_; }
    void TakeHover() { hoverTaken_ = true; }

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

    // The left button went down over this window and has not come up.
    bool LeftButtonDown() const { return leftDown_; }
    // kRenderDirty (the default) or kRenderFull.
    int32_t RenderMode() const { return renderMode_; }
    void SetRenderMode(int32_t mode) { renderMode_ = mode; }
    // The next Render repaints the whole window (the screen was lost or the
    // window is new).
    void RequestFullRedraw() { needFullRedraw_ = true; }
    // Close keeps the background (a window opened again shows it at once).
    bool KeepsBackground() const { return keepBackground_; }
    void SetKeepBackground(bool keep) { keepBackground_ = keep; }
    // The rectangles invalidated since the last frame, which the stack moves
    // to its list before this window renders.
    const std::vector<DirtyRect>& Invalidated() const { return invalid_; }
    void TakeInvalidated(DirtyRectList& into);
    // The clips moving at a velocity (also in the draw list).
    const std::vector<MovingClip>& MovingClips() const { return movers_; }

    // The surface this window draws on when it is the root (the screen);
    // null while it draws into its window clip. Borrowed.
    SDL_Surface* Target() const { return target_; }
    void SetTarget(SDL_Surface* screen) { target_ = screen; }
    // The draw list, back to front after sorting (see ShowClip/AdoptClip).
    const std::vector<LClip*>& Clips() const { return clips_; }
    // The input controls, also in the draw list.
    const std::vector<LClipControl*>& Controls() const { return controls_; }
    // The window below this one; null for the root.
    LEngine* Parent() const { return parent_; }
    // While attached over another window: this window's picture, shown in
    // the root's draw list; else null. Owned by the window.
    LClip* WindowClip() const { return windowClip_.get(); }
    // The static backdrop (owned), or null without one.
    SDL_Surface* Background() const { return background_; }

private:
    void CreateBackground();
    void FreeBackground();
    void SortClips();
    // Moves clip c one tick towards its first waypoint. False when c was removed on arrival.
    bool StepAlongWaypoints(LClip* c, double scaleX, double scaleY);
    bool HasClip(const LClip* c) const;
    // Puts c into the draw list and links it to this window. False when c is
    // already shown (here or in another window).
    bool Enlist(LClip& c);
    // Takes c out of every list and unlinks it; returns the window's
    // ownership of c, or null for a borrowed clip.
    std::unique_ptr<LClip> Unlink(LClip* c);
    // Unlink after invalidating where c was last drawn and where it stands.
    std::unique_ptr<LClip> Delist(LClip* c);
    // A borrowed clip being destroyed leaves the lists (LClip's destructor).
    friend class LClip;
    void ForgetClip(LClip* c);
    // Takes every rectangle this window owns out of list.
    void DropRectsFrom(DirtyRectList& list);

    SDL_Surface* target_ = nullptr;        // borrowed: drawing surface, null while drawing into windowClip_
    std::vector<LClip*> clips_;            // the draw list, back to front after sorting
    std::vector<LClipControl*> controls_;  // also in clips_
    LEngine* parent_ = nullptr;            // the window below this one; null for the root
    std::unique_ptr<LClip> windowClip_;    // owned while attached: this window's picture
    SDL_Surface* background_ = nullptr;    // owned: the static backdrop
    int32_t x_ = 0;                        // position in screen coordinates
    int32_t y_ = 0;
    int32_t w_ = 0;  // size in pixels
    int32_t h_ = 0;
    bool leftDown_ = false;                        // the left button is down
    int32_t frameTime_;                            // reference step for motion scaling, ms
    bool needFullRedraw_ = true;                   // the next Render repaints everything
    std::vector<DirtyRect> invalid_;               // rectangles invalidated since the last frame
    std::vector<MovingClip> movers_;               // also in clips
    bool orderDirty_ = true;                       // clips must be re-sorted before the next draw
    int32_t renderMode_ = kRenderDirty;            // kRenderDirty or kRenderFull
    bool keepBackground_ = false;                  // Close keeps the background
    bool attached_ = false;                        // between Attach and Close
    WindowStack* stack_ = nullptr;                 // borrowed: given to the last Attach
    DirtyRectList ownRects_;                       // the changed rectangles while never attached
    bool hoverTaken_ = false;                      // a control took the hover look in this move
    uint32_t listVersion_ = 0;                     // bumped whenever clips are added or removed
    std::vector<LClip*> walk_;                     // scratch list of the tick
    std::vector<std::unique_ptr<LClip>> adopted_;  // the listed clips this window owns
    ClipRenderer renderer_;                        // paints clips onto the draw surface
    ControlFocus focus_{this};                     // its ring is in the draw list only while shown
};

#endif  // ENGINE_LENGINE_H
