#include "conio.h"

#include "chars.h"
#include "cstr.h"
#include "fastpaths.h"
#include "screen.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

bool UseFastPaths = true;

ScreenType Screen;
PictureMemoryType PictureMemory PICTURE_MEMORY;
uint32_t ScreenMarks[ScreenRows][ScreenCols][MarksPerCell] LARGE_DATA;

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

struct CellRowType {
    CellType Cells[ScreenCols];
};

constexpr CellRowType BlankRowOf(void)
{
    CellRowType Row = {};
    for (CellType &Cell : Row.Cells)
        // cppcheck-suppress useStlAlgorithm ; std::fill is constexpr only from C++20
        Cell = BlankGlyph;
    return Row;
}

// Copied whole into a row to blank it.
constexpr CellRowType BlankRow = BlankRowOf();

void BlankCell(CellType *Cell)
{
    *Cell = BlankGlyph;
}

// Row y (from 1) to draw on: blanked first if it was not drawn on since the
// clear.
CellType *RowToDraw(int16_t y)
{
    CellType *Row = RowCells(y);
    if (Screen.First[y - 1] == 0)
        memcpy(Row, BlankRow.Cells, sizeof BlankRow.Cells);
    return Row;
}

void ScrollUp(void)
{
    memmove(&Screen.First[0], &Screen.First[1], sizeof Screen.First[0] * (ScreenRows - 1));
    memmove(&Screen.Last[0], &Screen.Last[1], sizeof Screen.Last[0] * (ScreenRows - 1));
    Screen.First[ScreenRows - 1] = 0;
    Screen.Last[ScreenRows - 1] = 0;
    for (int16_t y = 1; y < ScreenRows; y++)
        memcpy(RowCells(y), RowCells(static_cast<int16_t>(y + 1)), sizeof PictureMemory.Cells[0]);
    memmove(&ScreenMarks[0], &ScreenMarks[1], sizeof ScreenMarks[0] * (ScreenRows - 1));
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
    // Only what was drawn since the clear takes a mark: outside it every
    // cell is blank, and a mark there would send a line of blanks out to it.
    if (Screen.First[y] == 0 || x + 1 < Screen.First[y] || x + 1 > Screen.Last[y])
        return;
    CellType *Row = RowCells(static_cast<int16_t>(y + 1));
    if (Row[x].Width == 0 && x > 0)
        x--;
    if (Row[x].Width == 0 || Row[x].Marks == MarksPerCell) // never drawn, or full
        return;
    ScreenMarks[y][x][Row[x].Marks++] = Char;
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
    CellType *Row = RowToDraw(Screen.CurY);
    int16_t x = static_cast<int16_t>(Screen.CurX - 1);
    NoteDrawn(x, static_cast<int16_t>(x + Width));
    for (int16_t i = 0; i < Width; i++)
        if (Row[x + i].Width != 1) // half of a wide character
            SplitWide(Row, static_cast<int16_t>(x + i));
    CellType Glyph = {};
    Glyph.Char = Char;
    Glyph.Width = Width;
    Glyph.Frame = Frame && Char != ' '; // see BlankGlyph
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
// Put left to right, they split only the wide characters at the run's two
// ends (a right half is always the cell after its left): any other is
// overwritten whole.
void PutPlainRun(const char *Text, int32_t Length, int32_t *Pos, TextFormType Form, bool Frame)
{
    bool Fresh = Screen.First[Screen.CurY - 1] == 0; // every cell blank
    CellType *Row = RowToDraw(Screen.CurY);
    const unsigned char *Run = reinterpret_cast<const unsigned char *>(Text) + *Pos;
    int Start = Screen.CurX - 1;
    if (Row[Start].Width == 0 && Start > 0)
        BlankCell(&Row[Start - 1]);
    CellType Glyph = {0, 1, 0, Frame, 0};
    int x = Start;
    // Each cell is stored as a word, its character or'ed in, where the
    // layout allows.
    uint32_t Base = CellWord(Glyph), Blank = CellWord(BlankGlyph);
    if (CharInLowBits()) {
        const unsigned char *End = reinterpret_cast<const unsigned char *>(Text) + Length;
        // Outside a frame a blank's word is the glyph's with ' ' or'ed in:
        // then a run of text is stored with no test a byte. A frame's text
        // (rarely over a row drawn already) goes byte by byte below.
        bool BlankIsGlyph = (Base | ' ') == Blank;
        for (;;) {
            int32_t Room = ScreenCols - x < End - Run ? ScreenCols - x : static_cast<int32_t>(End - Run);
            if (Fresh && *Run == ' ') {
                int32_t Blanks = BlankPrefix(reinterpret_cast<const char *>(Run), Room);
                x += Blanks;
                Run += Blanks;
            } else if (!Fresh && BlankIsGlyph && *Run >= 0x20 && *Run < 0x7F) {
                // Over text: its printable ASCII found eight bytes at a time.
                int32_t Ascii = AsciiPrefix(reinterpret_cast<const char *>(Run), Room);
                for (int32_t i = 0; i < Ascii; i++) {
                    uint32_t Word = Base | Run[i];
                    memcpy(&Row[x + i], &Word, sizeof Word);
                }
                x += Ascii;
                Run += Ascii;
            }
            uint32_t Char;
            if (x == ScreenCols || (Char = PlainChar(*Run, Form)) == 0)
                break;
            uint32_t Word = Char == ' ' ? Blank : Base | Char;
            // The same byte again is the same cell: a frame's edge.
            do {
                memcpy(&Row[x], &Word, sizeof Word);
                x++;
                Run++;
            } while (x < ScreenCols && *Run == Run[-1]);
        }
    }
    for (uint32_t Char; x < ScreenCols && (Char = PlainChar(*Run, Form)) != 0; x++, Run++) {
        Glyph.Char = Char;
        Row[x] = Char == ' ' ? BlankGlyph : Glyph;
    }
    if (x < ScreenCols && Row[x].Width == 0)
        BlankCell(&Row[x]);
    NoteDrawn(static_cast<int16_t>(Start), static_cast<int16_t>(x));
    *Pos += x - Start;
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

// Puts Text, read in Form, or when FormKnown is false in the form FormOf
// finds: that is looked for only at the first character that needs it, as
// printable ASCII reads the same in every form.
int PutText(const char *Text, TextFormType Form, bool FormKnown, bool Frame)
{
    StartOnce();
    MarkChanged();
    if (!FormKnown && !UseFastPaths) {
        Form = FormOf(Text);
        FormKnown = true;
    }
    int32_t Pos = 0;
    int32_t Length = UseFastPaths ? static_cast<int32_t>(strlen(Text)) : 0;
    while (Text[Pos] != 0) {
        // Most of any message, and every frame, goes in without decoding.
        if (UseFastPaths && PlainChar(static_cast<unsigned char>(Text[Pos]), Form) != 0) {
            PutPlainRun(Text, Length, &Pos, Form, Frame);
            continue;
        }
        if (!FormKnown) {
            Form = FormOf(Text);
            FormKnown = true;
            continue; // the form may make this byte plain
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
    // Every row blank: each is blanked when first drawn on.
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
    if (!SameText(Format, "%s"))
        return -1;
    va_list Args;
    va_start(Args, Format);
    const char *String = va_arg(Args, const char *);
    va_end(Args);
    return PutText(String, FormUtf8, false, false);
}

int cputs437(const char *String)
{
    return PutText(String, FormCp437, true, true);
}

void conlinesalone(void)
{
    clrscr();
    Screen.LinesAlone = true;
}

namespace {

// The first and the last cell of row y that hold something to send, as
// columns from 1; false when none does. Only the columns drawn over are
// read: a frame's row stops at its edges.
bool RowSpan(int16_t y, int16_t *Left, int16_t *LastCell)
{
    if (Screen.First[y - 1] == 0)
        return false;
    const CellType *Row = RowCells(y);
    int16_t x = Screen.First[y - 1];
    while (x <= Screen.Last[y - 1] && !IsToSend(&Row[x - 1]))
        x++;
    if (x > Screen.Last[y - 1])
        return false;
    *Left = x;
    x = Screen.Last[y - 1];
    while (!IsToSend(&Row[x - 1]))
        x--;
    *LastCell = x;
    return true;
}

// The last column of the last cell of row y that holds something to send:
// a wide one's right half included.
int16_t SpanEnd(int16_t y, int16_t LastCell)
{
    return static_cast<int16_t>(LastCell + RowCells(y)[LastCell - 1].Width - 1);
}

} // namespace

bool PictureWithin(const ExtentType *Room)
{
    for (int16_t y = 1; y <= ScreenRows; y++) {
        int16_t Left, LastCell;
        if (RowSpan(y, &Left, &LastCell) && (Room->Left == 0 || y < Room->Top || y > Room->Bottom ||
                                              Left < Room->Left || SpanEnd(y, LastCell) > Room->Right))
            return false;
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
    ExtentType Extent = {0, 0, 0, 0};
    for (int16_t y = 1; y <= ScreenRows; y++) {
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

void _setcursortype(int16_t CurType)
{
    StartOnce();
    MarkChanged();
    Screen.CursorType = CurType;
    Screen.CursorTypeSet = true;
}

int16_t textcells(const char *String)
{
    // A line of printable ASCII alone, the commonest, takes a cell a byte in
    // every form: one pass.
    if (UseFastPaths) {
        size_t Length = strlen(String);
        if (Length < WidthCap && AsciiPrefix(String, static_cast<int32_t>(Length)) == static_cast<int32_t>(Length))
            return static_cast<int16_t>(Length);
    }
    return TextWidth(String, FormOf(String));
}

bool LinesAloneFill(int16_t Rows)
{
    return LinesAloneLastRow() >= (Rows > 0 ? Rows : static_cast<int16_t>(ScreenRows));
}

int16_t RowTextEnd(int16_t y)
{
    int16_t Left, LastCell;
    if (!RowSpan(y, &Left, &LastCell))
        return 0;
    return LastCell;
}

char *PictureBytes(size_t *Room)
{
    // A row not drawn on since the clear is blanked before it is drawn on,
    // so what its cells hold meanwhile is never read.
    size_t InUse = 0;
    for (int16_t y = 1; y <= ScreenRows; y++)
        if (Screen.First[y - 1] != 0 && RowPlaces.Of[y - 1] >= InUse)
            InUse = RowPlaces.Of[y - 1] + 1u;
    size_t Start = InUse * sizeof PictureMemory.Cells[0];
    *Room = sizeof PictureMemory - Start;
    return reinterpret_cast<char *>(&PictureMemory) + Start;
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
