// The game's session can end from outside without the close the game knows:
// on the desktop the connection to the X server is lost; in a browser the
// page is left, reloaded or hidden (and may never be shown again). Either
// way the game and the settings are saved first.
#ifndef APP_SESSIONEND_H
#define APP_SESSIONEND_H

// Arranges for that save; once, at start-up, after SDL's video started.
void WatchSessionEnd();

#endif
