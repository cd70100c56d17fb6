// The question's places on Windows: standard output, and the console the
// program runs in when the person answers there and standard output is not
// it. To the console text goes as wide characters (WriteConsoleW), whatever
// its code page; to a file or a pipe as the UTF-8 bytes given.
#include "platform.h"

#include "chars.h"
#include "device.h"

#include <cerrno>
#include <cstdio>
#include <windows.h>

namespace {

struct PromptType {
    HANDLE Stdout;
    HANDLE Mirror; // the console when it gets a copy, or INVALID_HANDLE_VALUE
};

PromptType Prompt;

bool IsConsole(HANDLE Handle)
{
    DWORD Mode;
    return GetConsoleMode(Handle, &Mode) != 0;
}

// Text as the console is to show it, by the text rules of chars.h, written
// to Console in pieces of Units.
bool WriteWide(HANDLE Console, const char *Text)
{
    WCHAR Units[512];
    DWORD Used = 0;
    bool Utf8 = IsUtf8(Text);
    int32_t Pos = 0;
    bool Ok = true;
    while (Text[Pos] != 0 || Used > 0) {
        if (Text[Pos] != 0) {
            uint32_t Char = NextChar(Text, &Pos, Utf8);
            if (KindOfChar(Char) == CharHidden)
                continue;
            if (Char > 0xFFFF) {
                Units[Used++] = static_cast<WCHAR>(0xD800 + ((Char - 0x10000) >> 10));
                Units[Used++] = static_cast<WCHAR>(0xDC00 + ((Char - 0x10000) & 0x3FF));
            } else {
                Units[Used++] = static_cast<WCHAR>(Char);
            }
        }
        if (Used + 2 > sizeof Units / sizeof Units[0] || (Text[Pos] == 0 && Used > 0)) {
            DWORD Written = 0;
            Ok = WriteConsoleW(Console, Units, Used, &Written, nullptr) && Written == Used && Ok;
            Used = 0;
        }
    }
    return Ok;
}

} // namespace

void FindQuestionPlaces(QuestionPlacesType *Places)
{
    Prompt.Stdout = GetStdHandle(STD_OUTPUT_HANDLE);
    Places->StdoutIsConsole = IsConsole(Prompt.Stdout);
    Prompt.Mirror = INVALID_HANDLE_VALUE;
    if (IsConsole(GetStdHandle(STD_INPUT_HANDLE)) && !Places->StdoutIsConsole)
        Prompt.Mirror = OpenConsoleOutput();
    Places->Mirror = Prompt.Mirror != INVALID_HANDLE_VALUE;
}

int WriteToStdout(const char *Question, const char *Tail, bool *ReaderShows)
{
    // Whether a reader showed it cannot be told here: the copy is written.
    (void)ReaderShows;
    // The question is text for the format, never the format itself.
    printf("%s%s", Question, Tail);
    return fflush(stdout) == 0 ? 0 : -1;
}

int ShowOnConsole(bool Mirror, const char *Text, const char *Tail)
{
    HANDLE Console = Mirror ? Prompt.Mirror : Prompt.Stdout;
    SetCursorShown(Console, true);
    if (!WriteWide(Console, Text) || !WriteWide(Console, Tail)) {
        errno = EIO;
        return -1;
    }
    return 0;
}
