#ifndef APP_WINDOWSCALE_H
#define APP_WINDOWSCALE_H

#include <ostream>

// How large the frameless window is shown on the desktop: every game pixel
// becomes a square of factor x factor screen pixels, so an 800 x 600 game is
// a 1600 x 1200 window at factor 2. The game itself always draws 800 x 600.
class WindowScale {
public:
    // The largest factor a player may ask for.
    static const int kMaxFactor = 8;
    // What Parse returns for "auto" (or no setting at all).
    static const int kAuto = 0;
    // What Parse returns for a setting it does not understand.
    static const int kInvalid = -1;

    // The largest whole factor whose window fits in 90 % of the desktop's
    // width and height (room for a panel); 1 when even that does not fit or
    // the desktop size is unknown (-1).
    static int Fit(int desktopWidth, int desktopHeight);

    // Reads the player's setting (the RAINTREE_SCALE environment variable):
    // "1" to "8" give that factor; null, "" and "auto" give kAuto; anything
    // else gives kInvalid.
    static int Parse(const char* setting);

    // The factor for the window: the setting's own factor, or Fit for "auto".
    // A setting it does not understand is reported on log and taken as "auto".
    static int Choose(const char* setting, int desktopWidth, int desktopHeight, std::ostream& log);
};

#endif
