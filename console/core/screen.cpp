#include "conio.h"

#include "chars.h"
#include "screen.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

ScreenType Screen LARGE_DATA;

namespace {

void SendAtExit(void)
{
    conflush();
}

// The first operation sets the picture up: what the real screen shows is
// not known, and whatever is drawn is sent at the latest when the program
// ends.
void StartOnce(void)
{
    if (Screen.Started)
        return;
    Screen.Started = true;
    // Before any drawing the cursor's real place is unknown; the picture
    // takes it to be the top left corner, where every caller here first
    // moves or clears.
    Screen.CurX = 1;
    Screen.CurY = 1;
    Screen.CursorType = _NORMALCURSOR;
    // Only a full table of exit hooks refuses one; the programs flush
    // themselves before they end.
    (void)atexit(SendAtExit);
}

// Every operation leaves something to send, if only a cursor move.
void MarkChanged(void)
{
    Screen.Changed = true;
}

void BlankCell(CellType *Cell)
{
    Cell->Char = ' ';
    Cell->Width = 1;
    Cell->Marks = 0;
    Cell->Frame = false;
}

void ScrollUp(void)
{
    memmove(&Screen.First[0], &Screen.First[1], sizeof Screen.First[0] * (ScreenRows - 1));
    memmove(&Screen.Last[0], &Screen.Last[1], sizeof Screen.Last[0] * (ScreenRows - 1));
    Screen.First[ScreenRows - 1] = 0;
    Screen.Last[ScreenRows - 1] = 0;
    memmove(&Screen.Cells[0], &Screen.Cells[1], sizeof Screen.Cells[0] * (ScreenRows - 1));
    memmove(&Screen.MarkChars[0], &Screen.MarkChars[1], sizeof Screen.MarkChars[0] * (ScreenRows - 1));
    for (int16_t x = 0; x < ScreenCols; x++)
        BlankCell(&Screen.Cells[ScreenRows - 1][x]);
}

void LineFeed(void)
{
    if (Screen.CurY < ScreenRows)
        Screen.CurY++;
    else
        ScrollUp();
}

// Breaks up a wide character that the cell at column x (from 0) is half of.
void SplitWide(CellType *Row, int16_t x)
{
    if (Row[x].Width == 0 && x > 0)
        BlankCell(&Row[x - 1]);
    else if (Row[x].Width == 2 && x + 1 < ScreenCols)
        BlankCell(&Row[x + 1]);
}

// A mark goes on the character before the cursor, as on a terminal.
void PutMark(uint32_t Char)
{
    int16_t x = static_cast<int16_t>(Screen.CurX - 2);
    int16_t y = static_cast<int16_t>(Screen.CurY - 1);
    if (x < 0) {
        if (y == 0)
            return;
        x = ScreenCols - 1;
        y--;
    }
    CellType *Row = Screen.Cells[y];
    if (Row[x].Width == 0 && x > 0)
        x--;
    if (Row[x].Width == 0 || Row[x].Marks == MarksPerCell) // never drawn, or full
        return;
    Screen.MarkChars[y][x][Row[x].Marks++] = Char;
}

// Notes that the cells of the cursor's row from index From up to To (from
// 0, To not included) were drawn over, and the one each side, which
// splitting a wide character may blank.
void NoteDrawn(int16_t From, int16_t To)
{
    int16_t *First = &Screen.First[Screen.CurY - 1];
    int16_t *Last = &Screen.Last[Screen.CurY - 1];
    if (*First == 0 || *First > From)
        *First = static_cast<int16_t>(From > 0 ? From : 1);
    if (*Last < To + 1)
        *Last = static_cast<int16_t>(To + 1 < ScreenCols ? To + 1 : ScreenCols);
}

void PutGlyph(uint32_t Char, int16_t Width, bool Frame)
{
    if (Width == 2 && Screen.CurX == ScreenCols) {
        Screen.CurX = 1;
        LineFeed();
    }
    CellType *Row = Screen.Cells[Screen.CurY - 1];
    int16_t x = static_cast<int16_t>(Screen.CurX - 1);
    NoteDrawn(x, static_cast<int16_t>(x + Width));
    for (int16_t i = 0; i < Width; i++)
        if (Row[x + i].Width != 1) // half of a wide character
            SplitWide(Row, static_cast<int16_t>(x + i));
    CellType Glyph = {};
    Glyph.Char = Char;
    Glyph.Width = Width;
    Glyph.Frame = Frame;
    Row[x] = Glyph; // one store: no marks, nothing else left over
    if (Width == 2) {
        BlankCell(&Row[x + 1]);
        Row[x + 1].Char = 0;
        Row[x + 1].Width = 0;
    }
    Screen.CurX = static_cast<int16_t>(Screen.CurX + Width);
    if (Screen.CurX > ScreenCols) {
        Screen.CurX = 1;
        LineFeed();
    }
}

// The character a byte stands for without decoding: printable ASCII in every
// reading, and in code page 437 the box-drawing characters every frame's
// line is made of, all narrow; 0 for any other byte.
uint32_t PlainChar(unsigned char Byte, TextFormType Form)
{
    if (Byte >= 0x20 && Byte < 0x7F)
        return Byte;
    if (Form == FormCp437 && Cp437Glyphs[Byte] >= 0x2500 && Cp437Glyphs[Byte] <= 0x257F)
        return Cp437Glyphs[Byte];
    return 0;
}

// Puts the run of plain characters that starts at Text[*Pos], as far as the
// row goes, as PutGlyph would put them one by one, and moves *Pos past it.
void PutPlainRun(const char *Text, int32_t *Pos, TextFormType Form, bool Frame)
{
    CellType *Row = Screen.Cells[Screen.CurY - 1];
    int16_t x = static_cast<int16_t>(Screen.CurX - 1);
    int16_t Start = x;
    CellType Glyph = {};
    Glyph.Width = 1;
    Glyph.Frame = Frame;
    for (uint32_t Char; x < ScreenCols && (Char = PlainChar(static_cast<unsigned char>(Text[*Pos]), Form)) != 0;
         x++, (*Pos)++) {
        if (Row[x].Width != 1) // half of a wide character
            SplitWide(Row, x);
        Glyph.Char = Char;
        Row[x] = Glyph;
    }
    NoteDrawn(Start, x);
    Screen.CurX = static_cast<int16_t>(x + 1);
    if (Screen.CurX > ScreenCols) {
        Screen.CurX = 1;
        LineFeed();
    }
}

void PutControl(uint32_t Char)
{
    if (Char == 7) {
        // A line of bells rings at most as often as a row has cells: text a
        // script was handed cannot keep the terminal ringing.
        if (Screen.Bells < ScreenCols)
            Screen.Bells++;
    } else { // a line feed
        LineFeed();
    }
}

int PutText(const char *Text, TextFormType Form, bool Frame)
{
    StartOnce();
    MarkChanged();
    int32_t Pos = 0;
    while (Text[Pos] != 0) {
        // Most of any message, and every frame, goes in without decoding.
        if (PlainChar(static_cast<unsigned char>(Text[Pos]), Form) != 0) {
            PutPlainRun(Text, &Pos, Form, Frame);
            continue;
        }
        uint32_t Char = NextChar(Text, &Pos, Form);
        CharKindType Kind = KindOfChar(Char);
        if (Kind == CharControl)
            PutControl(Char);
        else if (Kind == CharCombining)
            PutMark(Char);
        else if (Kind != CharHidden)
            PutGlyph(Char, static_cast<int16_t>(Kind), Frame);
    }
    Screen.CursorMoved = true;
    return static_cast<int>(Pos);
}

} // namespace

void clrscr(void)
{
    StartOnce();
    MarkChanged();
    // One row blanked, then copied: the cells are plain data.
    for (int16_t x = 0; x < ScreenCols; x++)
        BlankCell(&Screen.Cells[0][x]);
    for (int16_t y = 1; y < ScreenRows; y++)
        memcpy(Screen.Cells[y], Screen.Cells[0], sizeof Screen.Cells[0]);
    memset(Screen.First, 0, sizeof Screen.First);
    memset(Screen.Last, 0, sizeof Screen.Last);
    Screen.Cleared = true;
    Screen.CurX = 1;
    Screen.CurY = 1;
    Screen.CursorMoved = true;
}

void gotoxy(int16_t x, int16_t y)
{
    StartOnce();
    MarkChanged();
    if (x < 1 || x > ScreenCols || y < 1 || y > ScreenRows)
        return;
    Screen.CurX = x;
    Screen.CurY = y;
    Screen.CursorMoved = true;
}

// The console's own formatted write takes a C variable list, as callers of
// a printf-like operation expect. Only "%s" is ever asked for, so only it is
// understood: any other format writes nothing.
int cprintf(const char *Format, ...) // NOLINT(cert-dcl50-cpp)
{
    if (strcmp(Format, "%s") != 0)
        return -1;
    va_list Args;
    va_start(Args, Format);
    const char *String = va_arg(Args, const char *);
    va_end(Args);
    return PutText(String, FormOf(String), false);
}

int cputs437(const char *String)
{
    return PutText(String, FormCp437, true);
}

void conlinesalone(void)
{
    clrscr();
    Screen.LinesAlone = true;
}

bool PictureWithin(const ExtentType *Room)
{
    for (int16_t y = 1; y <= ScreenRows; y++) {
        const CellType *Row = Screen.Cells[y - 1];
        bool Outside = Room->Left == 0 || y < Room->Top || y > Room->Bottom;
        for (int16_t x = 1; x <= ScreenCols; x++) {
            // Inside the room's columns only a wide cell on its last column
            // can reach out of it.
            if (!Outside && x >= Room->Left && x < Room->Right) {
                x = static_cast<int16_t>(Room->Right - 1);
                continue;
            }
            const CellType *Cell = &Row[x - 1];
            if (IsToSend(Cell) && (Outside || x < Room->Left || x + Cell->Width - 1 > Room->Right))
                return false;
        }
    }
    return true;
}

bool PictureFits(int16_t Cols, int16_t Rows)
{
    PlacementType Place = PlaceScreen(Cols, Rows);
    ExtentType Room = PlacedRoom(&Place);
    return PictureWithin(&Room);
}

int16_t LinesAloneLastRow(void)
{
    ExtentType Extent = PictureExtent();
    int16_t Last = static_cast<int16_t>(Screen.CurY - 1);
    if (Extent.Left != 0 && Extent.Bottom > Last)
        Last = Extent.Bottom;
    return Last;
}

ExtentType PictureExtent(void)
{
    // Each row is read from both ends inwards: asked before every picture is
    // sent, this stops at a box's edges instead of reading every cell.
    ExtentType Extent = {0, 0, 0, 0};
    for (int16_t y = 1; y <= ScreenRows; y++) {
        const CellType *Row = Screen.Cells[y - 1];
        int16_t Left = 1;
        while (Left <= ScreenCols && !IsToSend(&Row[Left - 1]))
            Left++;
        if (Left > ScreenCols)
            continue;
        int16_t Right = ScreenCols;
        while (!IsToSend(&Row[Right - 1]))
            Right--;
        Right = static_cast<int16_t>(Right + Row[Right - 1].Width - 1);
        if (Extent.Left == 0)
            Extent = {Left, y, Right, y};
        if (Left < Extent.Left)
            Extent.Left = Left;
        if (Right > Extent.Right)
            Extent.Right = Right;
        Extent.Bottom = y;
    }
    return Extent;
}

void _setcursortype(int16_t CurType)
{
    StartOnce();
    MarkChanged();
    Screen.CursorType = CurType;
    Screen.CursorTypeSet = true;
}

int16_t textcells(const char *String)
{
    return TextWidth(String, FormOf(String));
}

bool LinesAloneFill(int16_t Rows)
{
    return LinesAloneLastRow() >= (Rows > 0 ? Rows : static_cast<int16_t>(ScreenRows));
}

int16_t RowTextEnd(int16_t y)
{
    const CellType *Row = Screen.Cells[y - 1];
    for (int16_t x = ScreenCols; x >= 1; x--)
        if (IsToSend(&Row[x - 1]))
            return x;
    return 0;
}

void MarkPictureSent(void)
{
    Screen.Cleared = false;
    Screen.Bells = 0;
    Screen.CursorTypeSet = false;
    Screen.CursorMoved = false;
    Screen.Changed = false;
    Screen.LinesAlone = false;
}
