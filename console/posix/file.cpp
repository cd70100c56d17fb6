#include "platform.h"

#include <fcntl.h>
#include <unistd.h>

int OpenFileForReading(const char *Name)
{
    // A terminal given as the file must not become the controlling one.
    return open(Name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

int32_t ReadFromFile(int Fd, char *Buf, int32_t Size)
{
    return static_cast<int32_t>(read(Fd, Buf, static_cast<size_t>(Size)));
}

void CloseFile(int Fd)
{
    close(Fd);
}

bool IsPlatformHelp(const char *Arg)
{
    // "/?" names a file in the root folder here.
    (void)Arg;
    return false;
}
