/*
 * The variant for builds that may start threads of their own.
 */
#include "platform/Threads.h"

bool ThreadsAvailable()
{
    return true;
}
