#include "args.h"

#include "platform.h"

#include <cstring>

SwitchType switchof(const char *Arg)
{
    if (strcmp(Arg, "--help") == 0 || IsPlatformHelp(Arg))
        return HelpSwitch;
    if (strcmp(Arg, "--version") == 0)
        return VersionSwitch;
    return NoSwitch;
}
