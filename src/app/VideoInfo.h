#ifndef APP_VIDEOINFO_H
#define APP_VIDEOINFO_H

#include <ostream>

// Writes the "Video info" block of the log: the video driver's name and what
// SDL reports about the video hardware and the display format.
void LogVideoInfo(std::ostream& log);

#endif
