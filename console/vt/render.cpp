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

// The picture's bytes, as the last RenderPicture left them.
struct OutType {
    size_t Length;
    bool Overflow;
    char Bytes[OutBytesMax];
};

OutType Out;

static_assert(static_cast<int>(MoveMax) >= static_cast<int>(EncodedMax), "a character's bytes fit where a move's do");

// A picture while it is drawn: where its next byte goes, and what the
// terminal is in. Kept by RenderPicture itself, not in Out, so that storing
// a byte, which may be taken to change any memory, leaves all of it where
// it is.
struct DrawType {
    char *At, *End; // the next byte of Out and past its last
    bool Overflow;
    bool Escapes;     // a terminal: escape sequences may be sent
    bool LineDrawing; // the terminal's line-drawing set is on
    EncodingType Encoding;
    // The bytes of one character or one move, before they are put out.
    char Scratch[MoveMax];
};

void PutByte(DrawType *Draw, char Byte)
{
    if (Draw->At < Draw->End)
        *Draw->At++ = Byte;
    else
        Draw->Overflow = true;
}

// Byte by byte: what is sent is a byte or a few at a time.
void PutBytes(DrawType *Draw, const char *Bytes, size_t Length)
{
    if (static_cast<size_t>(Draw->End - Draw->At) < Length) {
        Draw->Overflow = true;
        return;
    }
    for (size_t i = 0; i < Length; i++)
        *Draw->At++ = Bytes[i];
}

void PutString(DrawType *Draw, const char *String)
{
    PutBytes(Draw, String, strlen(String));
}

void SetLineDrawing(DrawType *Draw, bool On)
{
    if (Draw->LineDrawing != On)
        PutString(Draw, On ? "\x1b(0" : "\x1b(B");
    Draw->LineDrawing = On;
}

// Char, taking Cells cells (0 for a mark), as the terminal's charset has
// it. What it cannot show becomes a line-drawing letter (box-drawing
// characters where escapes may be sent; under plain ASCII, only a
// frame's), or a stand-in in each of its cells. A blank means the same in
// both character sets, and a mark is never ASCII, which alone the sets
// differ in (a switch between it and its base would part them): neither
// switches.
void PutChar(DrawType *Draw, uint32_t Char, bool Frame, int16_t Cells)
{
    char *Bytes = Draw->Scratch;
    int16_t Length = EncodeChar(Char, Draw->Encoding, Bytes);
    bool Substitutes = Frame || Draw->Encoding == EncodingConverted;
    char Letter = 0;
    if (Length == 0 && Draw->Escapes && Substitutes)
        Letter = LineDrawingChar(Char);
    if (Draw->Escapes && Cells > 0 && (Letter != 0 || !(Length == 1 && Bytes[0] == ' ')))
        SetLineDrawing(Draw, Letter != 0);
    if (Letter != 0) {
        PutByte(Draw, Letter);
    } else if (Length > 0) {
        PutBytes(Draw, Bytes, static_cast<size_t>(Length));
    } else {
        char Stand = Substitutes ? StandIn(Char) : '?';
        for (int16_t i = 0; i < Cells; i++)
            PutByte(Draw, Stand);
    }
}

// Sends Cell, cell (x, y) of the picture: its character and every mark. TRUE
// when every terminal moves its cursor on by the cell's width for it: a
// character of steady width (chars.h) without marks. Inline, as it is asked
// for every cell sent.
inline bool PutCell(DrawType *Draw, const CellType *Cell, int x, int y)
{
    // Printable ASCII outside the line-drawing set, most cells of any
    // message, is its own byte in every encoding.
    if (IsAsciiCell(Cell) && !Draw->LineDrawing) {
        PutByte(Draw, static_cast<char>(Cell->Char));
        return true;
    }
    PutChar(Draw, Cell->Char, Cell->Frame, static_cast<int16_t>(Cell->Width));
    for (int16_t i = 0; i < Cell->Marks; i++)
        PutChar(Draw, ScreenMarks[y - 1][x - 1][i], false, 0);
    return Cell->Marks == 0 && IsSteadyWidth(Cell->Char);
}

// Row y as text: blanks between what it holds, none after.
void PutRowText(DrawType *Draw, int16_t y)
{
    int16_t End = RowTextEnd(y);
    for (int16_t x = 1; x <= End; x++) {
        const CellType *Cell = CellOf(x, y);
        if (IsToSend(Cell))
            PutCell(Draw, Cell, x, y);
        else if (Cell->Width != 0)
            PutString(Draw, " ");
    }
}

void PutCursorType(DrawType *Draw)
{
    if (Screen.CursorTypeSet)
        PutString(Draw, Screen.CursorType == _NOCURSOR ? "\x1b[?25l" : "\x1b[?25h");
}

void PutBells(DrawType *Draw)
{
    for (int16_t i = 0; i < Screen.Bells; i++)
        PutString(Draw, "\a");
}

// The cursor is to stand at (Col, Row). While drawing, where the terminal's
// cursor is known to stand (PlaceUnknown where it is not) is kept as the
// start of the next move, Cursor->FromCol and FromRow.
void MoveTo(DrawType *Draw, MoveType *Cursor, int16_t Col, int16_t Row)
{
    if (Cursor->FromCol != Col || Cursor->FromRow != Row || Col == PlaceUnknown) {
        Cursor->ToCol = Col;
        Cursor->ToRow = Row;
        size_t Length = static_cast<size_t>(CursorMove(Cursor, Draw->Scratch));
        PutBytes(Draw, Draw->Scratch, Length);
    }
    Cursor->FromCol = Col;
    Cursor->FromRow = Row;
}

// The cursor past a cell of Width cells. After one whose width terminals
// may see otherwise (not Steady) the terminal's column is not trusted, so
// that the next cell is placed absolutely and the frame stays whole on any
// terminal; nor after the last column, where the wrap is pending.
void PassCell(MoveType *Cursor, int Width, bool Steady, int16_t Cols)
{
    Cursor->FromCol = static_cast<int16_t>(Cursor->FromCol + Width);
    if (!Steady || Cursor->FromCol > Cols)
        Cursor->FromCol = PlaceUnknown;
}

void DrawPlaced(DrawType *Draw, const PlacementType *Place)
{
    // The placement is read at every cell: a copy, which no byte put out
    // can be taken to change.
    const PlacementType P = *Place;
    MoveType Cursor = {PlaceUnknown, PlaceUnknown, PlaceUnknown, PlaceUnknown, Screen.Cleared};
    if (Screen.Cleared) {
        PutString(Draw, "\x1b[H\x1b[2J");
        Cursor.FromCol = 1;
        Cursor.FromRow = 1;
    }
    // Only the cells written since the clear can hold anything to send.
    const ExtentType W = Screen.Written;
    for (int y = W.Top; W.Left != 0 && y <= W.Bottom && Screen.Cleared; y++) {
        int16_t Row = PlaceRow(&P, y);
        const CellType *Cells = ScreenCells[y - 1];
        for (int x = W.Left; Row != 0 && x <= W.Right; x++) {
            const CellType *Cell = &Cells[x - 1];
            if (!HoldsGlyph(Cell))
                continue;
            int16_t Col = PlaceCol(&P, x, Cell->Width);
            if (Col == 0)
                continue;
            MoveTo(Draw, &Cursor, Col, Row);
            bool Steady = PutCell(Draw, Cell, x, y);
            PassCell(&Cursor, Cell->Width, Steady, P.Cols);
        }
    }
    PutBells(Draw);
    if (Draw->At > Out.Bytes || Screen.CursorMoved)
        MoveTo(Draw, &Cursor, PlacedCursorCol(&P, Screen.CurX), PlacedCursorRow(&P, Screen.CurY));
    PutCursorType(Draw);
    SetLineDrawing(Draw, false);
}

// Every row from the first down to the cursor's (or the last that holds
// anything, if lower), as lines the terminal wraps and scrolls itself,
// each ended: the cursor is left at the start of a free row, where a
// question after the message starts a line of its own, as below the box.
void DrawLinesAlone(DrawType *Draw)
{
    int16_t Last = LinesAloneLastRow();
    PutString(Draw, "\x1b[H\x1b[2J");
    for (int16_t y = 1; y <= Last; y++) {
        PutRowText(Draw, y);
        PutString(Draw, "\r\n");
    }
    PutBells(Draw);
    PutCursorType(Draw);
    SetLineDrawing(Draw, false);
}

// The rows from the first to the last that hold anything.
void DrawPlain(DrawType *Draw, const char *LineEnd)
{
    ExtentType Extent = PictureExtent();
    for (int16_t y = Extent.Top; Extent.Left != 0 && y <= Extent.Bottom; y++) {
        PutRowText(Draw, y);
        PutString(Draw, LineEnd);
    }
}

} // namespace

void RenderPicture(EncodingType Encoding, bool Plain, int16_t Cols, int16_t Rows, const char *LineEnd)
{
    DrawType Draw = {Out.Bytes, Out.Bytes + sizeof Out.Bytes, false, !Plain, false, Encoding, {}};
    PlacementType Place = PlaceScreen(Cols, Rows);
    if (Plain)
        DrawPlain(&Draw, LineEnd);
    else if (Screen.LinesAlone)
        DrawLinesAlone(&Draw);
    else
        DrawPlaced(&Draw, &Place);
    Out.Length = static_cast<size_t>(Draw.At - Out.Bytes);
    Out.Overflow = Draw.Overflow;
}

int SendRendered(int (*Write)(const char *Bytes, size_t Length))
{
    if (Out.Overflow) {
        errno = EOVERFLOW;
        return -1;
    }
    return Out.Length > 0 ? Write(Out.Bytes, Out.Length) : 0;
}
