#include "platform/WebAddress.h"

#include "platform/Processes.h"

// The desktop opens an address with its default handler.
bool OpenUrl(const char* address)
{
    const std::vector<std::string> command = OpenUrlCommand(address);
    return !command.empty() && SpawnDetached(command);
}
