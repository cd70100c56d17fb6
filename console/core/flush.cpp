// When the picture is sent, and what a failure to send it means: the same
// on every platform.
#include "conio.h"

#include "platform.h"
#include "screen.h"

namespace {

// Open from a question about the console's size to the flush that follows.
ConsoleSizeType Size;
bool ConsoleOpen;

void UseConsole(void)
{
    if (!ConsoleOpen)
        OpenConsole(&Size);
    ConsoleOpen = true;
}

} // namespace

bool FitsConsole(void)
{
    UseConsole();
    return PictureFits(Size.Cols, Size.Rows);
}

int FlushConsole(void)
{
    if (!Screen.Changed)
        return 0;
    UseConsole();
    int Result = SendPicture(&Size);
    MarkPictureSent();
    CloseConsole();
    ConsoleOpen = false;
    return Result;
}
