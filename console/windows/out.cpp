// Sends the picture of the screen to the Windows console.
//
// The console is the one the program runs in (CONOUT$), so redirecting
// standard output hides nothing. Its cells are written with the classic
// console API in wide characters, whatever the console's code page: the
// window's cells in one WriteConsoleOutputW call, so that the box never
// shows half drawn, then the cursor. Without a console (a service, a parent
// with pipes only) the rows that hold anything go to standard output as
// plain lines in the console's code page (the system's OEM one).
//
// The size is the visible window, not the buffer behind it; the picture is
// placed in it as on a terminal (place.h), and a window too small for what
// it holds gets it in the lines-alone form from its top left
// (ShowLinesAlone).
#include "platform.h"

#include "chars.h"
#include "conout.h"
#include "encode.h"
#include "place.h"
#include "render.h"
#include "screen.h"

#include <errno.h>
#include <string.h>
#include <windows.h>

namespace {

// The most cells drawn in one call; a larger window is blanked around them,
// and they are its middle (its top left for the lines alone).
enum : int16_t { MaxCols = 512, MaxRows = 256 };

struct WindowType {
    HANDLE Console;     // CONOUT$, or INVALID_HANDLE_VALUE without a console
    SMALL_RECT Whole;   // the visible window, in buffer coordinates
    SMALL_RECT Rect;    // the part of it drawn in one call
    int16_t Cols, Rows; // the part's size
    WORD Attributes;    // the colours cells get: those in use now
};

// The window as it is to show, cell by cell.
CHAR_INFO WindowCells[MaxRows * MaxCols];

bool OpenWindow(WindowType *Window)
{
    Window->Console = OpenConsoleOutput();
    DWORD Mode;
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (Window->Console == INVALID_HANDLE_VALUE || !GetConsoleMode(Window->Console, &Mode) ||
        !GetConsoleScreenBufferInfo(Window->Console, &Info)) {
        if (Window->Console != INVALID_HANDLE_VALUE)
            CloseHandle(Window->Console);
        Window->Console = INVALID_HANDLE_VALUE;
        return false;
    }
    // A window scrolled back into the history is brought to the cursor
    // first, as any output to the console brings it: the box goes where
    // the next line of output will be.
    SHORT Height = static_cast<SHORT>(Info.srWindow.Bottom - Info.srWindow.Top);
    if (Info.dwCursorPosition.Y < Info.srWindow.Top || Info.dwCursorPosition.Y > Info.srWindow.Bottom) {
        SMALL_RECT Moved = Info.srWindow;
        Moved.Top = static_cast<SHORT>(Info.dwCursorPosition.Y > Height ? Info.dwCursorPosition.Y - Height : 0);
        Moved.Bottom = static_cast<SHORT>(Moved.Top + Height);
        if (SetConsoleWindowInfo(Window->Console, TRUE, &Moved))
            (void)GetConsoleScreenBufferInfo(Window->Console, &Info);
    }
    Window->Whole = Info.srWindow;
    int Cols = Info.srWindow.Right - Info.srWindow.Left + 1;
    int Rows = Info.srWindow.Bottom - Info.srWindow.Top + 1;
    Window->Cols = static_cast<int16_t>(Cols < MaxCols ? Cols : MaxCols);
    Window->Rows = static_cast<int16_t>(Rows < MaxRows ? Rows : MaxRows);
    Window->Attributes = Info.wAttributes;
    return true;
}

// The part drawn in one call: the window's middle, or its top left for the
// lines alone. The drawing lands where the whole window's placement puts
// it: the part's own placement within it and the part's place add up to
// that, rounded once (halving twice would put it a row too high in a
// window of 257 rows).
void ChoosePart(WindowType *Window, bool TopLeft)
{
    PlacementType Whole = PlaceScreen(static_cast<int16_t>(Window->Whole.Right - Window->Whole.Left + 1),
                                      static_cast<int16_t>(Window->Whole.Bottom - Window->Whole.Top + 1));
    PlacementType Part = PlaceScreen(Window->Cols, Window->Rows);
    Window->Rect.Left = static_cast<SHORT>(Window->Whole.Left + (TopLeft ? 0 : Whole.ColOffset - Part.ColOffset));
    Window->Rect.Top = static_cast<SHORT>(Window->Whole.Top + (TopLeft ? 0 : Whole.RowOffset - Part.RowOffset));
    Window->Rect.Right = static_cast<SHORT>(Window->Rect.Left + Window->Cols - 1);
    Window->Rect.Bottom = static_cast<SHORT>(Window->Rect.Top + Window->Rows - 1);
}

// Blanks the window around its part, which is drawn next.
void BlankAround(const WindowType *Window)
{
    if (Window->Rect.Left == Window->Whole.Left && Window->Rect.Top == Window->Whole.Top &&
        Window->Rect.Right == Window->Whole.Right && Window->Rect.Bottom == Window->Whole.Bottom)
        return;
    DWORD Width = static_cast<DWORD>(Window->Whole.Right) - static_cast<DWORD>(Window->Whole.Left) + 1;
    for (SHORT Row = Window->Whole.Top; Row <= Window->Whole.Bottom; Row++) {
        DWORD Done;
        COORD Start = {Window->Whole.Left, Row};
        FillConsoleOutputCharacterW(Window->Console, L' ', Width, Start, &Done);
        FillConsoleOutputAttribute(Window->Console, Window->Attributes, Width, Start, &Done);
    }
}

CHAR_INFO *CellAt(const WindowType *Window, int16_t Col, int16_t Row)
{
    return &WindowCells[(Row - 1) * Window->Cols + (Col - 1)];
}

// One UTF-16 unit per cell. A character beyond it shows as U+FFFD; a base
// and its marks as the one precomposed character they make (é for e and
// U+0301), or the base alone where there is none, as a cell holds one unit.
WCHAR UnitOf(int16_t x, int16_t y)
{
    const CellType *Cell = CellOf(x, y);
    if (Cell->Char > 0xFFFF)
        return 0xFFFD;
    if (Cell->Marks == 0)
        return static_cast<WCHAR>(Cell->Char);
    WCHAR Decomposed[1 + MarksPerCell];
    int Length = 0;
    Decomposed[Length++] = static_cast<WCHAR>(Cell->Char);
    for (int i = 0; i < Cell->Marks; i++)
        if (ScreenMarks[y - 1][x - 1][i] <= 0xFFFF)
            Decomposed[Length++] = static_cast<WCHAR>(ScreenMarks[y - 1][x - 1][i]);
    WCHAR Composed[1 + MarksPerCell];
    if (FoldStringW(MAP_PRECOMPOSED, Decomposed, Length, Composed, 1 + MarksPerCell) == 1)
        return Composed[0];
    return static_cast<WCHAR>(Cell->Char);
}

// Cell (x, y) of the picture, at Col and Row of the window's part. A wide
// character takes a cell pair; one the console cannot hold (beyond U+FFFF)
// is U+FFFD and a blank, so that the classic console and ConPTY alike keep
// the frame in its place.
void PutWindowCell(const WindowType *Window, int16_t Col, int16_t Row, int16_t x, int16_t y)
{
    const CellType *Cell = CellOf(x, y);
    CHAR_INFO *Info = CellAt(Window, Col, Row);
    Info->Char.UnicodeChar = UnitOf(x, y);
    Info->Attributes = Window->Attributes;
    if (Cell->Width == 2 && Col < Window->Cols) {
        CHAR_INFO *Right = CellAt(Window, static_cast<int16_t>(Col + 1), Row);
        Right->Attributes = Window->Attributes;
        if (Cell->Char > 0xFFFF) {
            Right->Char.UnicodeChar = L' ';
            return;
        }
        Info->Attributes |= COMMON_LVB_LEADING_BYTE;
        Right->Char.UnicodeChar = Info->Char.UnicodeChar;
        Right->Attributes |= COMMON_LVB_TRAILING_BYTE;
    }
}

void BlankWindow(const WindowType *Window)
{
    for (int i = 0; i < Window->Cols * Window->Rows; i++) {
        WindowCells[i].Char.UnicodeChar = L' ';
        WindowCells[i].Attributes = Window->Attributes;
    }
}

// The picture moved to the middle of the window. Returns the cursor's cell.
COORD PlaceInWindow(const WindowType *Window, const PlacementType *Place)
{
    const ExtentType W = Screen.Written;
    for (int16_t y = W.Top; W.Left != 0 && y <= W.Bottom; y++)
        for (int16_t x = W.Left; x <= W.Right; x++) {
            int16_t Col, Row;
            if (PlaceCell(Place, CellOf(x, y), x, y, &Col, &Row))
                PutWindowCell(Window, Col, Row, x, y);
        }
    return COORD{static_cast<SHORT>(PlacedCursorCol(Place, Screen.CurX)),
                 static_cast<SHORT>(PlacedCursorRow(Place, Screen.CurY))};
}

// Moves the window's rows up one, as text written below the last does.
void ScrollWindow(const WindowType *Window)
{
    memmove(WindowCells, WindowCells + Window->Cols,
            sizeof WindowCells[0] * static_cast<size_t>(Window->Cols * (Window->Rows - 1)));
    for (int16_t x = 1; x <= Window->Cols; x++) {
        CHAR_INFO *Info = CellAt(Window, x, Window->Rows);
        Info->Char.UnicodeChar = L' ';
        Info->Attributes = Window->Attributes;
    }
}

// The row a line goes on after one on Row: the next, or the last again with
// the window scrolled up.
int16_t NextLine(const WindowType *Window, int16_t Row)
{
    if (Row < Window->Rows)
        return static_cast<int16_t>(Row + 1);
    ScrollWindow(Window);
    return Row;
}

// The lines-alone form: the picture's rows as lines from the top left,
// wrapped at the window's width and scrolled past its height, as a terminal
// shows them. Returns the cell below the last line, at the start of a free
// row, where a question after the message starts a line of its own.
COORD LinesAloneInWindow(const WindowType *Window)
{
    int16_t Last = LinesAloneLastRow();
    int16_t Row = 1;
    for (int16_t y = 1; y <= Last; y++) {
        int16_t End = RowTextEnd(y);
        int16_t Col = 1;
        for (int16_t x = 1; x <= End; x++) {
            const CellType *Cell = CellOf(x, y);
            if (Cell->Width <= 0)
                continue;
            if (Col + Cell->Width - 1 > Window->Cols) {
                Col = 1;
                Row = NextLine(Window, Row);
            }
            if (IsToSend(Cell))
                PutWindowCell(Window, Col, Row, x, y);
            Col = static_cast<int16_t>(Col + Cell->Width);
        }
        Row = NextLine(Window, Row);
    }
    return COORD{1, static_cast<SHORT>(Row)};
}

int DrawWindow(WindowType *Window)
{
    ChoosePart(Window, Screen.LinesAlone);
    PlacementType Place = PlaceScreen(Window->Cols, Window->Rows);
    COORD Cursor = COORD{static_cast<SHORT>(PlacedCursorCol(&Place, Screen.CurX)),
                         static_cast<SHORT>(PlacedCursorRow(&Place, Screen.CurY))};
    bool Write = Screen.Cleared;
    if (Write) {
        BlankAround(Window);
        BlankWindow(Window);
        Cursor = Screen.LinesAlone ? LinesAloneInWindow(Window) : PlaceInWindow(Window, &Place);
        SMALL_RECT Rect = Window->Rect;
        if (!WriteConsoleOutputW(Window->Console, WindowCells, COORD{Window->Cols, Window->Rows}, COORD{0, 0}, &Rect)) {
            errno = EIO;
            return -1;
        }
    }
    for (int16_t i = 0; i < Screen.Bells; i++) {
        DWORD Written;
        WriteConsoleW(Window->Console, L"\a", 1, &Written, nullptr);
    }
    // The cursor's column is the window's own: it marks where the next line
    // of output starts, at the left margin, whatever part was drawn.
    if (Write || Screen.CursorMoved)
        SetConsoleCursorPosition(Window->Console, COORD{static_cast<SHORT>(Window->Whole.Left + Cursor.X - 1),
                                                        static_cast<SHORT>(Window->Rect.Top + Cursor.Y - 1)});
    if (Screen.CursorTypeSet)
        SetCursorShown(Window->Console, Screen.CursorType != _NOCURSOR);
    return 0;
}

int WritePictureToStdout(const char *Bytes, size_t Length)
{
    DWORD Written = 0;
    HANDLE Stdout = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!WriteFile(Stdout, Bytes, static_cast<DWORD>(Length), &Written, nullptr) || Written != Length) {
        errno = EIO;
        return -1;
    }
    return 0;
}

// The window drawn on, from the question about its size to the flush.
WindowType Window;
bool HasWindow;

} // namespace

void OpenConsole(ConsoleSizeType *Size)
{
    if (!HasWindow)
        HasWindow = OpenWindow(&Window);
    Size->Cols = 0;
    Size->Rows = 0;
    if (HasWindow) {
        Size->Cols = Window.Cols;
        Size->Rows = Window.Rows;
    }
}

int SendPicture(void)
{
    if (HasWindow)
        return DrawWindow(&Window);
    // In the console's code page, as cmd's own `echo >` writes a file.
    RenderPicture(ConsoleEncoding(), true, 0, 0, "\r\n");
    return SendRendered(WritePictureToStdout);
}

void CloseConsole(void)
{
    if (HasWindow)
        CloseHandle(Window.Console);
    HasWindow = false;
}

bool ConsoleShowsChar(uint32_t Char)
{
    // A cell holds one UTF-16 unit.
    return Char <= 0xFFFF && !IsSurrogate(Char);
}
