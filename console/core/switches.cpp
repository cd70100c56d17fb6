/*
 * Tells what a command-line argument is by comparing text, keeping nothing between calls.
 */
#include "args.h"

#include "chars.h"
#include "platform.h"

#include <string.h>

SwitchType FindSwitch(const char *Arg)
{
    if (strcmp(Arg, "--help") == 0 || IsPlatformHelp(Arg))
        return HelpSwitch;
    if (strcmp(Arg, "--version") == 0)
        return VersionSwitch;
    return NoSwitch;
}

// Word must be in upper case: only Arg is folded.
bool IsWordInAnyCase(const char *Arg, const char *Word)
{
    for (;; Arg++, Word++) {
        char Letter = UpperAscii(*Arg);
        if (Letter != *Word)
            return false;
        if (Letter == 0)
            return true;
    }
}

bool IsOption(const char *Arg, const char *Long, const char *Slash, const char **Joined)
{
    // With Long "--keys", "--keys=ab" leaves Joined at "ab", "--keys=" at an empty string, and
    // "--keys" at null.
    size_t Length = strlen(Long);
    *Joined = strncmp(Arg, Long, Length) == 0 && Arg[Length] == '=' ? Arg + Length + 1 : nullptr;
    return *Joined != nullptr || strcmp(Arg, Long) == 0 || IsWordInAnyCase(Arg, Slash);
}

bool LooksLikeOption(const char *Arg)
{
    // A lone "-" counts as well.
    return Arg[0] == '-' || (PlatformRules() == WindowsConsoleRules && Arg[0] == '/');
}
