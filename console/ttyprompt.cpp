#include "prompt.h"

#include "ttydev.h"
#include "encode.h"
#include "keybd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

enum : int { NoFd = -1 };

struct PromptType {
    bool Decided;
    bool StdoutIsTerminal;
    int MirrorFd;    // the controlling terminal when it gets a copy, or NoFd
    bool CursorCodes; // the terminal shown to takes escape sequences
    EncodingType Encoding;
    // The question as the terminal is sent it, kept to be sent again when
    // the program resumes after a stop.
    char Shown[65536];
    size_t ShownLength;
};

PromptType Prompt;

void Decide(void)
{
    if (Prompt.Decided)
        return;
    Prompt.Decided = true;
    Prompt.StdoutIsTerminal = isatty(STDOUT_FILENO) != 0;
    Prompt.MirrorFd = NoFd;
    // tcgetsid answers only for the controlling terminal: standard output
    // is it, or the person at it sees nothing written there.
    if (isatty(STDIN_FILENO) && tcgetsid(STDOUT_FILENO) == -1)
        Prompt.MirrorFd = OpenControllingTerminal();
    Prompt.CursorCodes = !IsPlainTerminal(getenv("TERM"));
    Prompt.Encoding = LoadEncoding();
}

int WriteAll(int Fd, const char *Bytes, size_t Length)
{
    DeviceType Device = {Fd, false, false, 0, 0};
    return WriteDevice(&Device, Bytes, Length);
}

// Text, rendered for a terminal, after what Out holds already.
size_t Render(const char *Text, char *Out, size_t Used, size_t Size)
{
    return Used + RenderText(Text, Prompt.Encoding, Out + Used, Size - Used);
}

// Sends Question and Tail as a terminal is to see them, with the cursor
// shown, to Fd.
int ShowOnTerminal(int Fd, const char *Question, const char *Tail)
{
    static const char ShowCursor[] = "\x1b[?25h";
    size_t Used = 0;
    if (Prompt.CursorCodes) {
        memcpy(Prompt.Shown, ShowCursor, sizeof ShowCursor - 1);
        Used = sizeof ShowCursor - 1;
    }
    // The tail always fits: the question gives up room for it.
    size_t TailLength = strlen(Tail);
    Used = Render(Question, Prompt.Shown, Used, sizeof Prompt.Shown - TailLength);
    Used = Render(Tail, Prompt.Shown, Used, sizeof Prompt.Shown);
    Prompt.ShownLength = Used;
    kbresume(Fd, Prompt.Shown, Prompt.ShownLength);
    return WriteAll(Fd, Prompt.Shown, Prompt.ShownLength);
}

} // namespace

int kbprompt(const char *Question, const char *Tail)
{
    Decide();
    int Result;
    if (Prompt.StdoutIsTerminal) {
        Result = ShowOnTerminal(STDOUT_FILENO, Question, Tail);
    } else {
        // The question is text for the format, never the format itself.
        printf("%s%s", Question, Tail);
        Result = fflush(stdout) == 0 ? 0 : -1;
    }
    // A copy nobody may see changes nothing about the status.
    if (Result == 0 && Prompt.MirrorFd != NoFd) {
        int Saved = errno;
        ShowOnTerminal(Prompt.MirrorFd, Question, Tail);
        errno = Saved;
    }
    return Result;
}

void kbecho(const char *Text)
{
    Decide();
    char Shown[64];
    size_t Length = RenderText(Text, Prompt.Encoding, Shown, sizeof Shown);
    if (Prompt.StdoutIsTerminal) {
        WriteAll(STDOUT_FILENO, Shown, Length);
    } else {
        // An echo that cannot be written changes nothing: the answer stands.
        printf("%s", Text);
        (void)fflush(stdout);
    }
    if (Prompt.MirrorFd != NoFd)
        WriteAll(Prompt.MirrorFd, Shown, Length);
}
