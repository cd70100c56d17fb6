#include "platform.h"

#include <fcntl.h>
#include <unistd.h>

int OpenFileForReading(const char *Name)
{
    // A terminal given as the file must not become the controlling one.
    return open(Name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

int OpenStandardInput(void)
{
    return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
}

int32_t ReadFromFile(int Fd, char *Buf, int32_t Size)
{
    return static_cast<int32_t>(read(Fd, Buf, static_cast<size_t>(Size)));
}

void CloseFile(int Fd)
{
    close(Fd);
}

bool IsTypedInput(int Fd)
{
    return isatty(Fd) == 1;
}

bool IsPlatformHelp(const char *Arg)
{
    // "/?" names a file in the root folder here.
    (void)Arg;
    return false;
}

PlatformRulesType PlatformRules(void)
{
    return TerminalRules;
}
