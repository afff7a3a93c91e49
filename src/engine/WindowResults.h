// The results a window closed with, as its parent's OnChildClosed gets them.
#ifndef ENGINE_WINDOWRESULTS_H
#define ENGINE_WINDOWRESULTS_H

constexpr int kResultOk = -1;      // OK, Yes, Enter
constexpr int kResultCancel = -2;  // Cancel, No, Escape

#endif  // ENGINE_WINDOWRESULTS_H
