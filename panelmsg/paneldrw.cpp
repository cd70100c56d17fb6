#include "paneldrw.h"

#include "conio.h"

#include <cstdarg>
#include <cstring>

const LineChars Line[2] = {
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3', ' '}, // SnglLn
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA', ' '}, // DublLn
};

boolean PrintCentered(int16_t Row, const char *String)
{
    int16_t Length = cwidth(String);
    if (Length > 80)
        return FALSE;
    gotoxy(static_cast<int16_t>(40 - (Length - 1) / 2), Row);
    cprintf("%s", String);
    return TRUE;
}

boolean DrawBox(int16_t Width, int16_t Height, LineStyleType Style)
{
    char Horizntl[81];
    char Vertical[81];
    if (Width > 80 || Height > 25)
        return FALSE;
    // A frame needs both corners; anything narrower would index outside the rows.
    if (Width < 2 || Height < 2)
        return FALSE;
    int16_t StartCol = static_cast<int16_t>(40 - (Width - 1) / 2);
    int16_t StartRow = static_cast<int16_t>(12 - (Height - 1) / 2);
    const LineChars *Chars = &Line[Style];

    memset(Horizntl, Chars->Horizl, static_cast<size_t>(Width));
    Horizntl[0] = Chars->UprLft;
    Horizntl[Width - 1] = Chars->UprRgt;
    Horizntl[Width] = 0;
    memset(Vertical, Chars->FilChr, static_cast<size_t>(Width));
    Vertical[0] = Chars->Vertcl;
    Vertical[Width - 1] = Chars->Vertcl;
    Vertical[Width] = 0;

    clrscr();
    gotoxy(StartCol, StartRow);
    cputs437(Horizntl);
    for (int16_t i = 1; i <= Height - 2; i++) {
        gotoxy(StartCol, static_cast<int16_t>(StartRow + i));
        cputs437(Vertical);
    }
    Horizntl[0] = Chars->LwrLft;
    Horizntl[Width - 1] = Chars->LwrRgt;
    gotoxy(StartCol, static_cast<int16_t>(StartRow + Height - 1));
    cputs437(Horizntl);
    return TRUE;
}

boolean PromptBox(LineStyleType Style, int NumLines, ...)
{
    boolean Done = FALSE;
    int16_t Longest = 0;
    va_list ArgPt;

    va_start(ArgPt, NumLines);
    for (int i = 0; i < NumLines; i++) {
        int16_t Length = cwidth(va_arg(ArgPt, const char *));
        if (Length > Longest)
            Longest = Length;
    }
    va_end(ArgPt);

    int16_t StartRow = static_cast<int16_t>(12 - (NumLines - 1) / 2);
    if (DrawBox(static_cast<int16_t>(Longest + 6), static_cast<int16_t>(NumLines + 4), Style) == TRUE) {
        va_start(ArgPt, NumLines);
        for (int i = 0; i < NumLines; i++)
            PrintCentered(static_cast<int16_t>(StartRow + i), va_arg(ArgPt, const char *));
        va_end(ArgPt);
        Done = TRUE;
    }

    gotoxy(1, 24);
    _setcursortype(_NOCURSOR);
    if (conflush() != 0)
        Done = FALSE;
    return Done;
}
