// Sends the picture of the screen to the console.
//
// The console is the controlling terminal, or standard output when there is
// none. On a terminal these sequences are sent, and no others:
//   ESC [ H ESC [ 2 J     clear the screen, cursor to the top left
//   ESC [ row ; col H     cursor to a cell
//   ESC [ S               scroll up one row
//   ESC [ ? 25 l / h      hide / show the cursor
//   BEL                   bell
// When the console is a file or a pipe, or TERM is dumb, the rows that hold
// anything are sent as plain lines instead.
//
// Characters go out in the terminal's encoding: UTF-8 under a UTF-8 locale
// and under C/POSIX, otherwise converted for the locale's charset, with ASCII
// stand-ins where it has no glyph.
#include "chars.h"
#include "conio.h"
#include "screen.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

namespace {

struct OutType {
    // Every cell full of marks, each sent as the longest multibyte form,
    // plus the sequences around them.
    char Bytes[ScreenRows * ScreenCols * (1 + MarksPerCell) * 8 + 4096];
    size_t Length;
    bool Overflow;
    bool Utf8;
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

void PutUtf8(uint32_t Char)
{
    char Bytes[4];
    size_t Length;
    if (Char < 0x80) {
        Bytes[0] = static_cast<char>(Char);
        Length = 1;
    } else if (Char < 0x800) {
        Bytes[0] = static_cast<char>(0xC0 | (Char >> 6));
        Bytes[1] = static_cast<char>(0x80 | (Char & 0x3F));
        Length = 2;
    } else if (Char < 0x10000) {
        Bytes[0] = static_cast<char>(0xE0 | (Char >> 12));
        Bytes[1] = static_cast<char>(0x80 | ((Char >> 6) & 0x3F));
        Bytes[2] = static_cast<char>(0x80 | (Char & 0x3F));
        Length = 3;
    } else {
        Bytes[0] = static_cast<char>(0xF0 | (Char >> 18));
        Bytes[1] = static_cast<char>(0x80 | ((Char >> 12) & 0x3F));
        Bytes[2] = static_cast<char>(0x80 | ((Char >> 6) & 0x3F));
        Bytes[3] = static_cast<char>(0x80 | (Char & 0x3F));
        Length = 4;
    }
    PutBytes(Bytes, Length);
}

// What stands in for a character the locale's charset cannot show.
char StandIn(uint32_t Char)
{
    if (Char == 0x00A0)
        return ' ';
    if (Char < 0x2500 || Char > 0x257F)
        return '?';
    switch (Char) {
    case 0x2550:
        return '=';
    case 0x2500: case 0x2501: case 0x2504: case 0x2505: case 0x2508: case 0x2509:
    case 0x254C: case 0x254D: case 0x2574: case 0x2576: case 0x2578: case 0x257A:
    case 0x257C: case 0x257E:
        return '-';
    case 0x2502: case 0x2503: case 0x2506: case 0x2507: case 0x250A: case 0x250B:
    case 0x254E: case 0x254F: case 0x2551: case 0x2575: case 0x2577: case 0x2579:
    case 0x257B: case 0x257D: case 0x257F:
        return '|';
    default:
        return '+';
    }
}

void PutChar(uint32_t Char)
{
    if (Out.Utf8) {
        PutUtf8(Char);
        return;
    }
    char Bytes[MB_LEN_MAX];
    size_t Length = wcrtomb(Bytes, static_cast<wchar_t>(Char), &Out.State);
    if (Length == static_cast<size_t>(-1)) {
        memset(&Out.State, 0, sizeof Out.State);
        Bytes[0] = StandIn(Char);
        Length = 1;
    }
    PutBytes(Bytes, Length);
}

void PutCell(int16_t x, int16_t y)
{
    const CellType *Cell = &Screen.Cells[y - 1][x - 1];
    PutChar(Cell->Char);
    for (int16_t i = 0; i < Cell->Marks; i++)
        PutChar(Screen.MarkChars[y - 1][x - 1][i]);
}

void PutNumber(int16_t Number)
{
    char Digits[2];
    size_t Length = 0;
    if (Number >= 10)
        Digits[Length++] = static_cast<char>('0' + Number / 10);
    Digits[Length++] = static_cast<char>('0' + Number % 10);
    PutBytes(Digits, Length);
}

// Formatted by hand: printf's number formatting alone would bring in more
// of the C library than the whole rest of the program.
void PutMove(int16_t x, int16_t y)
{
    PutString("\x1b[");
    PutNumber(y);
    PutString(";");
    PutNumber(x);
    PutString("H");
}

bool IsBlank(const CellType *Cell)
{
    return Cell->Width == 1 && Cell->Char == ' ' && Cell->Marks == 0;
}

// A cell is sent when it holds something the console does not show yet.
bool IsToSend(const CellType *Cell)
{
    if (Cell->Width <= 0)
        return false;
    return Screen.Cleared ? !IsBlank(Cell) : Cell->Dirty;
}

bool IsUtf8Locale(void)
{
    const char *Name = getenv("LC_ALL");
    if (Name == nullptr || *Name == 0)
        Name = getenv("LC_CTYPE");
    if (Name == nullptr || *Name == 0)
        Name = getenv("LANG");
    if (Name == nullptr || *Name == 0 || strcmp(Name, "C") == 0 || strcmp(Name, "POSIX") == 0)
        return true;
    const char *Dot = strchr(Name, '.');
    if (Dot != nullptr && (strncasecmp(Dot + 1, "utf-8", 5) == 0 || strncasecmp(Dot + 1, "utf8", 4) == 0))
        return true;
    // Only another charset needs the locale loaded, which costs time at
    // every start.
    if (setlocale(LC_CTYPE, "") == nullptr)
        return true;
    const char *Set = nl_langinfo(CODESET);
    return strcmp(Set, "UTF-8") == 0 || strcmp(Set, "ANSI_X3.4-1968") == 0;
}

void DrawTerminal(void)
{
    // Where the terminal's cursor stands while drawing; 0 when not known:
    // after a character whose width a terminal may see otherwise (wide ones,
    // marks, and all but the steadiest narrow ones), so that the next cell is
    // placed by a move and the frame stays whole on any terminal, and after
    // the last column, where the wrap is pending.
    int16_t TermX = 0;
    int16_t TermY = 0;
    if (Screen.Cleared) {
        PutString("\x1b[H\x1b[2J");
        TermX = 1;
        TermY = 1;
    } else {
        for (int16_t i = 0; i < Screen.Scrolls; i++)
            PutString("\x1b[S");
    }
    for (int16_t y = 1; y <= ScreenRows; y++) {
        for (int16_t x = 1; x <= ScreenCols; x++) {
            const CellType *Cell = &Screen.Cells[y - 1][x - 1];
            if (!IsToSend(Cell))
                continue;
            int16_t Gap = static_cast<int16_t>(x - TermX);
            // On a cleared screen the cells skipped were blank, and blanks
            // cost less than a move across a short gap.
            if (Screen.Cleared && TermY == y && TermX != 0 && Gap >= 0 && Gap < 8)
                PutBytes("        ", static_cast<size_t>(Gap));
            else if (TermY != y || TermX != x)
                PutMove(x, y);
            PutCell(x, y);
            TermY = y;
            TermX = static_cast<int16_t>(x + 1);
            if (Cell->Width != 1 || Cell->Marks != 0 || !IsSteadyWidth(Cell->Char) || TermX > ScreenCols)
                TermX = 0;
        }
    }
    for (int16_t i = 0; i < Screen.Bells; i++)
        PutString("\a");
    if (Out.Length > 0 || Screen.CursorMoved)
        if (TermX != Screen.CurX || TermY != Screen.CurY)
            PutMove(Screen.CurX, Screen.CurY);
    if (Screen.CursorTypeSet)
        PutString(Screen.CursorType == _NOCURSOR ? "\x1b[?25l" : "\x1b[?25h");
}

void DrawPlain(void)
{
    int16_t First = 0;
    int16_t Last = 0;
    for (int16_t y = 1; y <= ScreenRows; y++) {
        for (int16_t x = 1; x <= ScreenCols; x++) {
            const CellType *Cell = &Screen.Cells[y - 1][x - 1];
            if (IsToSend(Cell) && !IsBlank(Cell)) {
                if (First == 0)
                    First = y;
                Last = y;
            }
        }
    }
    for (int16_t y = First; First != 0 && y <= Last; y++) {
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
        PutString("\n");
    }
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
}

} // namespace

int conflush(void)
{
    if (!Screen.Started || !Screen.Changed)
        return 0;
    bool OwnFd = true;
    int Fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        Fd = STDOUT_FILENO;
        OwnFd = false;
    }
    const char *Term = getenv("TERM");
    bool Plain = !isatty(Fd) || (Term != nullptr && strcmp(Term, "dumb") == 0);

    Out.Length = 0;
    Out.Overflow = false;
    Out.Utf8 = IsUtf8Locale();
    memset(&Out.State, 0, sizeof Out.State);
    if (Plain)
        DrawPlain();
    else
        DrawTerminal();
    MarkSent();

    int Result = 0;
    if (Out.Overflow) {
        errno = EOVERFLOW;
        Result = -1;
    } else if (Out.Length > 0) {
        ssize_t Written;
        do
            Written = write(Fd, Out.Bytes, Out.Length);
        while (Written < 0 && errno == EINTR);
        if (Written < 0) {
            Result = -1;
        } else if (static_cast<size_t>(Written) != Out.Length) {
            errno = EIO;
            Result = -1;
        }
    }
    if (OwnFd) {
        int Saved = errno;
        close(Fd);
        errno = Saved;
    }
    return Result;
}
