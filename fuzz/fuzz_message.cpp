// The message path of panelmsg, end to end: bytes as a message file or as
// the keyword form's arguments, through line reading, text decoding and the
// box, to the bytes that reach the terminal.
//
// The first input byte picks the form: odd for a file holding the rest, even
// for arguments, the rest cut at NUL bytes; bits 1 to 3 pick the locale's
// class (UTF-8, ASCII, none, or a legacy charset: Latin-1, KOI8-R, EUC-JP,
// TCVN5712-1, whose bytes are read back through that charset) and bits 4 to
// 7 the terminal's size. The program runs without a
// controlling terminal, its standard output a pseudo-terminal, so what it
// writes is what a terminal would get. That must hold only text and the
// program's own sequences (nothing above 0x7F under C), and the screen it
// makes must be empty, hold one well-formed box centred on the terminal, or,
// on a terminal smaller than 80 by 24, the lines without a box.
#include "screen_check.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <algorithm>
#include <atomic>
#include <iconv.h>
#include <poll.h>
#include <thread>
#include <sys/ioctl.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>
#include <vterm.h>

int16_t ShowMessage(int argc, char *argv[]);

namespace {

int Master = -1;
char MessagePath[] = "/tmp/panelmsg-fuzz-XXXXXX";
VTerm *Vt = nullptr;
bool CursorVisible = true;

struct SizeType {
    int Cols, Rows;
};

// 80 by 25 first, so that inputs kept from before sizes were picked still
// mean what they meant.
const SizeType Sizes[16] = {{80, 25},  {80, 24}, {132, 43}, {60, 20},  {40, 12}, {80, 12}, {20, 5}, {2, 2},
                            {200, 60}, {79, 25}, {81, 26},  {100, 30}, {50, 15}, {30, 10}, {10, 3}, {255, 100}};

struct LocaleType {
    const char *Lang;
    bool Ascii;
    const char *Charset; // the terminal's, when not UTF-8
    bool DoubleFrame;    // the charset has the double frame's glyphs, narrow
};

// The first three as before the legacy ones were added, so that inputs
// kept from then still mean what they meant; the fourth, once POSIX (the
// same as C), transliterates where Latin-1 lacks a character.
const LocaleType Locales[8] = {{"C.UTF-8", false, nullptr, true},
                               {"C", true, nullptr, false},
                               {nullptr, false, nullptr, true},
                               {"de_DE.ISO-8859-1//TRANSLIT", false, "ISO-8859-1", false},
                               {"de_DE.ISO-8859-1", false, "ISO-8859-1", false},
                               {"ru_RU.KOI8-R", false, "KOI8-R", true},
                               {"ja_JP.EUC-JP", false, "EUC-JP", false},
                               {"vi_VN.TCVN5712-1", false, "TCVN5712-1", false}};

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

// The lines of the keyword form's arguments: each line feed ends one.
int CountLines(const std::vector<std::string> &Args)
{
    int Lines = 0;
    for (size_t i = 2; i < Args.size(); i++)
        Lines += 1 + static_cast<int>(std::count(Args[i].begin(), Args[i].end(), '\n'));
    return Lines;
}

// Bytes a terminal in 8-bit mode would obey, in what was sent in a legacy
// charset; then the bytes as UTF-8, as that terminal reads them.
std::string FromCharset(const std::string &Bytes, const char *Charset)
{
    bool Euc = std::string(Charset).compare(0, 3, "EUC") == 0;
    for (size_t i = 0; i < Bytes.size(); i++) {
        unsigned char B = static_cast<unsigned char>(Bytes[i]);
        // An EUC charset's single shifts lead a character of its own.
        unsigned char Next = i + 1 < Bytes.size() ? static_cast<unsigned char>(Bytes[i + 1]) : 0;
        if (Euc && (B == 0x8E || B == 0x8F) && Next >= 0xA1 && Next <= 0xFE)
            continue;
        if (B >= 0x80 && B <= 0x9F)
            Fail("C1 byte " + std::to_string(B) + " at " + std::to_string(i), Bytes);
    }
    iconv_t Converter = iconv_open("UTF-8", Charset);
    std::string Out;
    char *In = const_cast<char *>(Bytes.data());
    size_t InLeft = Bytes.size();
    while (InLeft > 0) {
        char Buf[4096];
        char *Next = Buf;
        size_t OutLeft = sizeof Buf;
        size_t Done = iconv(Converter, &In, &InLeft, &Next, &OutLeft);
        Out.append(Buf, static_cast<size_t>(Next - Buf));
        if (Done == static_cast<size_t>(-1) && errno != E2BIG)
            Fail("not " + std::string(Charset) + " at " + std::to_string(Bytes.size() - InLeft), Bytes);
    }
    // TCVN5712-1 holds a letter back for a mark that may follow.
    char Buf[64];
    char *Next = Buf;
    size_t OutLeft = sizeof Buf;
    iconv(Converter, nullptr, nullptr, &Next, &OutLeft);
    Out.append(Buf, static_cast<size_t>(Next - Buf));
    iconv_close(Converter);
    return Out;
}

// Any of the program's cursor moves: ESC [ digits ; digits H, G or C.
bool HasCursorMove(const std::string &Bytes)
{
    for (size_t At = 0; (At = Bytes.find("\x1b[", At)) != std::string::npos; At += 2) {
        size_t P = At + 2;
        while (P < Bytes.size() && ((Bytes[P] >= '0' && Bytes[P] <= '9') || Bytes[P] == ';'))
            P++;
        if (P > At + 2 && P < Bytes.size() && (Bytes[P] == 'H' || Bytes[P] == 'G' || Bytes[P] == 'C'))
            return true;
    }
    return false;
}

// The frame's glyphs: double lines, or the line-drawing set's single ones.
struct FrameType {
    uint32_t UprLft, UprRgt, LwrLft, LwrRgt, Horizl, Vertcl;
};

const FrameType Double = {0x2554, 0x2557, 0x255A, 0x255D, 0x2550, 0x2551};
const FrameType Single = {0x250C, 0x2510, 0x2514, 0x2518, 0x2500, 0x2502};

void CheckScreen(const std::string &Bytes, int Status, int Lines, SizeType Size, bool DoubleFrame)
{
    vterm_input_write(Vt, Bytes.data(), Bytes.size());
    VTermScreen *Screen = vterm_obtain_screen(Vt);
    const FrameType &F = DoubleFrame ? Double : Single;
    int ColOffset = (Size.Cols - 80) / 2;
    int RowOffset = (Size.Rows - 25) / 2;
    int Top = -1, Bottom = -1;
    for (int r = 0; r < Size.Rows; r++)
        for (int c = 0; c < Size.Cols; c++)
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
    if (CursorVisible)
        Fail("cursor not hidden", Bytes);
    // The lines without a box are sent as text the terminal wraps, with no
    // cursor move at all; only a terminal smaller than 80 by 24 is too small
    // for a box, and then each line ends with CR LF, the last too, so that
    // the cursor is at the start of a free row.
    if (!HasCursorMove(Bytes)) {
        if (Size.Cols >= 80 && Size.Rows >= 24)
            Fail("lines without a box on a terminal that holds any box", Bytes);
        if (Bytes.compare(0, 7, "\x1b[H\x1b[2J") != 0)
            Fail("lines without a cleared screen", Bytes);
        int Ends = 0;
        for (size_t At = 0; (At = Bytes.find("\r\n", At)) != std::string::npos; At += 2)
            Ends++;
        if (Lines >= 0 && Ends != Lines)
            Fail("not one line per argument", Bytes);
        if (Cursor.col != 0)
            Fail("cursor not at column 1 below the lines", Bytes);
        return;
    }
    if (Cursor.col != 0)
        Fail("cursor not at column 1", Bytes);
    if (Cursor.row != std::min(23 + RowOffset, Size.Rows - 1))
        Fail("cursor not parked on row 24 moved", Bytes);
    if (Top < 0)
        Fail("status 0 but no box", Bytes);
    int Left = 0;
    while (IsBlank(CellAt(Screen, Top, Left)))
        Left++;
    int Right = Size.Cols - 1;
    while (IsBlank(CellAt(Screen, Top, Right)))
        Right--;
    if (CellAt(Screen, Top, Left) != F.UprLft || CellAt(Screen, Top, Right) != F.UprRgt ||
        CellAt(Screen, Bottom, Left) != F.LwrLft || CellAt(Screen, Bottom, Right) != F.LwrRgt)
        Fail("corners out of place", Bytes);
    for (int c = Left + 1; c < Right; c++)
        if (CellAt(Screen, Top, c) != F.Horizl || CellAt(Screen, Bottom, c) != F.Horizl)
            Fail("broken top or bottom edge", Bytes);
    for (int r = Top + 1; r < Bottom; r++) {
        if (CellAt(Screen, r, Left) != F.Vertcl || CellAt(Screen, r, Right) != F.Vertcl)
            Fail("broken side edge", Bytes);
        for (int c = 0; c < Size.Cols; c++)
            if ((c < Left || c > Right) && !IsBlank(CellAt(Screen, r, c)))
                Fail("text outside the box", Bytes);
    }
    int Width = Right - Left + 1;
    int Height = Bottom - Top + 1;
    if (Width < 6 || Height < 4 || Left + Right + 2 != 80 + 2 * ColOffset + (Width % 2 == 0) ||
        Top + Bottom + 2 != 24 + 2 * RowOffset + (Height % 2 == 0))
        Fail("box not centred", Bytes);
    if (Bottom >= Size.Rows - 1)
        Fail("no row left below the box", Bytes);
    if (Lines >= 0 && Height != Lines + 4)
        Fail("box height does not match the lines", Bytes);
    for (int c = Left + 1; c < Right; c++)
        if (!IsBlank(CellAt(Screen, Top + 1, c)) || !IsBlank(CellAt(Screen, Bottom - 1, c)))
            Fail("no blank row inside the frame", Bytes);
}

// Reads what the terminal was sent until Done is set and nothing is left:
// run beside the program, so that a picture larger than the terminal's
// buffer never blocks its write.
void DrainTerminal(std::string *Out, const std::atomic<bool> *Done)
{
    char Buf[65536];
    for (;;) {
        struct pollfd In = {Master, POLLIN, 0};
        bool Last = Done->load();
        if (poll(&In, 1, Last ? 0 : 10) > 0) {
            ssize_t Got = read(Master, Buf, sizeof Buf);
            if (Got > 0) {
                Out->append(Buf, static_cast<size_t>(Got));
                continue;
            }
        }
        if (Last)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setsid();
    int Tty = open("/dev/tty", O_WRONLY | O_NOCTTY);
    if (Tty >= 0) {
        fprintf(stderr, "run this without a controlling terminal (setsid)\n");
        exit(2);
    }
    int Slave;
    struct winsize Size = {25, 80, 0, 0}; // set again for each input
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
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    close(mkstemp(MessagePath));
    (void)atexit([] { unlink(MessagePath); }); // the run leaves no file behind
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
    int Lines = -1; // known only for arguments
    if (FromFile) {
        FILE *Message = fopen(MessagePath, "wb");
        fwrite(Text.data(), 1, Text.size(), Message);
        fclose(Message);
    }
    SizeType Term = Sizes[Data[0] >> 4];
    const LocaleType &Locale = Locales[((Data[0] >> 2) & 3) | ((Data[0] & 2) << 1)];
    if (Locale.Lang != nullptr)
        setenv("LANG", Locale.Lang, 1);
    else
        unsetenv("LANG");
    struct winsize Window = {static_cast<unsigned short>(Term.Rows), static_cast<unsigned short>(Term.Cols), 0, 0};
    ioctl(STDOUT_FILENO, TIOCSWINSZ, &Window);

    // Shown afresh each time: the keyword form cuts its arguments in place.
    auto Show = [&](std::string *Sent) {
        std::vector<std::string> Args = {"panelmsg"};
        if (FromFile) {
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
            Lines = CountLines(Args);
        }
        std::vector<char *> Argv;
        for (std::string &Arg : Args)
            Argv.push_back(&Arg[0]);
        Argv.push_back(nullptr);
        std::atomic<bool> Done(false);
        std::thread Reader(DrainTerminal, Sent, &Done);
        int Status = ShowMessage(static_cast<int>(Args.size()), Argv.data());
        Done = true;
        Reader.join();
        return Status;
    };
    std::string Sent;
    int Status = Show(&Sent);

    vterm_set_size(Vt, Term.Rows, Term.Cols);
    CursorVisible = true;
    vterm_screen_reset(vterm_obtain_screen(Vt), 1);
    std::string Bytes = Locale.Charset != nullptr ? FromCharset(Sent, Locale.Charset) : Sent;
    std::string Wrong = CheckTerminalBytes(Bytes, Term.Cols, Term.Rows, Locale.Ascii);
    if (!Wrong.empty())
        Fail(Wrong, Bytes);
    if (Status != 0 && Status != 1)
        Fail("status " + std::to_string(Status), Bytes);
    if (Lines > 19 && (Status != 1 || !Bytes.empty()))
        Fail("more than 19 lines must draw nothing", Bytes);
    CheckScreen(Bytes, Status, Lines, Term, Locale.DoubleFrame);
    return 0;
}
