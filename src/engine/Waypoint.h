// A target of a clip's movement, queued on the clip and followed by the
// window tick by tick.
#ifndef ENGINE_WAYPOINT_H
#define ENGINE_WAYPOINT_H

#include <cstdint>

struct Waypoint {
    double x = 0.0;  // target anchor position, window pixels
    double y = 0.0;
    double speed = 0.0;            // step per 30 ms, as a fraction of the window's width / height
    bool removeOnArrival = false;  // last waypoint reached: the window removes and destroys the clip
    int32_t user = 0;              // caller's value, handed back in the arrival callbacks

    Waypoint() = default;
    Waypoint(double px, double py, double pspeed, bool remove = false, int32_t puser = 0)
        : x(px), y(py), speed(pspeed), removeOnArrival(remove), user(puser)
    {}
};

#endif  // ENGINE_WAYPOINT_H
