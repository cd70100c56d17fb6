#include "conio.h"

#include "chars.h"
#include "screen.h"

#include <stdarg.h>
#include <string.h>

// Before any drawing the cursor's real place is unknown; the picture takes
// it to be the top left corner, where every caller here first moves or
// clears.
ScreenType Screen = {1, 1, false, 0, _NORMALCURSOR, false, false, false, false, FormToFind, {0, 0, 0, 0}, 0, 0};
CellType ScreenCells[ScreenRows][ScreenCols];
uint32_t ScreenMarks[ScreenRows][ScreenCols][MarksPerCell];

namespace {

// A row of blanks, made when the program is built: a row is blanked by one
// copy of it, not cell by cell.
struct RowType {
    CellType Cells[ScreenCols];
};
constexpr RowType BlankRowOf(void)
{
    RowType Row = {};
    for (CellType &Cell : Row.Cells)
        Cell = BlankCell;
    return Row;
}
constexpr RowType BlankRow = BlankRowOf();

// Blanks the cells Left to Right of rows Top to Bottom.
void BlankExtent(int Left, int Top, int Right, int Bottom)
{
    size_t Size = sizeof(CellType) * static_cast<size_t>(Right - Left + 1);
    for (int y = Top; y <= Bottom; y++)
        memcpy(&ScreenCells[y - 1][Left - 1], &BlankRow.Cells[Left - 1], Size);
}

// Keeps row y and every row between it and those kept already.
void KeepRow(int y)
{
    int16_t &Top = Screen.KeptTop, &Bottom = Screen.KeptBottom;
    if (Top == 0) {
        BlankExtent(1, y, ScreenCols, y);
        Top = Bottom = static_cast<int16_t>(y);
    } else if (y < Top) {
        BlankExtent(1, y, ScreenCols, Top - 1);
        Top = static_cast<int16_t>(y);
    } else if (y > Bottom) {
        BlankExtent(1, Bottom + 1, ScreenCols, y);
        Bottom = static_cast<int16_t>(y);
    }
}

// Cells Left to Right of rows Top to Bottom were written.
void NoteWritten(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom)
{
    ExtentType &W = Screen.Written;
    if (W.Left == 0) {
        W = {Left, Top, Right, Bottom};
        return;
    }
    W = {Left < W.Left ? Left : W.Left, Top < W.Top ? Top : W.Top, Right > W.Right ? Right : W.Right,
         Bottom > W.Bottom ? Bottom : W.Bottom};
}

void ScrollUp(void)
{
    KeepRow(1); // every row moves
    KeepRow(ScreenRows);
    memmove(&ScreenCells[0], &ScreenCells[1], sizeof ScreenCells[0] * (ScreenRows - 1));
    memmove(&ScreenMarks[0], &ScreenMarks[1], sizeof ScreenMarks[0] * (ScreenRows - 1));
    BlankExtent(1, ScreenRows, ScreenCols, ScreenRows);
    ExtentType &W = Screen.Written;
    if (W.Left != 0 && W.Bottom == 1)
        W.Left = 0; // all of it scrolled away
    else if (W.Left != 0)
        W = {W.Left, W.Top > 1 ? static_cast<int16_t>(W.Top - 1) : W.Top, W.Right, static_cast<int16_t>(W.Bottom - 1)};
}

// The cursor while a text is put: its column and row, from 1, the cells
// of its row, and the rows the text has scrolled away. Kept here for the
// whole text, not read back from the screen at each character, and put
// back in the screen when it is done.
struct PenType {
    int X, Y;
    int Scrolled;
    CellType *Row;
};

// The pen after a line feed: on the next row, kept; or on the last again,
// blank, with the screen scrolled up. Taken and given back by value, so
// that the pen stays out of memory in the text's loop.
PenType LineFeed(PenType Pen)
{
    if (Pen.Y < ScreenRows) {
        Pen.Y++;
        KeepRow(Pen.Y);
        Pen.Row = ScreenCells[Pen.Y - 1];
    } else {
        ScrollUp(); // the last row is blank again, and still the pen's
        Pen.Scrolled++;
    }
    return Pen;
}

// Breaks up a wide character that the cell at column x (from 0) is half of.
void SplitWide(CellType *Row, int x)
{
    if (Row[x].Width == 0 && x > 0)
        Row[x - 1] = BlankCell;
    else if (Row[x].Width == 2 && x + 1 < ScreenCols)
        Row[x + 1] = BlankCell;
}

// A mark goes on the character before the cursor in its row, as on a
// terminal; at the start of a row there is none.
void PutMark(const PenType *Pen, uint32_t Char)
{
    int x = Pen->X - 2;
    if (x < 0)
        return;
    CellType *Row = Pen->Row;
    if (Row[x].Width == 0 && x > 0)
        x--;
    if (Row[x].Width == 0 || Row[x].Marks == MarksPerCell) // never drawn, or full
        return;
    ScreenMarks[Pen->Y - 1][x][Row[x].Marks++] = Char;
}

void PutGlyph(PenType *Pen, uint32_t Char, int Width, bool Frame)
{
    if (Width == 2 && Pen->X == ScreenCols) {
        Pen->X = 1;
        *Pen = LineFeed(*Pen);
    }
    CellType *Cell = &Pen->Row[Pen->X - 1];
    for (int i = 0; i < Width; i++)
        if (Cell[i].Width != 1) // half of a wide character
            SplitWide(Pen->Row, Pen->X - 1 + i);
    // A blank is never part of a frame: it shows the same in either set.
    // A character is at most U+10FFFF (21 bits), a glyph one cell or two.
    Cell[0] = {Char & 0x1FFFFF, Width == 2 ? 2 : 1, 0, Frame && Char != ' ', 0};
    if (Width == 2)
        Cell[1] = {0, 0, 0, false, 0};
    Pen->X += Width;
    if (Pen->X > ScreenCols) {
        Pen->X = 1;
        *Pen = LineFeed(*Pen);
    }
}

void PutControl(PenType *Pen, uint32_t Char)
{
    if (Char == 7) {
        // A line of bells rings at most as often as a row has cells: text a
        // script was handed cannot keep the terminal ringing.
        if (Screen.Bells < ScreenCols)
            Screen.Bells++;
    } else { // a line feed
        *Pen = LineFeed(*Pen);
    }
}

// Puts Text, read in Form.
int PutText(const char *Text, TextFormType Form, bool Frame)
{
    Screen.Changed = true;
    Screen.CursorMoved = true;
    int16_t StartX = Screen.CurX, StartY = Screen.CurY;
    KeepRow(StartY);
    PenType Pen = {StartX, StartY, 0, ScreenCells[StartY - 1]};
    const char *At = Text;
    while (*At != 0) {
        unsigned char Byte = static_cast<unsigned char>(*At);
        // A blank put on a blank, as inside every box, changes nothing: the
        // pen passes it (but at the last column, where it wraps).
        if (Byte == ' ' && Pen.X < ScreenCols && IsBlank(&Pen.Row[Pen.X - 1])) {
            Pen.X++;
            At++;
            continue;
        }
        // Printable ASCII reads the same in every form: no decoding.
        if (IsPrintableAscii(Byte)) {
            PutGlyph(&Pen, Byte, 1, Frame);
            At++;
            continue;
        }
        if (Form == FormToFind)
            Form = FormOf(Text);
        int32_t Length = 0;
        uint32_t Char = NextChar(At, &Length, Form);
        At += Length;
        CharKindType Kind = KindOfChar(Char);
        if (Kind == CharControl)
            PutControl(&Pen, Char);
        else if (Kind == CharCombining)
            PutMark(&Pen, Char);
        else if (Kind != CharHidden)
            PutGlyph(&Pen, Char, Kind, Frame);
    }
    Screen.CurX = static_cast<int16_t>(Pen.X);
    Screen.CurY = static_cast<int16_t>(Pen.Y);
    // Where the text went is noted once for all of it, not at each cell: the
    // cells from the cursor on along its row, or, where it went on to other
    // rows, every cell of the rows it reached.
    if (Screen.CurY == StartY && Pen.Scrolled == 0 && Screen.CurX > StartX)
        NoteWritten(StartX, StartY, static_cast<int16_t>(Screen.CurX - 1), StartY);
    else if (Screen.CurY != StartY || Pen.Scrolled != 0)
        NoteWritten(1, static_cast<int16_t>(StartY - Pen.Scrolled > 1 ? StartY - Pen.Scrolled : 1), ScreenCols,
                    Screen.CurY);
    return static_cast<int>(At - Text);
}

} // namespace

void clrscr(void)
{
    // Only what was written since the last clear holds anything.
    const ExtentType &W = Screen.Written;
    if (W.Left != 0)
        BlankExtent(W.Left, W.Top, W.Right, W.Bottom);
    Screen.Written.Left = 0;
    Screen.Changed = true;
    Screen.Cleared = true;
    Screen.CurX = 1;
    Screen.CurY = 1;
    Screen.CursorMoved = true;
}

void gotoxy(int16_t x, int16_t y)
{
    Screen.Changed = true;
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
    return PutText(String, Screen.Form, false);
}

int PutFrameText(const char *String)
{
    return PutText(String, FormCp437, true);
}

void ShowLinesAlone(void)
{
    clrscr();
    Screen.LinesAlone = true;
}

void _setcursortype(int16_t CurType)
{
    Screen.Changed = true;
    Screen.CursorType = CurType;
    Screen.CursorTypeSet = true;
}

void ChooseTextForm(const char *const *Lines, int16_t Count)
{
    Screen.Form = FormOfLines(Lines, Count);
}

int16_t CountCells(const char *String)
{
    return TextWidth(String, Screen.Form);
}

namespace {

// The first and the last cell of row y that hold something to send, as
// columns from 1; false when none does.
bool RowSpan(int16_t y, int16_t *Left, int16_t *LastCell)
{
    const ExtentType &W = Screen.Written;
    if (W.Left == 0 || y < W.Top || y > W.Bottom)
        return false;
    int16_t x = W.Left;
    while (x <= W.Right && !IsToSend(CellOf(x, y)))
        x++;
    if (x > W.Right)
        return false;
    *Left = x;
    x = W.Right;
    while (!IsToSend(CellOf(x, y)))
        x--;
    *LastCell = x;
    return true;
}

// The last column of the last cell of row y that holds something to send:
// a wide one's right half included.
int16_t SpanEnd(int16_t y, int16_t LastCell)
{
    return static_cast<int16_t>(LastCell + CellOf(LastCell, y)->Width - 1);
}

} // namespace

ExtentType PictureExtent(void)
{
    ExtentType Extent = {0, 0, 0, 0};
    for (int16_t y = Screen.Written.Top; Screen.Written.Left != 0 && y <= Screen.Written.Bottom; y++) {
        int16_t Left, LastCell;
        if (!RowSpan(y, &Left, &LastCell))
            continue;
        int16_t Right = SpanEnd(y, LastCell);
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

bool PictureWithin(const ExtentType *Room)
{
    ExtentType Extent = PictureExtent();
    return Extent.Left == 0 || (Room->Left != 0 && Extent.Left >= Room->Left && Extent.Right <= Room->Right &&
                                Extent.Top >= Room->Top && Extent.Bottom <= Room->Bottom);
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

int16_t RowTextEnd(int16_t y)
{
    int16_t Left, LastCell;
    if (!RowSpan(y, &Left, &LastCell))
        return 0;
    return LastCell;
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
