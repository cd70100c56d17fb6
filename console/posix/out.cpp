// Sends the picture of the screen to the console: a terminal, or a file or
// a pipe.
//
// On a terminal these sequences are sent, and no others:
//   ESC [ H ESC [ 2 J     clear the screen, cursor to the top left
//   ESC [ ? 25 l / h      hide / show the cursor
//   ESC ( 0 / ESC ( B     line-drawing set on / off, for frames a charset
//                         cannot show; always off again at the end
//   BEL                   bell
//   cursor moves as vtmove.h lists them (CUP, CHA, CUF, CR, CR LF, blanks)
// When the console is a file or a pipe, or a terminal without cursor
// addressing, the rows that hold anything are sent as plain lines instead,
// with no escape sequence at all.
//
// The picture is drawn for 80 by 25 and moved to the middle of a terminal of
// another size (place.h); one too small for what it holds gets it in the
// lines-alone form (conlinesalone).
#include "platform.h"

#include "chars.h"
#include "charset.h"
#include "device.h"
#include "fastpaths.h"
#include "place.h"
#include "screen.h"
#include "textout.h"
#include "vtmove.h"

#include <cerrno>

namespace {

static_assert(MoveMax + 3 <= CellExtraMax, "a move and a switch of character set fit around each cell");

// Where the terminal's cursor is known to stand while drawing.
struct TermCursorType {
    int16_t Col, Row; // PlaceUnknown when not known
};

void MoveTo(TermCursorType *Cursor, int16_t Col, int16_t Row)
{
    // Most cells follow the one before: nothing to price.
    if (Cursor->Col == Col && Cursor->Row == Row && Col != PlaceUnknown)
        return;
    MoveType Move = {Cursor->Col, Cursor->Row, Col, Row, Screen.Cleared};
    char *At = OutRoom(MoveMax); // written in place: a move is most of what a gap sends
    if (At != nullptr)
        KeepOut(static_cast<size_t>(CursorMove(&Move, At)));
    Cursor->Col = Col;
    Cursor->Row = Row;
}

// After a character whose width terminals may see otherwise (wide ones,
// marks, and all but the steadiest narrow ones) the terminal's column is not
// trusted, so that the next cell is placed absolutely and the frame stays
// whole on any terminal; nor after the last column, where the wrap is pending.
void PassCell(TermCursorType *Cursor, const CellType *Cell, int16_t Cols)
{
    Cursor->Col = static_cast<int16_t>(Cursor->Col + Cell->Width);
    bool Ascii = Cell->Char >= 0x20 && Cell->Char < 0x7F; // the steadiest of all, asked for most
    if (Cell->Width != 1 || Cell->Marks != 0 || (!Ascii && !IsSteadyWidth(Cell->Char)) || Cursor->Col > Cols)
        Cursor->Col = PlaceUnknown;
}

// The last cell of row y that was drawn on and lands on the console.
int16_t LastOnConsole(int16_t y, const PlacementType *Place)
{
    int16_t Last = Screen.Last[y - 1];
    if (Last > Place->Cols - Place->ColOffset)
        Last = static_cast<int16_t>(Place->Cols - Place->ColOffset);
    return Last;
}

// Where the terminal's cursor is after a run of cells sent from where it
// stood, the last of them cell x of row y.
void PassRun(TermCursorType *Cursor, int16_t x, int16_t y, const PlacementType *Place)
{
    Cursor->Col = static_cast<int16_t>(x + Place->ColOffset);
    PassCell(Cursor, CellOf(x, y), Place->Cols);
}

// From cell x of row y, where the terminal's cursor stands, sends what
// DrawPlaced would cell by cell while the cells are plain ASCII, or one
// blank between two such when the move across it is that blank
// (BlankCrossing), and they land on the console: the bytes as they are,
// with no move, no encoding and no width to look up. Returns the column
// (from 1) of the last cell sent.
int16_t PutAsciiRun(int16_t x, int16_t y, TermCursorType *Cursor, const PlacementType *Place, bool BlankCrossing)
{
    const CellType *Row = RowCells(y);
    int16_t Last = LastOnConsole(y, Place);
    // A row's bytes at most, with room to spare: else cell by cell, where
    // the overflow is noted.
    if (Out.Length + ScreenCols > Out.Room)
        return static_cast<int16_t>(x - 1);
    char *Next = Out.Bytes + Out.Length;
    // Cell is sent; Stop is the last cell that may be.
    const CellType *Cell = Row + x - 1, *Stop = Row + Last - 1;
    for (;;) {
        *Next++ = static_cast<char>(Cell->Char);
        if (Cell < Stop && IsAsciiCell(Cell + 1)) {
            Cell++;
        } else if (BlankCrossing && Stop - Cell >= 2 && IsBlank(Cell + 1) && IsAsciiCell(Cell + 2)) {
            *Next++ = ' ';
            Cell += 2;
        } else {
            break;
        }
    }
    x = static_cast<int16_t>(Cell - Row + 1);
    Out.Length = static_cast<size_t>(Next - Out.Bytes);
    PassRun(Cursor, x, y, Place);
    return x;
}

// Sends cell x of row y, where the terminal's cursor stands, as PutCell
// does, and then the cells after it that hold the same and land on the
// console, the character's bytes looked up once: a frame's edge. Only for a
// narrow character of steady width without marks, after which the cursor's
// column stays known. Returns the column (from 1) of the last cell sent.
int16_t PutRepeatRun(int16_t x, int16_t y, TermCursorType *Cursor, const PlacementType *Place)
{
    const CellType *Row = RowCells(y);
    int16_t Last = LastOnConsole(y, Place);
    PutCell(x, y);
    // The cells after it that hold the same, to the last bit.
    const CellType *First = &Row[x - 1], *Cell = First + 1, *End = Row + Last;
    while (Cell < End && CellWord(*Cell) == CellWord(*First))
        Cell++;
    int16_t Count = static_cast<int16_t>(Cell - First - 1);
    PutLastCharAgain(Count);
    x = static_cast<int16_t>(x + Count);
    PassRun(Cursor, x, y, Place);
    return x;
}

// TRUE when the move across one blank cell, on a picture being drawn, is
// that blank: asked of the move's own pricing, once a picture (where it
// happens does not matter: no move is shorter than one byte).
bool CrossesBlankWithBlank(void)
{
    MoveType Move = {11, 10, 12, 10, Screen.Cleared};
    char Bytes[MoveMax];
    return CursorMove(&Move, Bytes) == 1 && Bytes[0] == ' ';
}

void SetLineDrawing(bool On)
{
    if (Out.LineDrawing != On)
        PutString(On ? "\x1b(0" : "\x1b(B");
    Out.LineDrawing = On;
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

void DrawPlaced(const PlacementType *Place)
{
    TermCursorType Cursor = {PlaceUnknown, PlaceUnknown};
    if (Screen.Cleared) {
        PutString("\x1b[H\x1b[2J");
        Cursor = {1, 1};
    }
    bool BlankCrossing = CrossesBlankWithBlank();
    for (int16_t y = 1; y <= ScreenRows; y++) {
        // Only the columns drawn over can hold anything to send.
        const CellType *Cells = RowCells(y);
        int16_t Last = Screen.Last[y - 1];
        for (int16_t x = Screen.First[y - 1]; x >= 1 && x <= Last; x++) {
            if (UseFastPaths) // most of a box is blank: passed without placing
                x = SkipBlanks(Cells, x, Last);
            int16_t Col, Row;
            if (!PlaceCell(Place, x, y, &Col, &Row))
                continue;
            MoveTo(&Cursor, Col, Row);
            const CellType *Cell = CellOf(x, y);
            if (UseFastPaths && !Out.LineDrawing && IsAsciiCell(Cell)) {
                int16_t RunEnd = PutAsciiRun(x, y, &Cursor, Place, BlankCrossing);
                if (RunEnd >= x) {
                    x = RunEnd;
                    continue;
                }
            }
            if (UseFastPaths && Cell->Width == 1 && Cell->Marks == 0 && IsSteadyWidth(Cell->Char)) {
                x = PutRepeatRun(x, y, &Cursor, Place);
                continue;
            }
            PutCell(x, y);
            PassCell(&Cursor, Cell, Place->Cols);
        }
    }
    PutBells();
    if (Out.Length > 0 || Screen.CursorMoved)
        MoveTo(&Cursor, PlacedCursorCol(Place, Screen.CurX), PlacedCursorRow(Place, Screen.CurY));
    PutCursorType();
    SetLineDrawing(false);
}

// The lines-alone form: every row from the first down to the cursor's (or
// the last that holds anything, if lower), as lines the terminal wraps and
// scrolls itself.
void DrawLinesAlone(const PlacementType *Place)
{
    int16_t Last = LinesAloneLastRow();
    bool Fill = LinesAloneFill(Place->Rows);
    PutString("\x1b[H\x1b[2J");
    for (int16_t y = 1; y <= Last; y++) {
        PutRowText(y);
        if (y < Last || !Fill)
            PutString("\r\n");
    }
    PutBells();
    PutCursorType();
    SetLineDrawing(false);
}

// The device drawn on, from the question about its size to the flush.
DeviceType Device;

// The picture as the bytes Device takes, in Out.
void RenderPicture(const ConsoleSizeType *Size)
{
    StartOut(LoadEncoding(), Device.Plain ? nullptr : SetLineDrawing);
    PlacementType Place = PlaceScreen(Size->Cols, Size->Rows);
    if (Device.Plain)
        DrawPlain("\n");
    else if (Screen.LinesAlone)
        DrawLinesAlone(&Place);
    else
        DrawPlaced(&Place);
}

int WriteToDevice(const char *Bytes, size_t Length)
{
    return WriteDevice(&Device, Bytes, Length);
}

} // namespace

void OpenConsole(ConsoleSizeType *Size)
{
    OpenDevice(&Device);
    Size->Cols = Device.Cols;
    Size->Rows = Device.Rows;
}

int SendPicture(const ConsoleSizeType *Size)
{
    RenderPicture(Size);
    return SendOut(WriteToDevice);
}

void CloseConsole(void)
{
    CloseDevice(&Device);
}
