#include "prompt.h"

#include "encode.h"
#include "keybd.h"
#include "ttycursor.h"
#include "ttydev.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum : int {
    NoFd = -1,
    // A reader that shows what it reads (tee, cat) has shown the question
    // within this long of its writing, or is taken not to show it.
    ReaderShowsMs = 50,
    RecheckMs = 10
};

struct PromptType {
    bool Decided;
    bool StdoutIsTerminal;
    bool StdoutIsPipe; // a pipe or a socket: its reader may show the question
    int MirrorFd;      // the terminal of standard input when it gets a copy, or NoFd
    bool ReaderShows;  // the reader of standard output showed the question there
    bool CursorCodes;  // the terminal shown to takes escape sequences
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
    struct stat Out;
    Prompt.StdoutIsPipe = fstat(STDOUT_FILENO, &Out) == 0 && (S_ISFIFO(Out.st_mode) || S_ISSOCK(Out.st_mode));
    Prompt.MirrorFd = NoFd;
    // The person answers at the terminal standard input is: unless standard
    // output is that terminal, nothing written there would be in sight.
    if (isatty(STDIN_FILENO) && !IsSameTerminal(STDIN_FILENO, STDOUT_FILENO))
        Prompt.MirrorFd = OpenTerminalOf(STDIN_FILENO);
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

// Whether the cursor of the mirror's terminal has left Before within a
// moment: the reader of standard output showed what it was given.
bool CursorLeft(const CursorType &Before)
{
    long Deadline = ClockMs() + ReaderShowsMs;
    for (;;) {
        CursorType After;
        if (!AskCursor(Prompt.MirrorFd, CursorReplyMs, &After))
            return false;
        if (After.Row != Before.Row || After.Col != Before.Col)
            return true;
        if (ClockMs() >= Deadline)
            return false;
        (void)poll(nullptr, 0, RecheckMs);
    }
}

// Question and Tail to standard output as given. When its reader may show
// them on the person's terminal, the terminal is asked where its cursor is
// before and after, to know whether the reader did.
int WriteToStdout(const char *Question, const char *Tail)
{
    CursorType Before;
    bool Watch = Prompt.MirrorFd != NoFd && Prompt.StdoutIsPipe && Prompt.CursorCodes &&
                 AskCursor(Prompt.MirrorFd, CursorReplyMs, &Before);
    // The question is text for the format, never the format itself.
    printf("%s%s", Question, Tail);
    if (fflush(stdout) != 0)
        return -1;
    if (Watch)
        Prompt.ReaderShows = CursorLeft(Before);
    return 0;
}

// Renders Question and Tail as a terminal is to see them, with the cursor
// shown, and keeps them to be sent to Fd again after a stop.
void RenderForTerminal(int Fd, const char *Question, const char *Tail)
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
}

} // namespace

int kbprompt(const char *Question, const char *Tail)
{
    Decide();
    int Result;
    if (Prompt.StdoutIsTerminal) {
        RenderForTerminal(STDOUT_FILENO, Question, Tail);
        Result = WriteAll(STDOUT_FILENO, Prompt.Shown, Prompt.ShownLength);
    } else {
        Result = WriteToStdout(Question, Tail);
    }
    // A copy nobody may see changes nothing about the status. Where the
    // reader showed the question, it is still kept to ask again after a stop.
    if (Result == 0 && Prompt.MirrorFd != NoFd) {
        int Saved = errno;
        RenderForTerminal(Prompt.MirrorFd, Question, Tail);
        if (!Prompt.ReaderShows)
            WriteAll(Prompt.MirrorFd, Prompt.Shown, Prompt.ShownLength);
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
    if (Prompt.MirrorFd != NoFd && !Prompt.ReaderShows)
        WriteAll(Prompt.MirrorFd, Shown, Length);
}
