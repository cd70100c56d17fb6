// The question's places on Windows: standard output, and the console the
// program runs in when the person answers there and standard output is not
// it. To the console text goes as wide characters (WriteConsoleW), whatever
// its code page; to a file or a pipe in the console's code page.
#include "platform.h"

#include "chars.h"
#include "conout.h"
#include "encode.h"

#include <errno.h>
#include <stdio.h>
#include <windows.h>

namespace {

struct PromptType {
    HANDLE Stdout;
    HANDLE Mirror; // the console when it gets a copy, or INVALID_HANDLE_VALUE
    // ShowInPlace's text: where it starts, and how long it is (0: none).
    COORD Place;
    DWORD PlaceLength;
};

PromptType Prompt;

bool IsConsole(HANDLE Handle)
{
    DWORD Mode;
    return GetConsoleMode(Handle, &Mode) != 0;
}

// Text as a terminal in Encoding shows it, by the renderer's one rule
// (vt/encode.h), kept until the next.
struct RenderedType {
    char Bytes[65536];
    size_t Length;
};

RenderedType Rendered;

const char *Render(const char *Text, EncodingType Encoding)
{
    Rendered.Length = RenderText(Text, Encoding, Rendered.Bytes, sizeof Rendered.Bytes - 1);
    Rendered.Bytes[Rendered.Length] = 0;
    return Rendered.Bytes;
}

// Text as the console is to show it: rendered as UTF-8, and written to
// Console as wide characters, in pieces of Units.
bool WriteWide(HANDLE Console, const char *Text)
{
    const char *Inert = Render(Text, EncodingUtf8);
    WCHAR Units[512];
    DWORD Used = 0;
    int32_t Pos = 0;
    bool Ok = true;
    while (Inert[Pos] != 0 || Used > 0) {
        if (Inert[Pos] != 0) {
            uint32_t Char = NextChar(Inert, &Pos, FormUtf8);
            Used += static_cast<DWORD>(EncodeUtf16(Char, reinterpret_cast<uint16_t *>(Units + Used)));
        }
        if (Used + 2 > sizeof Units / sizeof Units[0] || (Inert[Pos] == 0 && Used > 0)) {
            DWORD Written = 0;
            Ok = WriteConsoleW(Console, Units, Used, &Written, nullptr) && Written == Used && Ok;
            Used = 0;
        }
    }
    return Ok;
}

// Text to a file or a pipe, in the console's code page as cmd's own
// `echo >` writes it: text that is UTF-8 (the command line always is) is
// converted, '?' for what the code page lacks; other bytes go as given.
bool WriteInCodePage(const char *Text)
{
    if (!IsUtf8(Text))
        return fputs(Text, stdout) >= 0;
    const unsigned char *S = reinterpret_cast<const unsigned char *>(Text);
    for (int32_t Pos = 0; S[Pos] != 0;) {
        char Bytes[EncodedMax];
        int16_t Length = 1;
        if (S[Pos] < 0x80) { // as given, the controls too
            Bytes[0] = Text[Pos++];
        } else {
            uint32_t Char = NextChar(Text, &Pos, FormUtf8);
            Length = EncodeToCodePage(Char, Bytes);
            if (Length == 0) {
                Bytes[0] = '?';
                Length = 1;
            }
        }
        if (fwrite(Bytes, 1, static_cast<size_t>(Length), stdout) != static_cast<size_t>(Length))
            return false;
    }
    return true;
}

// Text as the console shows it (controls as their glyphs), in the
// console's code page, by the renderer's one rule: so that no reader of a
// log obeys what the question holds.
bool WriteShownInCodePage(const char *Text)
{
    const char *Inert = Render(Text, ConsoleEncoding());
    return fwrite(Inert, 1, Rendered.Length, stdout) == Rendered.Length;
}

} // namespace

void FindQuestionPlaces(QuestionPlacesType *Places, bool Asking)
{
    Prompt.Stdout = GetStdHandle(STD_OUTPUT_HANDLE);
    Places->StdoutIsConsole = IsConsole(Prompt.Stdout);
    Prompt.Mirror = INVALID_HANDLE_VALUE;
    if (Asking && IsConsole(GetStdHandle(STD_INPUT_HANDLE)) && !Places->StdoutIsConsole)
        Prompt.Mirror = OpenConsoleOutput();
    Places->Mirror = Prompt.Mirror != INVALID_HANDLE_VALUE;
}

int WriteToStdout(const char *Text, const char *Tail, bool Shown, ReaderSawType *Reader)
{
    // What a reader did with it cannot be told here: the copy is written.
    (void)Reader;
    bool Ok = Shown ? WriteShownInCodePage(Text) && WriteShownInCodePage(Tail)
                    : WriteInCodePage(Text) && WriteInCodePage(Tail);
    return fflush(stdout) == 0 && Ok ? 0 : -1;
}

void EndAsBrokenPipe(void)
{
    // A write to a pipe without a reader is only an error here.
}

int ShowOnConsole(bool Mirror, const char *Text, const char *Tail, bool ShowCursor)
{
    HANDLE Console = Mirror ? Prompt.Mirror : Prompt.Stdout;
    if (ShowCursor)
        SetCursorShown(Console, true);
    if (!WriteWide(Console, Text) || !WriteWide(Console, Tail)) {
        errno = EIO;
        return -1;
    }
    return 0;
}

void ShowInPlace(bool Mirror, const char *Text, bool Again)
{
    HANDLE Console = Mirror ? Prompt.Mirror : Prompt.Stdout;
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (!GetConsoleScreenBufferInfo(Console, &Info))
        return;
    if (Again || Prompt.PlaceLength == 0)
        Prompt.Place = Info.dwCursorPosition;
    // The last text blanked where it stands, the cursor back at its start.
    DWORD Done;
    if (Prompt.PlaceLength > 0 && !Again)
        FillConsoleOutputCharacterW(Console, L' ', Prompt.PlaceLength, Prompt.Place, &Done);
    SetConsoleCursorPosition(Console, Prompt.Place);
    Prompt.PlaceLength = 0;
    if (*Text == 0)
        return;
    // Cut before the row's last cell: the text never puts the cursor on a
    // row of its own, nor scrolls the buffer, so one blanking takes it away.
    WCHAR Units[64];
    int Cells = Info.dwSize.X - 1 - Prompt.Place.X;
    DWORD Length = 0, Room = Cells > 0 ? static_cast<DWORD>(Cells) : 0;
    for (; Length < sizeof Units / sizeof Units[0] && Length < Room && Text[Length] != 0; Length++)
        Units[Length] = static_cast<WCHAR>(static_cast<unsigned char>(Text[Length]));
    if (WriteConsoleW(Console, Units, Length, &Done, nullptr))
        Prompt.PlaceLength = Done;
}

int WriteToStderr(const char *Text)
{
    return fputs(Text, stderr) >= 0 && fflush(stderr) == 0 ? 0 : -1;
}
