/*
 * Tries the focus keys first, so Enter on a focused control does not also close the window with
 * kResultOk.
 */
#include "windows/GModalWindow.h"

#include "windows/WindowConstants.h"

int GModalWindow::OnKeyDown(int key, int modifiers)
{
    if (OnFocusKey(key, modifiers))
        return 0;  // Tab, or Enter on the focused control
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        Close(kResultOk, 0);
    } else if (key == SDLK_ESCAPE) {
        Close(kResultCancel, 0);
    }
    return LEngine::OnKeyDown(key, modifiers);
}
