// Sends the picture of the screen to the Windows console.
//
// The console is the one the program runs in (CONOUT$), so redirecting
// standard output hides nothing. Its cells are written with the classic
// console API in wide characters, whatever the console's code page: the
// window's cells in one WriteConsoleOutputW call, so that the box never
// shows half drawn, then the cursor. Without a console (a service, a parent
// with pipes only) the rows that hold anything go to standard output as
// plain UTF-8 lines.
//
// The size is the visible window, not the buffer behind it; the picture is
// placed in it as on a terminal (place.h), and a window too small for what
// it holds gets it as lines of text from its top left (conflow).
#include "conio.h"

#include "chars.h"
#include "encode.h"
#include "place.h"
#include "screen.h"
#include "textout.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

namespace {

// The largest window drawn whole; a larger one gets its top left part.
enum : int16_t { MaxCols = 512, MaxRows = 256 };

struct WindowType {
    HANDLE Out;          // CONOUT$, or INVALID_HANDLE_VALUE without a console
    SMALL_RECT Rect;     // the visible window, in buffer coordinates
    int16_t Cols, Rows;
    WORD Attributes;     // the colours cells get: those in use now
};

CHAR_INFO Cells[MaxRows * MaxCols];

bool OpenWindow(WindowType *Window)
{
    Window->Out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    DWORD Mode;
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (Window->Out == INVALID_HANDLE_VALUE || !GetConsoleMode(Window->Out, &Mode) ||
        !GetConsoleScreenBufferInfo(Window->Out, &Info)) {
        if (Window->Out != INVALID_HANDLE_VALUE)
            CloseHandle(Window->Out);
        Window->Out = INVALID_HANDLE_VALUE;
        return false;
    }
    Window->Rect = Info.srWindow;
    int Cols = Info.srWindow.Right - Info.srWindow.Left + 1;
    int Rows = Info.srWindow.Bottom - Info.srWindow.Top + 1;
    Window->Cols = static_cast<int16_t>(Cols < MaxCols ? Cols : MaxCols);
    Window->Rows = static_cast<int16_t>(Rows < MaxRows ? Rows : MaxRows);
    Window->Rect.Right = static_cast<SHORT>(Window->Rect.Left + Window->Cols - 1);
    Window->Rect.Bottom = static_cast<SHORT>(Window->Rect.Top + Window->Rows - 1);
    Window->Attributes = Info.wAttributes;
    return true;
}

CHAR_INFO *CellAt(const WindowType *Window, int16_t Col, int16_t Row)
{
    return &Cells[(Row - 1) * Window->Cols + (Col - 1)];
}

// One UTF-16 unit per cell: a character beyond it shows as U+FFFD, and marks
// are left out, as a cell of the console holds one unit.
WCHAR UnitOf(uint32_t Char)
{
    return static_cast<WCHAR>(Char > 0xFFFF ? 0xFFFD : Char);
}

void PutWindowCell(const WindowType *Window, int16_t Col, int16_t Row, const CellType *Cell)
{
    CHAR_INFO *Info = CellAt(Window, Col, Row);
    Info->Char.UnicodeChar = UnitOf(Cell->Char);
    Info->Attributes = Window->Attributes;
    if (Cell->Width == 2 && Col < Window->Cols) {
        Info->Attributes |= COMMON_LVB_LEADING_BYTE;
        CHAR_INFO *Right = CellAt(Window, static_cast<int16_t>(Col + 1), Row);
        Right->Char.UnicodeChar = Info->Char.UnicodeChar;
        Right->Attributes = Window->Attributes | COMMON_LVB_TRAILING_BYTE;
    }
}

void BlankWindow(const WindowType *Window)
{
    for (int i = 0; i < Window->Cols * Window->Rows; i++) {
        Cells[i].Char.UnicodeChar = L' ';
        Cells[i].Attributes = Window->Attributes;
    }
}

// The picture moved to the middle of the window. Returns the cursor's cell.
COORD PlaceInWindow(const WindowType *Window, const PlacementType *Place)
{
    for (int16_t y = 1; y <= ScreenRows; y++)
        for (int16_t x = 1; x <= ScreenCols; x++) {
            int16_t Col, Row;
            if (PlaceCell(Place, x, y, &Col, &Row))
                PutWindowCell(Window, Col, Row, &Screen.Cells[y - 1][x - 1]);
        }
    return COORD{static_cast<SHORT>(PlacedCursorCol(Place, Screen.CurX)),
                 static_cast<SHORT>(PlacedCursorRow(Place, Screen.CurY))};
}

// Moves the window's rows up one, as text written below the last does.
void ScrollWindow(const WindowType *Window)
{
    memmove(Cells, Cells + Window->Cols, sizeof Cells[0] * static_cast<size_t>(Window->Cols * (Window->Rows - 1)));
    for (int16_t x = 1; x <= Window->Cols; x++) {
        CHAR_INFO *Info = CellAt(Window, x, Window->Rows);
        Info->Char.UnicodeChar = L' ';
        Info->Attributes = Window->Attributes;
    }
}

// The picture's rows as lines from the top left, wrapped at the window's
// width and scrolled past its height, as a terminal shows them. Returns
// the cell below the last line.
COORD FlowInWindow(const WindowType *Window)
{
    int16_t Last = FlowLastRow();
    int16_t Row = 1;
    for (int16_t y = 1; y <= Last; y++) {
        int16_t End = 0;
        for (int16_t x = 1; x <= ScreenCols; x++)
            if (IsToSend(&Screen.Cells[y - 1][x - 1]) && !IsBlank(&Screen.Cells[y - 1][x - 1]))
                End = x;
        int16_t Col = 1;
        for (int16_t x = 1; x <= End; x++) {
            const CellType *Cell = &Screen.Cells[y - 1][x - 1];
            if (Cell->Width <= 0)
                continue;
            if (Col + Cell->Width - 1 > Window->Cols) {
                Col = 1;
                if (Row == Window->Rows)
                    ScrollWindow(Window);
                else
                    Row++;
            }
            if (IsToSend(Cell))
                PutWindowCell(Window, Col, Row, Cell);
            Col = static_cast<int16_t>(Col + Cell->Width);
        }
        if (Row == Window->Rows)
            ScrollWindow(Window);
        else
            Row++;
    }
    return COORD{1, static_cast<SHORT>(Row)};
}

// A picture drawn over what the window shows: the cells changed go over
// what is read back from it.
COORD OverWindow(const WindowType *Window, const PlacementType *Place)
{
    COORD Size = {Window->Cols, Window->Rows};
    SMALL_RECT Rect = Window->Rect;
    if (!ReadConsoleOutputW(Window->Out, Cells, Size, COORD{0, 0}, &Rect))
        BlankWindow(Window);
    return PlaceInWindow(Window, Place);
}

bool AnyDirty(void)
{
    for (int16_t y = 0; y < ScreenRows; y++)
        for (int16_t x = 0; x < ScreenCols; x++)
            if (Screen.Cells[y][x].Dirty && Screen.Cells[y][x].Width > 0)
                return true;
    return false;
}

int DrawWindow(const WindowType *Window)
{
    PlacementType Place = PlaceScreen(Window->Cols, Window->Rows);
    COORD Cursor;
    bool Write = true;
    if (Screen.Cleared) {
        BlankWindow(Window);
        Cursor = Screen.Flow ? FlowInWindow(Window) : PlaceInWindow(Window, &Place);
    } else if (AnyDirty()) {
        Cursor = OverWindow(Window, &Place);
    } else {
        Write = false;
        Cursor = COORD{static_cast<SHORT>(PlacedCursorCol(&Place, Screen.CurX)),
                       static_cast<SHORT>(PlacedCursorRow(&Place, Screen.CurY))};
    }
    if (Write) {
        SMALL_RECT Rect = Window->Rect;
        if (!WriteConsoleOutputW(Window->Out, Cells, COORD{Window->Cols, Window->Rows}, COORD{0, 0}, &Rect)) {
            errno = EIO;
            return -1;
        }
    }
    for (int16_t i = 0; i < Screen.Bells; i++) {
        DWORD Written;
        WriteConsoleW(Window->Out, L"\a", 1, &Written, nullptr);
    }
    if (Write || Screen.CursorMoved)
        SetConsoleCursorPosition(Window->Out, COORD{static_cast<SHORT>(Window->Rect.Left + Cursor.X - 1),
                                                     static_cast<SHORT>(Window->Rect.Top + Cursor.Y - 1)});
    if (Screen.CursorTypeSet) {
        CONSOLE_CURSOR_INFO Info;
        if (!GetConsoleCursorInfo(Window->Out, &Info))
            Info.dwSize = 25;
        Info.bVisible = Screen.CursorType != _NOCURSOR;
        SetConsoleCursorInfo(Window->Out, &Info);
    }
    return 0;
}

int DrawToStandardOutput(void)
{
    StartOut(EncodingUtf8, true);
    DrawPlain("\r\n");
    if (Out.Overflow) {
        errno = EOVERFLOW;
        return -1;
    }
    if (Out.Length == 0)
        return 0;
    DWORD Written = 0;
    HANDLE Stdout = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!WriteFile(Stdout, Out.Bytes, static_cast<DWORD>(Out.Length), &Written, nullptr) || Written != Out.Length) {
        errno = EIO;
        return -1;
    }
    return 0;
}

} // namespace

bool confits(void)
{
    WindowType Window;
    if (!OpenWindow(&Window))
        return true;
    CloseHandle(Window.Out);
    return PictureFits(Window.Cols, Window.Rows);
}

int conflush(void)
{
    if (!Screen.Started || !Screen.Changed)
        return 0;
    WindowType Window;
    int Result;
    if (OpenWindow(&Window)) {
        Result = DrawWindow(&Window);
        CloseHandle(Window.Out);
    } else {
        Result = DrawToStandardOutput();
    }
    MarkPictureSent();
    return Result;
}
