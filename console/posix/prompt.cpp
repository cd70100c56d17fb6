// The question's places on a terminal: standard output, and the terminal
// standard input is, when the person answers there and standard output is
// not it.
#include "platform.h"

#include "cursor.h"
#include "encode.h"
#include "person.h"
#include "terminal.h"

#include <cerrno>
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
    bool StdoutIsPipe; // a pipe or a socket: its reader may show the question
    int MirrorFd;      // the terminal of standard input when it gets a copy, or NoFd
    bool CursorCodes;  // the terminal shown to takes escape sequences
    EncodingType Encoding;
    // The question as the terminal is sent it, kept to be sent again when
    // the program resumes after a stop.
    char Shown[65536];
    size_t ShownLength;
};

PromptType Prompt;

// Text as a terminal is to show it, after the Used bytes Out holds already.
size_t AppendShown(const char *Text, char *Out, size_t Used, size_t Size)
{
    return Used + RenderText(Text, Prompt.Encoding, Out + Used, Size - Used);
}

// Text and Tail as Fd's terminal is to see them, with the cursor shown when
// ShowCursor, in Prompt.Shown, and kept to be written again there after a
// stop.
void RenderForTerminal(int Fd, const char *Text, const char *Tail, bool ShowCursor)
{
    static const char CursorOn[] = "\x1b[?25h";
    size_t Used = 0;
    if (Prompt.CursorCodes && ShowCursor) {
        memcpy(Prompt.Shown, CursorOn, sizeof CursorOn - 1);
        Used = sizeof CursorOn - 1;
    }
    // The tail always fits: the text gives up room for it.
    size_t TailLength = strlen(Tail);
    Used = AppendShown(Text, Prompt.Shown, Used, sizeof Prompt.Shown - TailLength);
    Used = AppendShown(Tail, Prompt.Shown, Used, sizeof Prompt.Shown);
    Prompt.ShownLength = Used;
    AskAgainAfterStop(Fd, Prompt.Shown, Prompt.ShownLength);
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

} // namespace

void FindQuestionPlaces(QuestionPlacesType *Places)
{
    Places->StdoutIsConsole = IsTerminal(STDOUT_FILENO);
    struct stat Out;
    Prompt.StdoutIsPipe = fstat(STDOUT_FILENO, &Out) == 0 && (S_ISFIFO(Out.st_mode) || S_ISSOCK(Out.st_mode));
    Prompt.MirrorFd = NoFd;
    // The person answers at their own terminal: unless standard output is
    // that terminal, nothing written there would be in sight.
    int Keys = KeysTerminal();
    if (Keys >= 0 && !IsSameTerminal(Keys, STDOUT_FILENO))
        Prompt.MirrorFd = OpenTerminalOf(Keys);
    Places->Mirror = Prompt.MirrorFd != NoFd;
    Prompt.CursorCodes = !IsPlainTerminal();
    Prompt.Encoding = ConsoleEncoding();
}

int WriteToStdout(const char *Question, const char *Tail, bool *ReaderShows)
{
    CursorType Before;
    bool Watch = ReaderShows != nullptr && Prompt.MirrorFd != NoFd && Prompt.StdoutIsPipe && Prompt.CursorCodes &&
                 AskCursor(Prompt.MirrorFd, CursorReplyMs, &Before);
    if (WriteAll(STDOUT_FILENO, Question, strlen(Question)) != 0 || WriteAll(STDOUT_FILENO, Tail, strlen(Tail)) != 0)
        return -1;
    if (Watch && CursorLeft(Before)) {
        *ReaderShows = true;
        // Not copied now, but asked again there after a stop.
        RenderForTerminal(Prompt.MirrorFd, Question, Tail, true);
    }
    return 0;
}

int ShowOnConsole(bool Mirror, const char *Text, const char *Tail, bool ShowCursor)
{
    int Fd = Mirror ? Prompt.MirrorFd : STDOUT_FILENO;
    RenderForTerminal(Fd, Text, Tail, ShowCursor);
    return WriteAll(Fd, Prompt.Shown, Prompt.ShownLength);
}
