/*
 * Windows start-up: the command line comes as UTF-16 (wmain) and is handed
 * to the program's main as UTF-8, so that the text rules are the same as on
 * every other system. In C, which may call main.
 */
#include <windows.h>

int main(int argc, char *argv[]);

/* A command line holds at most 32767 UTF-16 units; each takes at most three
 * bytes of UTF-8, and each argument one terminator. */
enum { CommandLineUnits = 32768, MaxArgs = CommandLineUnits / 2 };

static char ArgText[CommandLineUnits * 3 + MaxArgs];
static char *ArgList[MaxArgs + 1];

int wmain(int argc, wchar_t *wargv[])
{
    int Used = 0;
    int Count = 0;
    for (int i = 0; i < argc && Count < MaxArgs; i++) {
        int Room = (int)sizeof ArgText - Used;
        int Length = WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, ArgText + Used, Room, NULL, NULL);
        if (Length <= 0)
            break;
        ArgList[Count++] = ArgText + Used;
        Used += Length;
    }
    ArgList[Count] = NULL;
    return main(Count, ArgList);
}
