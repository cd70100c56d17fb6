#include "render.h"

#include "chars.h"
#include "move.h"
#include "place.h"
#include "screen.h"

#include <errno.h>
#include <string.h>

namespace {

enum : size_t {
    // The most bytes one cell is sent as: its character and every mark in
    // the longest form an encoding has, with a move and a switch of
    // character set before it.
    CellBytesMax = (1 + MarksPerCell) * EncodedMax + MoveMax + 3,
    OutBytesMax = CellBytesMax * ScreenRows * ScreenCols + 4096 // and the sequences around them all
};

struct OutType {
    size_t Length;
    bool Overflow;
    bool Escapes;     // a terminal: escape sequences may be sent
    bool LineDrawing; // the terminal's line-drawing set is on
    EncodingType Encoding;
    char Bytes[OutBytesMax];
};

OutType Out;

void PutByte(char Byte)
{
    if (Out.Length < sizeof Out.Bytes)
        Out.Bytes[Out.Length++] = Byte;
    else
        Out.Overflow = true;
}

// Byte by byte: what is sent is a byte or a few at a time.
void PutBytes(const char *Bytes, size_t Length)
{
    for (size_t i = 0; i < Length; i++)
        PutByte(Bytes[i]);
}

void PutString(const char *String)
{
    PutBytes(String, strlen(String));
}

void SetLineDrawing(bool On)
{
    if (Out.LineDrawing != On)
        PutString(On ? "\x1b(0" : "\x1b(B");
    Out.LineDrawing = On;
}

// Char, taking Cells cells (0 for a mark), as the terminal's charset has
// it. What it cannot show becomes a line-drawing letter (box-drawing
// characters where escapes may be sent; under plain ASCII, only a
// frame's), or a stand-in in each of its cells. A blank means the same in
// both character sets, and a mark is never ASCII, which alone the sets
// differ in (a switch between it and its base would part them): neither
// switches.
void PutChar(uint32_t Char, bool Frame, int16_t Cells)
{
    char Bytes[EncodedMax];
    int16_t Length = EncodeChar(Char, Out.Encoding, Bytes);
    bool Substitutes = Frame || Out.Encoding == EncodingConverted;
    char Letter = 0;
    if (Length == 0 && Out.Escapes && Substitutes)
        Letter = LineDrawingChar(Char);
    if (Out.Escapes && Cells > 0 && (Letter != 0 || !(Length == 1 && Bytes[0] == ' ')))
        SetLineDrawing(Letter != 0);
    if (Letter != 0) {
        PutByte(Letter);
    } else if (Length > 0) {
        PutBytes(Bytes, static_cast<size_t>(Length));
    } else {
        char Stand = Substitutes ? StandIn(Char) : '?';
        for (int16_t i = 0; i < Cells; i++)
            PutByte(Stand);
    }
}

// The character of cell (x, y), from 1, and its marks.
void PutCell(int16_t x, int16_t y)
{
    const CellType *Cell = CellOf(x, y);
    // Printable ASCII outside the line-drawing set, most cells of any
    // message, is its own byte in every encoding.
    if (IsAsciiCell(Cell) && !Out.LineDrawing) {
        PutByte(static_cast<char>(Cell->Char));
        return;
    }
    PutChar(Cell->Char, Cell->Frame, static_cast<int16_t>(Cell->Width));
    for (int16_t i = 0; i < Cell->Marks; i++)
        PutChar(ScreenMarks[y - 1][x - 1][i], false, 0);
}

// Row y as text: blanks between what it holds, none after.
void PutRowText(int16_t y)
{
    int16_t End = RowTextEnd(y);
    for (int16_t x = 1; x <= End; x++) {
        const CellType *Cell = CellOf(x, y);
        if (IsToSend(Cell))
            PutCell(x, y);
        else if (Cell->Width != 0)
            PutString(" ");
    }
}

void PutCursorType(void)
{
    if (Screen.CursorTypeSet)
        PutString(Screen.CursorType == _NOCURSOR ? "\x1b[?25l" : "\x1b[?25h");
}

void PutBells(void)
{
    for (int16_t i = 0; i < Screen.Bells; i++)
        PutString("\a");
}

// Where the terminal's cursor is known to stand while drawing.
struct TermCursorType {
    int16_t Col, Row; // PlaceUnknown when not known
};

void MoveTo(TermCursorType *Cursor, int16_t Col, int16_t Row)
{
    if (Cursor->Col != Col || Cursor->Row != Row || Col == PlaceUnknown) {
        MoveType Move = {Cursor->Col, Cursor->Row, Col, Row, Screen.Cleared};
        char Bytes[MoveMax];
        size_t Length = static_cast<size_t>(CursorMove(&Move, Bytes));
        PutBytes(Bytes, Length);
    }
    Cursor->Col = Col;
    Cursor->Row = Row;
}

// After a character whose width terminals may see otherwise (one with
// marks, and all but the steadiest narrow and wide ones, chars.h) the
// terminal's column is not trusted, so that the next cell is placed
// absolutely and the frame stays whole on any terminal; nor after the last
// column, where the wrap is pending.
void PassCell(TermCursorType *Cursor, const CellType *Cell, int16_t Cols)
{
    Cursor->Col = static_cast<int16_t>(Cursor->Col + Cell->Width);
    if (Cell->Marks != 0 || !IsSteadyWidth(Cell->Char) || Cursor->Col > Cols)
        Cursor->Col = PlaceUnknown;
}

void DrawPlaced(const PlacementType *Place)
{
    TermCursorType Cursor = {PlaceUnknown, PlaceUnknown};
    if (Screen.Cleared) {
        PutString("\x1b[H\x1b[2J");
        Cursor = {1, 1};
    }
    // Only the cells written since the clear can hold anything to send.
    const ExtentType &W = Screen.Written;
    for (int16_t y = W.Top; W.Left != 0 && y <= W.Bottom && Screen.Cleared; y++)
        for (int16_t x = W.Left; x <= W.Right; x++) {
            int16_t Col, Row;
            if (!PlaceCell(Place, x, y, &Col, &Row))
                continue;
            MoveTo(&Cursor, Col, Row);
            PutCell(x, y);
            PassCell(&Cursor, CellOf(x, y), Place->Cols);
        }
    PutBells();
    if (Out.Length > 0 || Screen.CursorMoved)
        MoveTo(&Cursor, PlacedCursorCol(Place, Screen.CurX), PlacedCursorRow(Place, Screen.CurY));
    PutCursorType();
    SetLineDrawing(false);
}

// Every row from the first down to the cursor's (or the last that holds
// anything, if lower), as lines the terminal wraps and scrolls itself,
// each ended: the cursor is left at the start of a free row, where a
// question after the message starts a line of its own, as below the box.
void DrawLinesAlone(void)
{
    int16_t Last = LinesAloneLastRow();
    PutString("\x1b[H\x1b[2J");
    for (int16_t y = 1; y <= Last; y++) {
        PutRowText(y);
        PutString("\r\n");
    }
    PutBells();
    PutCursorType();
    SetLineDrawing(false);
}

// The rows from the first to the last that hold anything.
void DrawPlain(const char *LineEnd)
{
    ExtentType Extent = PictureExtent();
    for (int16_t y = Extent.Top; Extent.Left != 0 && y <= Extent.Bottom; y++) {
        PutRowText(y);
        PutString(LineEnd);
    }
}

} // namespace

void RenderPicture(EncodingType Encoding, bool Plain, int16_t Cols, int16_t Rows, const char *LineEnd)
{
    Out.Length = 0;
    Out.Overflow = false;
    Out.Escapes = !Plain;
    Out.LineDrawing = false;
    Out.Encoding = Encoding;
    PlacementType Place = PlaceScreen(Cols, Rows);
    if (Plain)
        DrawPlain(LineEnd);
    else if (Screen.LinesAlone)
        DrawLinesAlone();
    else
        DrawPlaced(&Place);
}

int SendRendered(int (*Write)(const char *Bytes, size_t Length))
{
    if (Out.Overflow) {
        errno = EOVERFLOW;
        return -1;
    }
    return Out.Length > 0 ? Write(Out.Bytes, Out.Length) : 0;
}
