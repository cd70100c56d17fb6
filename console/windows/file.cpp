#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

int OpenFileForReading(const char *Name)
{
    // Names come as UTF-8; the file system takes UTF-16. The longest path
    // the wide calls take is 32767 units.
    static wchar_t Wide[32768];
    if (MultiByteToWideChar(CP_UTF8, 0, Name, -1, Wide, sizeof Wide / sizeof Wide[0]) == 0) {
        errno = ENOENT;
        return -1;
    }
    // Binary: the C library's text mode would drop CRs and stop at Ctrl-Z by
    // rules of its own.
    return _wopen(Wide, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int OpenStandardInput(void)
{
    // Binary, as a file is read: the rules of text are the reader's own.
    (void)_setmode(0, _O_BINARY);
    return _dup(0);
}

int32_t ReadFromFile(int Fd, char *Buf, int32_t Size)
{
    return _read(Fd, Buf, static_cast<unsigned>(Size));
}

void CloseFile(int Fd)
{
    _close(Fd);
}

bool IsTypedInput(int Fd)
{
    // _isatty is true of NUL too; only the console has a console mode.
    DWORD Mode;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(Fd)), &Mode) != 0;
}

bool IsPlatformHelp(const char *Arg)
{
    return Arg[0] == '/' && Arg[1] == '?' && Arg[2] == 0;
}

PlatformRulesType PlatformRules(void)
{
    return WindowsConsoleRules;
}
