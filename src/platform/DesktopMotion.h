// Whether the desktop asks programs for less motion: GNOME's (and every
// desktop that keeps GNOME's interface settings) "enable-animations" turned
// off, read through GLib's GSettings; in the browser, the page's
// "prefers-reduced-motion". The calm effects follow it until the player
// chooses for themselves.
#ifndef PLATFORM_DESKTOPMOTION_H
#define PLATFORM_DESKTOPMOTION_H

// True when the desktop asks for reduced animation; false when it does not
// or cannot say (no such settings installed).
bool DesktopAsksForReducedMotion();

#endif
