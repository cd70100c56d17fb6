#include "platform.h"

#include <fcntl.h>

int fileopen(const char *Name)
{
    // A terminal given as the file must not become the controlling one.
    return open(Name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

bool IsPlatformHelp(const char *Arg)
{
    // "/?" names a file in the root folder here.
    (void)Arg;
    return false;
}
