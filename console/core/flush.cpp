// When the picture is sent, and what a failure to send it means: the same
// on every platform.
#include "conio.h"

#include "platform.h"
#include "screen.h"

bool FitsConsole(void)
{
    ConsoleSizeType Size;
    OpenConsole(&Size);
    return PictureFits(Size.Cols, Size.Rows);
}

int FlushConsole(void)
{
    if (!Screen.Changed)
        return 0;
    ConsoleSizeType Size;
    OpenConsole(&Size);
    int Result = SendPicture();
    MarkPictureSent();
    CloseConsole();
    return Result;
}
