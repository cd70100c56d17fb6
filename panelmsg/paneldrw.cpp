#include "paneldrw.h"

#include "conio.h"

#include <stdarg.h>
#include <string.h>

const LineChars Line[2] = {
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3', ' '}, // SnglLn
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA', ' '}, // DublLn
};

enum : int16_t {
    CentreCol = 40,    // every run of cells is centred on this column
    CentreRow = 12,    // and every run of rows on this row
    ParkRow = 24,      // where the cursor waits: below the tallest box, for the next line
    BoxMarginCols = 6, // the frame and two blank columns each side of the longest line
    BoxMarginRows = 4  // the frame and a blank row above and below the lines
};
static_assert(WidestLine == ScreenCols - BoxMarginCols, "the widest line fills the screen's width with its box");

int16_t CentredStart(int16_t Centre, int Length)
{
    return static_cast<int16_t>(Centre - (Length - 1) / 2);
}

void PrintLines(int NumLines, va_list ArgPt)
{
    ShowLinesAlone();
    for (int i = 0; i < NumLines; i++) {
        gotoxy(1, static_cast<int16_t>(i + 1));
        cprintf("%s", va_arg(ArgPt, const char *));
    }
    gotoxy(1, static_cast<int16_t>(NumLines + 1));
}

boolean PrintCentered(int16_t Row, const char *String)
{
    int16_t Length = CountCells(String);
    if (Length > ScreenCols)
        return FALSE;
    gotoxy(CentredStart(CentreCol, Length), Row);
    cprintf("%s", String);
    return TRUE;
}

boolean DrawBox(int16_t Width, int16_t Height, LineStyleType Style)
{
    char Horizntl[ScreenCols + 1];
    char Vertical[ScreenCols + 1];
    if (Width > ScreenCols || Height > ScreenRows)
        return FALSE;
    // A frame needs both corners; anything narrower would index outside the rows.
    if (Width < 2 || Height < 2)
        return FALSE;
    int16_t StartCol = CentredStart(CentreCol, Width);
    int16_t StartRow = CentredStart(CentreRow, Height);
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
    PutFrameText(Horizntl);
    for (int16_t i = 1; i <= Height - 2; i++) {
        gotoxy(StartCol, static_cast<int16_t>(StartRow + i));
        PutFrameText(Vertical);
    }
    Horizntl[0] = Chars->LwrLft;
    Horizntl[Width - 1] = Chars->LwrRgt;
    gotoxy(StartCol, static_cast<int16_t>(StartRow + Height - 1));
    PutFrameText(Horizntl);
    return TRUE;
}

// The lines come as a C variable list: the count first, then the strings.
boolean PromptBox(LineStyleType Style, int NumLines, ...) // NOLINT(cert-dcl50-cpp)
{
    boolean Done = FALSE;
    int16_t Longest = 0;
    va_list ArgPt;

    va_start(ArgPt, NumLines);
    for (int i = 0; i < NumLines; i++) {
        int16_t Length = CountCells(va_arg(ArgPt, const char *));
        if (Length > Longest)
            Longest = Length;
    }
    va_end(ArgPt);

    // Centred by the same rule as the box's rows, the lines start on the
    // third row of the frame, below its top edge and one blank row.
    int16_t StartRow = CentredStart(CentreRow, NumLines);
    if (DrawBox(static_cast<int16_t>(Longest + BoxMarginCols), static_cast<int16_t>(NumLines + BoxMarginRows), Style) ==
        TRUE) {
        va_start(ArgPt, NumLines);
        for (int i = 0; i < NumLines; i++)
            PrintCentered(static_cast<int16_t>(StartRow + i), va_arg(ArgPt, const char *));
        va_end(ArgPt);
        Done = TRUE;
    }

    gotoxy(1, ParkRow);
    _setcursortype(_NOCURSOR);
    // Never a box in pieces: on a console too small for it, the message is
    // still shown whole, as lines.
    if (Done == TRUE && !FitsConsole()) {
        va_start(ArgPt, NumLines);
        PrintLines(NumLines, ArgPt);
        va_end(ArgPt);
    }
    if (FlushConsole() != 0)
        Done = FALSE;
    return Done;
}
