// The engine's sprite: an image strip of equal-width frames, a position with
// an anchor point, a depth, a visibility flag, a frame script and a queue of
// waypoints. A clip never draws itself: the window (LEngine) that holds it in
// its draw list draws the current frame at the position minus the anchor.
#ifndef ENGINE_LCLIP_H
#define ENGINE_LCLIP_H

#include <SDL.h>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/ClipDrawRecord.h"
#include "engine/LAlphaMask.h"
#include "engine/LClipImage.h"
#include "engine/Step.h"
#include "engine/Waypoint.h"

class LEngine;
class SaveReader;
class SaveWriter;

// A clip coordinate truncated toward zero as drawing does, saturating
// instead of overflowing for absurd positions.
inline int TruncCoord(double v)
{
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// Animation modes (LClip::Mode).
enum ClipMode : int32_t { CLIP_PLAY_FORWARD = 0, CLIP_PLAY_BACKWARD = 1, CLIP_STOPPED = 2 };

class LClip {
public:
    // A per-frame anchor: the frame's top-left is drawn at position − anchor.
    struct Anchor {
        int32_t x = 0;
        int32_t y = 0;
    };

    // A clip without image at (0, 0), depth 0, visible, playing forward,
    // kDefaultClipPeriodMs per step, marked changed.
    LClip();
    // Leaves the window that shows it, then releases the image and the alpha
    // mask (freed when no other clip uses them).
    virtual ~LClip();

    LClip(const LClip&) = delete;
    LClip& operator=(const LClip&) = delete;

    // --- what a derived clip may override (the controls do) ---

    // Turns this clip into a copy of src (a prototype): state, script and
    // anchors are copied; the image is shared, or copied into a private image
    // when ownImage is set (for callers that will draw into it). The alpha
    // mask is always shared. Waypoints are not copied.
    virtual void CopyFrom(const LClip& src, bool ownImage);
    // Releases the image and alpha mask and shares src's image; nothing else changes.
    virtual void ShareImage(const LClip& src);
    // The window reached waypoint p and more remain. Does nothing here.
    virtual void OnWaypoint(Waypoint p);
    // The window reached the last waypoint p. Does nothing here.
    virtual void OnArrived(Waypoint p);
    // Stores the anchor position. Movement is detected by the window from the
    // position itself, so the clip is not marked changed.
    virtual void SetPos(double px, double py);
    // Animation step: advances one script step once a period has gathered;
    // the time beyond the period is dropped.
    virtual void Update(int elapsedMs);

    // --- frames and script ---

    // Goes to a step (wrapping: past the end → 0, below 0 → last) and shows its frame.
    void SetFrame(int step);
    // Stores v and marks the clip changed when it differs. Returns v.
    bool SetVisible(bool v);
    bool IsVisible() const { return visible_; }
    // True when the clip must be repainted even if it did not move.
    bool IsChanged() const { return changed_; }
    // True when it changed other than by a step to another frame of its
    // image (whose pixels the renderer may compare to repaint less).
    bool IsPictureChanged() const { return pictureChanged_; }
    // Asks for a repaint at the next frame (the picture changed in place).
    void MarkChanged()
    {
        changed_ = true;
        pictureChanged_ = true;
    }
    // The renderer has put the current picture on screen.
    void MarkDrawn()
    {
        changed_ = false;
        pictureChanged_ = false;
    }
    // Milliseconds per step.
    void SetPeriod(int ms) { period_ = ms; }
    int GetPeriod() const { return period_; }
    // The current step.
    int Frame() const { return cFrame_; }
    // The milliseconds gathered towards the next step.
    int StepTimeMs() const { return timeWait_; }
    // Milliseconds of Update still needed before the next step (0: the
    // next Update steps); kNotDueMs when the clip does not animate.
    int MsUntilStep() const;
    // Starts the next step's wait from zero, so that the step now shown
    // lasts a whole period.
    void RestartStepTime() { timeWait_ = 0; }
    ClipMode Mode() const { return mode_; }
    // Sets the animation mode; the step and the time gathered stay.
    void Play(ClipMode m) { mode_ = m; }
    // Freezes the animation on the step now shown.
    void Stop() { mode_ = CLIP_STOPPED; }
    // Number of steps: the script's length, else the image's frames, else 0.
    int FrameCount() const;
    // Parses a comma-separated frame script ("0,1,2,s2", "g13", "i", ...)
    // into Sequence(), replacing the previous one. Null counts as "".
    void SetSequence(const char* script);
    // The parsed frame script; empty: the image's frames in order.
    const std::vector<Step>& Sequence() const { return sequence_; }
    // Gives every frame the anchor (ax, ay). Needs an image.
    void SetAnchors(int ax, int ay);
    // The texts ParseAnchors reads, borrowed from the clip definition table.
    void SetAnchorTexts(const char* first, const char* second)
    {
        anchorsText_ = first;
        anchorsText2_ = second;
    }
    // Reads per-frame anchors "x,y x,y ..." from the first anchor text (or
    // the second).
    void ParseAnchors(bool second);
    // The anchor of each frame.
    const std::vector<Anchor>& Anchors() const { return anchors_; }
    // The source rectangle of the shown frame in the image strip.
    const SDL_Rect& FrameRect() const { return frameRect_; }
    // The anchor of the shown frame.
    int32_t AlignX() const { return alignX_; }
    int32_t AlignY() const { return alignY_; }
    // The frame size.
    int32_t PicW() const { return picW_; }
    int32_t PicH() const { return picH_; }

    // --- position and depth ---

    // The anchor position in window pixels (SetPos moves it).
    double X() const { return x_; }
    double Y() const { return y_; }

    // Depth: larger is further back.
    int32_t Z() const { return z_; }
    // Stores the depth; the caller asks the window to re-sort with
    // LEngine::InvalidateOrder when the clip is already shown.
    void SetDepth(int32_t depth) { z_ = depth; }

    // --- movement ---

    // Queues p (after emptying the queue when clearQueue); newZ other than
    // kKeepDepth becomes the depth. The caller then asks the window to re-sort
    // with LEngine::InvalidateOrder.
    void MoveTo(const Waypoint& p, bool clearQueue, int newZ);
    // The same with every waypoint of path queued in order.
    void MoveAlong(const std::deque<Waypoint>& path, bool clearQueue, int newZ);
    // The pending targets, front first.
    const std::deque<Waypoint>& Waypoints() const { return waypoints_; }
    // True while targets are pending.
    bool IsMoving() const { return !waypoints_.empty(); }
    // Forgets every pending target; the clip stays where it is.
    void ClearWaypoints() { waypoints_.clear(); }
    // The window reached the front target: it leaves the queue.
    void PassWaypoint() { waypoints_.pop_front(); }
    // Adds extra to the speed of every pending target still slower than
    // extra, so that a move under way finishes at once; calling it twice
    // does not add twice.
    void HurryWaypoints(double extra);

    // --- hit testing (window coordinates) ---

    // True when (px, py) falls in the frame box drawn at position − anchor.
    bool HitTest(int px, int py) const;
    // As HitTest, and leaves the point relative to the frame box in px, py.
    bool HitTestToLocal(int& px, int& py) const;

    // --- image ---

    // Takes ownership of surface as this clip's new private image of `frames`
    // frames (releasing the previous image and alpha mask) and sets the frame
    // size, frame rectangle and anchors as a load does. A one-frame image
    // stops the animation. Returns false (and frees nothing) when frames is not
    // in 1..surface width or the surface is null.
    bool SetImageSurface(SDL_Surface* surface, int frames);
    // Gives the clip a new blank one-frame image of w × h in the display
    // format (with per-pixel alpha when withAlpha), stopped on frame 0.
    // Releases the previous image and alpha mask first.
    void CreateBlank(int w, int h, bool withAlpha);
    // Exchanges the pixels of this clip's image with those of other's (both
    // images of the same size). The image objects stay where they are, so
    // every clip that shares this image shows the new pixels.
    void SwapImagePixels(LClip& other);
    // Replaces a shared image by a private pixel copy.
    void MakeImagePrivate();
    // Copies the current frame of src into this clip's image at (0, 0);
    // rawCopy copies pixels and alpha instead of blending.
    void DrawClipAt0(const LClip& src, bool rawCopy);

    // Loads the image strip from the pack or the loose files (clip library).
    bool LoadFromFile(const char* file, const char* maskFile, int iNumberFrames, bool keepAlphaMask);

    // --- alpha (surface utilities) ---

    // Copies the alpha bytes of the image into a new alpha mask.
    bool BuildAlphaMaskFromImage();
    // Scales the loaded alpha (the mask) by alpha/255 inside rect (null: whole
    // image); rect is clamped in place. Marks the clip changed when
    // markChanged, else drawn.
    bool SetAlpha(uint8_t alpha, SDL_Rect* rect, bool markChanged);
    // Writes a horizontal alpha ramp from `from` towards `to` across rect,
    // shaped by the loaded alpha; rect is clamped in place.
    bool SetAlphaChannel(uint8_t from, uint8_t to, SDL_Rect* rect);

    // --- clip state in a save file ---

    // Puts position, anchor, depth and animation state under prefix + name + ".".
    bool Save(SaveWriter& writer, const char* prefix, const char* name) const;
    // Reads that state back and marks the clip changed.
    bool Load(SaveReader& reader, const char* prefix, const char* name);

    // The window whose draw list holds this clip, or null.
    const LEngine* Window() const { return window_; }
    LEngine* Window() { return window_; }
    // Takes a borrowed clip out of the window that shows it, if any (its
    // area is repainted). Safe after that window is gone. An adopted clip is
    // removed through its window (LEngine::RemoveClip), which destroys it.
    void LeaveWindow();

    // The surface of the image, or null.
    SDL_Surface* Surface() const { return image_ != nullptr ? image_->surface : nullptr; }
    // The image (shared between clips), or null.
    const LClipImage* Image() const { return image_; }
    // The loaded alpha (shared like the image), or null.
    const LAlphaMask* AlphaMask() const { return alphaMask_; }

    // A free value for game code; copied with the clip, never saved.
    int32_t UserValue() const { return userValue_; }
    void SetUserValue(int32_t v) { userValue_ = v; }

protected:
    // Drops this clip's references to its image and alpha mask.
    void ReleaseImage();

private:
    std::deque<Waypoint> waypoints_;  // pending targets, front first
    double x_ = 0.0;                  // anchor position, window pixels
    double y_ = 0.0;
    LClipImage* image_ = nullptr;  // shared image (one reference held), or null
    int32_t alignX_ = 0;           // anchor of the shown frame
    int32_t alignY_ = 0;
    int32_t picW_ = 0;  // frame size
    int32_t picH_ = 0;
    int32_t userValue_ = 0;
    int32_t z_ = 0;  // depth: larger is further back
    bool visible_ = true;
    bool changed_ = true;         // must be repainted even if it did not move
    bool pictureChanged_ = true;  // ...and not only by a new frame
    int32_t timeWait_ = 0;        // ms gathered towards the next step
    int32_t cFrame_ = 0;          // current step
    ClipMode mode_ = CLIP_PLAY_FORWARD;
    int32_t period_;                     // ms per step
    SDL_Rect frameRect_ = {0, 0, 0, 0};  // source rectangle of the shown frame
    const char* anchorsText_ = nullptr;  // borrowed from the clip definition table
    const char* anchorsText2_ = nullptr;
    std::vector<Anchor> anchors_;      // per-frame anchors
    std::vector<Step> sequence_;       // parsed frame script
    LAlphaMask* alphaMask_ = nullptr;  // one reference held, or null

    friend class LEngine;        // keeps window_ in step with its draw list
    LEngine* window_ = nullptr;  // the window showing this clip (borrowed or adopted), or null
    friend class ClipRenderer;   // the one reader and writer of drawn_
    ClipDrawRecord drawn_;       // what that window's renderer last drew of it
};

#endif  // ENGINE_LCLIP_H
