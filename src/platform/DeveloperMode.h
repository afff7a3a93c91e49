#ifndef PLATFORM_DEVELOPERMODE_H
#define PLATFORM_DEVELOPERMODE_H

// The developer setting: RAINTREE_DEVELOPER=1 in the environment turns on
// the keys that skip levels and fire lightnings (the README names them).
// Players never get them: a stray key must not be a free bonus.

// True when value, the variable's text (null when it is not set), asks for
// the developer keys: exactly "1".
bool DeveloperModeValue(const char* value);
// The setting of this process, read from its environment.
bool DeveloperMode();

#endif  // PLATFORM_DEVELOPERMODE_H
