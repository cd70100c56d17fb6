// The message path of panelmsg, end to end: bytes as a message file or as
// the keyword form's arguments, through line reading, text decoding and the
// box, to the bytes that reach the terminal.
//
// The first input byte picks the form: odd for a file holding the rest, even
// for arguments, the rest cut at NUL bytes. The program runs without a
// controlling terminal, its standard output a pseudo-terminal, so what it
// writes is what a terminal would get. That must hold only text and the
// program's own sequences, and the screen it makes must be empty or hold one
// well-formed box, centred.
#include "screen_check.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>
#include <vterm.h>

int PanelmsgMain(int argc, char *argv[]);

namespace {

int Master = -1;
char MessagePath[] = "/tmp/panelmsg-fuzz-XXXXXX";
int Opened = -1;
VTerm *Vt = nullptr;
bool CursorVisible = true;

int OnSetTermProp(VTermProp Prop, VTermValue *Value, void *)
{
    if (Prop == VTERM_PROP_CURSORVISIBLE)
        CursorVisible = Value->boolean != 0;
    return 1;
}

[[noreturn]] void Fail(const std::string &Why, const std::string &Bytes)
{
    fprintf(stderr, "%s\nterminal bytes (%zu):", Why.c_str(), Bytes.size());
    for (unsigned char B : Bytes)
        fprintf(stderr, " %02x", B);
    fprintf(stderr, "\n");
    abort();
}

uint32_t CellAt(VTermScreen *Screen, int Row, int Col)
{
    VTermScreenCell Cell;
    vterm_screen_get_cell(Screen, VTermPos{Row, Col}, &Cell);
    return Cell.chars[0];
}

bool IsBlank(uint32_t Char)
{
    return Char == 0 || Char == ' ';
}

// Bytes the terminal obeys that may move text over the frame.
bool HasMovingControls(const std::string &Text, bool FromFile)
{
    for (char C : Text)
        if (C == 8 || (!FromFile && (C == 10 || C == 13)))
            return true;
    return false;
}

void CheckScreen(const std::string &Bytes, int Status, bool Moving, int Lines)
{
    vterm_input_write(Vt, Bytes.data(), Bytes.size());
    VTermScreen *Screen = vterm_obtain_screen(Vt);
    int Top = -1, Bottom = -1;
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 80; c++)
            if (!IsBlank(CellAt(Screen, r, c))) {
                if (Top < 0)
                    Top = r;
                Bottom = r;
            }
    if (Status != 0) {
        if (Top >= 0)
            Fail("status 1 but the screen holds something", Bytes);
        return;
    }
    VTermPos Cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(Vt), &Cursor);
    if (Cursor.row != 23 || Cursor.col != 0 || CursorVisible)
        Fail("cursor not parked hidden at column 1, row 24", Bytes);
    if (Moving)
        return;
    if (Top < 0)
        Fail("status 0 but no box", Bytes);
    int Left = 0;
    while (IsBlank(CellAt(Screen, Top, Left)))
        Left++;
    int Right = 79;
    while (IsBlank(CellAt(Screen, Top, Right)))
        Right--;
    if (CellAt(Screen, Top, Left) != 0x2554 || CellAt(Screen, Top, Right) != 0x2557 ||
        CellAt(Screen, Bottom, Left) != 0x255A || CellAt(Screen, Bottom, Right) != 0x255D)
        Fail("corners out of place", Bytes);
    for (int c = Left + 1; c < Right; c++)
        if (CellAt(Screen, Top, c) != 0x2550 || CellAt(Screen, Bottom, c) != 0x2550)
            Fail("broken top or bottom edge", Bytes);
    for (int r = Top + 1; r < Bottom; r++) {
        if (CellAt(Screen, r, Left) != 0x2551 || CellAt(Screen, r, Right) != 0x2551)
            Fail("broken side edge", Bytes);
        for (int c = 0; c < 80; c++)
            if ((c < Left || c > Right) && !IsBlank(CellAt(Screen, r, c)))
                Fail("text outside the box", Bytes);
    }
    int Width = Right - Left + 1;
    int Height = Bottom - Top + 1;
    if (Width < 6 || Height < 4 || Left + Right + 2 != 80 + (Width % 2 == 0) ||
        Top + Bottom + 2 != 24 + (Height % 2 == 0))
        Fail("box not centred", Bytes);
    if (Lines >= 0 && Height != Lines + 4)
        Fail("box height does not match the lines", Bytes);
    for (int c = Left + 1; c < Right; c++)
        if (!IsBlank(CellAt(Screen, Top + 1, c)) || !IsBlank(CellAt(Screen, Bottom - 1, c)))
            Fail("no blank row inside the frame", Bytes);
}

std::string DrainTerminal()
{
    std::string Out;
    char Buf[65536];
    for (;;) {
        ssize_t Got = read(Master, Buf, sizeof Buf);
        if (Got <= 0)
            break;
        Out.append(Buf, static_cast<size_t>(Got));
    }
    return Out;
}

} // namespace

// panelmsg leaves its file for the end of the process to close; runs that
// share one process close it here.
int FuzzOpen(const char *Path, int Flags)
{
    Opened = open(Path, Flags);
    return Opened;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setsid();
    int Tty = open("/dev/tty", O_WRONLY | O_NOCTTY);
    if (Tty >= 0) {
        fprintf(stderr, "run this without a controlling terminal (setsid)\n");
        exit(2);
    }
    int Slave;
    struct winsize Size = {25, 80, 0, 0};
    if (openpty(&Master, &Slave, nullptr, nullptr, &Size) != 0) {
        perror("openpty");
        exit(2);
    }
    struct termios Raw;
    tcgetattr(Slave, &Raw);
    cfmakeraw(&Raw);
    tcsetattr(Slave, TCSANOW, &Raw);
    dup2(Slave, STDOUT_FILENO);
    close(Slave);
    fcntl(Master, F_SETFL, O_NONBLOCK);
    setenv("TERM", "xterm", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    close(mkstemp(MessagePath));
    Vt = vterm_new(25, 80);
    vterm_set_utf8(Vt, 1);
    static VTermScreenCallbacks Callbacks = {};
    Callbacks.settermprop = OnSetTermProp;
    vterm_screen_set_callbacks(vterm_obtain_screen(Vt), &Callbacks, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return 0;
    bool FromFile = (Data[0] & 1) != 0;
    std::string Text(reinterpret_cast<const char *>(Data + 1), Size - 1);
    std::vector<std::string> Args = {"panelmsg"};
    int Lines = -1; // known only for arguments
    if (FromFile) {
        FILE *Message = fopen(MessagePath, "wb");
        fwrite(Text.data(), 1, Text.size(), Message);
        fclose(Message);
        Args.push_back(MessagePath);
    } else {
        Args.push_back((Data[0] & 2) ? "CON" : "con");
        for (size_t At = 0; At <= Text.size() && Args.size() < 30;) {
            size_t End = Text.find('\0', At);
            if (End == std::string::npos)
                End = Text.size();
            Args.push_back(Text.substr(At, End - At));
            At = End + 1;
        }
        if (Text.empty())
            Args.pop_back();
        Lines = static_cast<int>(Args.size()) - 2;
    }
    std::vector<char *> Argv;
    for (std::string &Arg : Args)
        Argv.push_back(&Arg[0]);
    Argv.push_back(nullptr);

    CursorVisible = true;
    vterm_screen_reset(vterm_obtain_screen(Vt), 1);
    int Status = PanelmsgMain(static_cast<int>(Args.size()), Argv.data());
    if (Opened >= 0) {
        close(Opened);
        Opened = -1;
    }
    std::string Bytes = DrainTerminal();
    std::string Wrong = CheckTerminalBytes(Bytes);
    if (!Wrong.empty())
        Fail(Wrong, Bytes);
    if (Status != 0 && Status != 1)
        Fail("status " + std::to_string(Status), Bytes);
    if (Lines > 19 && (Status != 1 || !Bytes.empty()))
        Fail("more than 19 lines must draw nothing", Bytes);
    CheckScreen(Bytes, Status, HasMovingControls(Text, FromFile), Lines);
    return 0;
}
