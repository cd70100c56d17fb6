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
#include "textout.h"
#include "vtmove.h"

#include <cerrno>
#include <cstring>

namespace {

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
        for (int16_t x = 1; x <= ScreenCols; x++) {
            int16_t Col, Row;
            if (!PlaceCell(Place, x, y, &Col, &Row))
                continue;
            MoveTo(&Cursor, Col, Row);
            PutCell(x, y);
            PassCell(&Cursor, &Screen.Cells[y - 1][x - 1], Place->Cols);
        }
    }
    PutBells();
    if (Out.Length > 0 || Screen.CursorMoved)
        MoveTo(&Cursor, PlacedCursorCol(Place, Screen.CurX), PlacedCursorRow(Place, Screen.CurY));
    PutCursorType();
    SetLineDrawing(false);
}

// Every row from the first down to the cursor's (or the last that holds
// anything, if lower), as lines the terminal wraps and scrolls itself.
void DrawFlow(void)
{
    int16_t Last = FlowLastRow();
    PutString("\x1b[H\x1b[2J");
    for (int16_t y = 1; y <= Last; y++) {
        PutRowText(y);
        PutString("\r\n");
    }
    PutBells();
    PutCursorType();
    SetLineDrawing(false);
}

// The picture as the bytes Device takes, in Out.
void Render(const DeviceType *Device)
{
    StartOut(LoadEncoding(), Device->Plain);
    PlacementType Place = PlaceScreen(Device->Cols, Device->Rows);
    if (Device->Plain)
        DrawPlain("\n");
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
    return PictureFits(Device.Cols, Device.Rows);
}

int conflush(void)
{
    if (!Screen.Started || !Screen.Changed)
        return 0;
    UseDevice();
    Render(&Device);
    MarkPictureSent();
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
