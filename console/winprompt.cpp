// The question and the echoed answer on Windows: as prompt.h says, with the
// console in the place of a terminal. To the console they go as wide
// characters (WriteConsoleW), whatever its code page; to a file or a pipe as
// the UTF-8 bytes given.
#include "prompt.h"

#include "chars.h"

#include <cstdio>
#include <windows.h>

namespace {

struct PromptType {
    bool Decided;
    HANDLE Stdout;
    bool StdoutIsConsole;
    HANDLE Mirror; // the console when it gets a copy, or INVALID_HANDLE_VALUE
};

PromptType Prompt;

bool IsConsole(HANDLE Handle)
{
    DWORD Mode;
    return GetConsoleMode(Handle, &Mode) != 0;
}

void Decide(void)
{
    if (Prompt.Decided)
        return;
    Prompt.Decided = true;
    Prompt.Stdout = GetStdHandle(STD_OUTPUT_HANDLE);
    Prompt.StdoutIsConsole = IsConsole(Prompt.Stdout);
    Prompt.Mirror = INVALID_HANDLE_VALUE;
    if (IsConsole(GetStdHandle(STD_INPUT_HANDLE)) && !Prompt.StdoutIsConsole)
        Prompt.Mirror = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
}

// Text as the console is to show it, by the text rules of chars.h, written
// to Console in pieces of Units.
bool ShowOnConsole(HANDLE Console, const char *Text)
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

void ShowCursor(HANDLE Console)
{
    CONSOLE_CURSOR_INFO Info;
    if (!GetConsoleCursorInfo(Console, &Info))
        Info.dwSize = 25;
    Info.bVisible = TRUE;
    SetConsoleCursorInfo(Console, &Info);
}

} // namespace

int kbprompt(const char *Question, const char *Tail)
{
    Decide();
    int Result = 0;
    if (Prompt.StdoutIsConsole) {
        ShowCursor(Prompt.Stdout);
        if (!ShowOnConsole(Prompt.Stdout, Question) || !ShowOnConsole(Prompt.Stdout, Tail))
            Result = -1;
    } else {
        // The question is text for the format, never the format itself.
        printf("%s%s", Question, Tail);
        Result = fflush(stdout) == 0 ? 0 : -1;
    }
    if (Result == 0 && Prompt.Mirror != INVALID_HANDLE_VALUE) {
        ShowCursor(Prompt.Mirror);
        ShowOnConsole(Prompt.Mirror, Question);
        ShowOnConsole(Prompt.Mirror, Tail);
    }
    return Result;
}

void kbecho(const char *Text)
{
    Decide();
    if (Prompt.StdoutIsConsole) {
        ShowOnConsole(Prompt.Stdout, Text);
    } else {
        // An echo that cannot be written changes nothing: the answer stands.
        printf("%s", Text);
        (void)fflush(stdout);
    }
    if (Prompt.Mirror != INVALID_HANDLE_VALUE)
        ShowOnConsole(Prompt.Mirror, Text);
}
