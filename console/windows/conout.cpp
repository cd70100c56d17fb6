#include "conout.h"

namespace {

// The cursor's height in percent of a cell when the console does not say:
// its own default.
const DWORD DefaultCursorSize = 25;

} // namespace

HANDLE OpenConsoleOutput(void)
{
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

void SetCursorShown(HANDLE Console, bool Shown)
{
    CONSOLE_CURSOR_INFO Info;
    if (!GetConsoleCursorInfo(Console, &Info))
        Info.dwSize = DefaultCursorSize;
    Info.bVisible = Shown ? TRUE : FALSE;
    SetConsoleCursorInfo(Console, &Info);
}
