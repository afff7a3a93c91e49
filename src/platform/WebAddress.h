#ifndef PLATFORM_WEBADDRESS_H
#define PLATFORM_WEBADDRESS_H

#include <string>
#include <vector>

// Opening a web address with the desktop's default handler.

// True for the addresses the game will hand to the desktop: "http://" or
// "https://" (scheme in any case) followed by at least one byte, and no
// control bytes or spaces anywhere.
bool IsOpenableUrl(const char* address);

// The command that opens the address: xdg-open with the address as one
// argument of its own (no shell ever sees it). Empty when the address is
// refused (anything but an http or https address).
std::vector<std::string> OpenUrlCommand(const char* address);

// Starts OpenUrlCommand(address) without waiting for it (in the page: opens
// the address in a new tab). Returns whether the handler was started; the
// game ignores the result.
bool OpenUrl(const char* address);

#endif
