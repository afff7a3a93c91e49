// ShowMessage, the same on every platform: the English text to the log, the
// translated one to the player through the platform's PresentMessage.
#include "platform/MessageBox.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/PlatformConstants.h"
#include "platform/Log.h"
#include "platform/Translate.h"

void ShowMessage(const char* format, ...)
{
    char text[kMaxMessageLength + 1];
    char shown[kMaxMessageLength + 1];
    va_list args, shownArgs;
    va_start(args, format);
    va_copy(shownArgs, args);
    vsnprintf(text, sizeof text, format, args);
    vsnprintf(shown, sizeof shown, Tr(format), shownArgs);
    va_end(shownArgs);
    va_end(args);
    Log(std::string(text) + "\n");
    PresentMessage(shown);
}
