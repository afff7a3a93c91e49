#include "platform/Threads.h"

bool ThreadsAvailable()
{
    return false;  // built without threads: one thread, the page's
}
