#include "args.h"

#include "cstr.h"
#include "platform.h"

SwitchType switchof(const char *Arg)
{
    if (SameText(Arg, "--help") || IsPlatformHelp(Arg))
        return HelpSwitch;
    if (SameText(Arg, "--version"))
        return VersionSwitch;
    return NoSwitch;
}
