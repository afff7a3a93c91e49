/*
 * Each call reads the environment afresh; the null test must precede strcmp.
 */
#include "platform/DeveloperMode.h"

#include <cstdlib>
#include <cstring>

bool DeveloperModeValue(const char* value)
{
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool DeveloperMode()
{
    return DeveloperModeValue(std::getenv("RAINTREE_DEVELOPER"));
}
