// Sends the picture of the screen to the console.
//
// On a terminal these sequences are sent, and no others:
//   ESC [ H ESC [ 2 J     clear the screen, cursor to the top left
//   ESC [ S               scroll up one row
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
// another size (place.h); one too small for what it holds gets it as lines
// of text (conflow).
#include "conio.h"

#include "chars.h"
#include "ttydev.h"
#include "encode.h"
#include "place.h"
#include "screen.h"
#include "vtmove.h"

#include <cerrno>
#include <cstring>

namespace {

struct OutType {
    // Every cell full of marks, each sent as the longest multibyte form, with
    // a move before it and a switch of character set, plus the sequences
    // around them.
    char Bytes[ScreenRows * ScreenCols * ((1 + MarksPerCell) * EncodedMax + MoveMax + 3) + 4096];
    size_t Length;
    bool Overflow;
    bool Plain;           // no escape sequences
    bool LineDrawing;     // the terminal's line-drawing set is on
    EncodingType Encoding;
    mbstate_t State;
};

OutType Out;

void PutBytes(const char *Bytes, size_t Length)
{
    if (Out.Length + Length > sizeof Out.Bytes) {
        Out.Overflow = true;
        return;
    }
    memcpy(Out.Bytes + Out.Length, Bytes, Length);
    Out.Length += Length;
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

// Char as the terminal's charset has it. What it cannot show becomes a
// line-drawing letter (box-drawing characters where escapes may be sent;
// under plain ASCII, only a frame's), or a stand-in in each of its Cells
// (none for a mark, which takes no cell).
void PutChar(uint32_t Char, bool Frame, int16_t Cells)
{
    char Bytes[EncodedMax];
    int16_t Length = EncodeChar(Char, Out.Encoding, &Out.State, Bytes);
    char Letter = 0;
    if (Length == 0 && !Out.Plain && (Frame || Out.Encoding == EncodingConverted))
        Letter = LineDrawingChar(Char);
    // A blank means the same in both sets.
    if (Letter != 0 || !(Length == 1 && Bytes[0] == ' '))
        SetLineDrawing(Letter != 0);
    if (Letter != 0) {
        PutBytes(&Letter, 1);
    } else if (Length > 0) {
        PutBytes(Bytes, static_cast<size_t>(Length));
    } else {
        char Stand = Frame || Out.Encoding == EncodingConverted ? StandIn(Char) : '?';
        for (int16_t i = 0; i < Cells; i++)
            PutBytes(&Stand, 1);
    }
}

void PutCell(int16_t x, int16_t y)
{
    const CellType *Cell = &Screen.Cells[y - 1][x - 1];
    PutChar(Cell->Char, Cell->Frame, static_cast<int16_t>(Cell->Width));
    for (int16_t i = 0; i < Cell->Marks; i++)
        PutChar(Screen.MarkChars[y - 1][x - 1][i], false, 0);
}

// Where the terminal's cursor is known to stand while drawing.
struct TermCursorType {
    int16_t Col, Row; // PlaceUnknown when not known
};

void MoveTo(TermCursorType *Cursor, int16_t Col, int16_t Row)
{
    MoveType Move = {Cursor->Col, Cursor->Row, Col, Row, Screen.Cleared};
    char Bytes[MoveMax];
    int16_t Length = CursorMove(&Move, Bytes);
    PutBytes(Bytes, static_cast<size_t>(Length));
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
    if (Cell->Width != 1 || Cell->Marks != 0 || !IsSteadyWidth(Cell->Char) || Cursor->Col > Cols)
        Cursor->Col = PlaceUnknown;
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
    } else {
        for (int16_t i = 0; i < Screen.Scrolls; i++)
            PutString("\x1b[S");
    }
    for (int16_t y = 1; y <= ScreenRows; y++) {
        int16_t Row = static_cast<int16_t>(y + Place->RowOffset);
        for (int16_t x = 1; x <= ScreenCols; x++) {
            const CellType *Cell = &Screen.Cells[y - 1][x - 1];
            int16_t Col = static_cast<int16_t>(x + Place->ColOffset);
            // What lies off the terminal is not sent: a move there would
            // land on its edge, over what is drawn there.
            if (!IsToSend(Cell) || Row < 1 || Row > Place->Rows || Col < 1 || Col + Cell->Width - 1 > Place->Cols)
                continue;
            MoveTo(&Cursor, Col, Row);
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

// Row y as text: blanks between what it holds, none after.
void PutRowText(int16_t y)
{
    size_t LineEnd = Out.Length;
    for (int16_t x = 1; x <= ScreenCols; x++) {
        const CellType *Cell = &Screen.Cells[y - 1][x - 1];
        if (Cell->Width == 0)
            continue;
        if (!IsToSend(Cell) || IsBlank(Cell)) {
            PutString(" ");
            continue;
        }
        PutCell(x, y);
        LineEnd = Out.Length;
    }
    Out.Length = LineEnd;
}

// The rows from the first to the last that hold anything, as plain lines.
void DrawPlain(void)
{
    ExtentType Extent = PictureExtent();
    for (int16_t y = Extent.Top; Extent.Left != 0 && y <= Extent.Bottom; y++) {
        PutRowText(y);
        PutString("\n");
    }
}

// Every row from the first down to the cursor's (or the last that holds
// anything, if lower), as lines the terminal wraps and scrolls itself.
void DrawFlow(void)
{
    ExtentType Extent = PictureExtent();
    int16_t Last = static_cast<int16_t>(Screen.CurY - 1);
    if (Extent.Left != 0 && Extent.Bottom > Last)
        Last = Extent.Bottom;
    PutString("\x1b[H\x1b[2J");
    for (int16_t y = 1; y <= Last; y++) {
        PutRowText(y);
        PutString("\r\n");
    }
    PutBells();
    PutCursorType();
    SetLineDrawing(false);
}

void MarkSent(void)
{
    for (int16_t y = 0; y < ScreenRows; y++)
        for (int16_t x = 0; x < ScreenCols; x++)
            Screen.Cells[y][x].Dirty = false;
    Screen.Cleared = false;
    Screen.Scrolls = 0;
    Screen.Bells = 0;
    Screen.CursorTypeSet = false;
    Screen.CursorMoved = false;
    Screen.Changed = false;
    Screen.Flow = false;
}

// The picture as the bytes Device takes, in Out.
void Render(const DeviceType *Device)
{
    Out.Length = 0;
    Out.Overflow = false;
    Out.Plain = Device->Plain;
    Out.LineDrawing = false;
    Out.Encoding = LoadEncoding();
    memset(&Out.State, 0, sizeof Out.State);
    PlacementType Place = PlaceScreen(Device->Cols, Device->Rows);
    if (Device->Plain)
        DrawPlain();
    else if (Screen.Flow)
        DrawFlow();
    else
        DrawPlaced(&Place);
}

// Open from a question about the console's size to the flush that follows,
// so that both see the same device and size.
DeviceType Device;
bool DeviceOpen;

void UseDevice(void)
{
    if (!DeviceOpen)
        OpenDevice(&Device);
    DeviceOpen = true;
}

} // namespace

bool confits(void)
{
    UseDevice();
    PlacementType Place = PlaceScreen(Device.Cols, Device.Rows);
    ExtentType Extent = PictureExtent();
    return FitsPlaced(&Place, &Extent);
}

int conflush(void)
{
    if (!Screen.Started || !Screen.Changed)
        return 0;
    UseDevice();
    Render(&Device);
    MarkSent();
    int Result = 0;
    if (Out.Overflow) {
        errno = EOVERFLOW;
        Result = -1;
    } else if (Out.Length > 0) {
        Result = WriteDevice(&Device, Out.Bytes, Out.Length);
    }
    CloseDevice(&Device);
    DeviceOpen = false;
    return Result;
}
