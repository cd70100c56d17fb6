// The question's places on a terminal: standard output, and the terminal of
// the person at hand, when standard output is not it.
//
// Beside the question's own text these sequences are sent, and no others:
//   ESC [ ? 25 h          show the cursor, to answer at
//   ESC [ 6 n             where is the cursor? (cursor.h)
//   ESC [ K               the seconds left, after the cursor, erased
//   ESC [ ? 7 l / 7 h     no wrap while the seconds are written, and wrap
//                         again, so that they never scroll the screen
//   a cursor move         back to the question's end on its row (move.h):
//                         the cursor stays where the echo goes
//   CR ESC [ K            a copy taken back: standard output is shown
//                         later (make -O)
// and, on a terminal without escapes, a carriage return: a copy over the
// row a pipe's reader may have shown the question on.
#include "platform.h"

#include "chars.h"
#include "cursor.h"
#include "encode.h"
#include "move.h"
#include "person.h"
#include "terminal.h"

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum : int {
    NoFd = -1,
    // A reader that has taken the question off the pipe is given this long
    // to pass it on to the terminal before the terminal is asked again.
    ReaderPassMs = 2,
    // Between two requests while the cursor has not moved.
    RecheckMs = 5
};

struct PromptType {
    bool StdoutIsPipe; // a pipe or a socket: its reader may show the question
    int MirrorFd;      // the person's terminal when it gets a copy, or NoFd
    // The copy goes over its row from the row's start (ReaderTookThem),
    // and what follows it is written with the row again.
    bool CopyOver;
    // Standard output is a file nobody can name (make -O's): whoever holds
    // it shows it later, so the copy is taken back once answered, where
    // the cursor stands where the copy left it.
    bool StdoutShownLater;
    bool CopyWritten; // the question's copy is on the terminal
    bool TakeBack;    // and its end was asked, at CopyEnd
    CursorPlaceType CopyEnd;
    bool CursorCodes;  // the terminal shown to takes escape sequences
    bool PipeIgnored;  // SIGPIPE was ignored when the program started
    DeviceType Stdout; // standard output when it is a terminal
    EncodingType Encoding;
    // The question as it is shown, kept to be sent again when the program
    // resumes after a stop.
    char Shown[65536];
    size_t ShownLength;
    // The seconds left: they stand right after the question, the cursor
    // before them, only where they fit whole on its row.
    bool InPlace;       // some stand there now
    int16_t PlaceCol;   // the question's end, asked of the terminal; 0: not yet
    int16_t PlaceWidth; // the terminal's width when it was asked
    bool NoPlace;       // the terminal did not say: none are shown in this run
};

PromptType Prompt;

// Text as a terminal is to show it, after the Used bytes Out holds already.
size_t AppendShown(const char *Text, char *Out, size_t Used, size_t Size)
{
    return Used + RenderText(Text, Prompt.Encoding, Out + Used, Size - Used);
}

const char CursorOn[] = "\x1b[?25h";

// Text and Tail as a terminal is to show them, with the cursor shown when
// ShowCursor and the terminal takes escapes, in Prompt.Shown.
void RenderShown(const char *Text, const char *Tail, bool ShowCursor)
{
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
}

// Text and Tail as Fd's terminal is to see them, kept to be written again
// there after a stop.
void RenderForTerminal(int Fd, const char *Text, const char *Tail, bool ShowCursor)
{
    RenderShown(Text, Tail, ShowCursor);
    AskAgainAfterStop(Fd, Prompt.Shown, Prompt.ShownLength);
}

enum PipeStateType : int8_t { PipeEmptied, PipeFull, PipeGone };

// Whether the reader of standard output has taken all it was given.
PipeStateType PipeState(void)
{
    int Waiting = 0;
    if (ioctl(STDOUT_FILENO, FIONREAD, &Waiting) != 0 || Waiting == 0)
        return PipeEmptied;
    struct pollfd Out = {STDOUT_FILENO, POLLOUT, 0};
    if (poll(&Out, 1, 0) > 0 && (Out.revents & POLLERR) != 0)
        return PipeGone; // the reader is gone: it shows nothing more
    return PipeFull;
}

// Whether the reader of standard output took all it was given within as
// long as a terminal's reply could take, and then had a moment to pass it
// on.
bool ReaderTook(void)
{
    DeadlineType Most = DeadlineIn(MostReplyMs);
    for (PipeStateType State = PipeState(); State != PipeEmptied; State = PipeState()) {
        if (State == PipeGone || HasPassed(Most))
            return false;
        (void)poll(nullptr, 0, 1);
    }
    (void)poll(nullptr, 0, ReaderPassMs);
    return true;
}

// Whether Text and Tail fit on one row of the person's terminal, with a
// cell to spare for the cursor.
bool FitsOnARow(const char *Text, const char *Tail)
{
    struct winsize Size = {};
    if (ioctl(Prompt.MirrorFd, TIOCGWINSZ, &Size) != 0 || Size.ws_col == 0)
        return false;
    return TextWidth(Text, FormOf(Text)) + TextWidth(Tail, FormOf(Tail)) < Size.ws_col;
}

bool SamePlace(const CursorPlaceType &A, const CursorPlaceType &B)
{
    return A.Row == B.Row && A.Col == B.Col;
}

// Whether the reader of standard output showed the question on the
// person's terminal, told by the order in which the terminal takes what it
// is sent: the first request went before the question did, so its reply
// says where the cursor was; one sent once the reader has taken the
// question off the pipe, and had a moment to pass it on, comes after the
// question on the terminal when the reader showed it, and says where the
// cursor is then. Asked again while the cursor has not moved, for twice
// the round trip the first reply took and a margin, at most MostReplyMs: a
// reader that holds its input (while read, sed) never moves it. A key
// pressed meanwhile ends the wait: the person has the question in sight
// and is answering, and the echo is not held up.
bool CursorMovedByReader(void)
{
    // The reader is waited for no longer than a terminal's reply could take.
    DeadlineType Most = DeadlineIn(MostReplyMs);
    CursorPlaceType Before = {0, 0}, Reply = {0, 0};
    bool HaveBefore = false;
    for (PipeStateType State = PipeState(); State != PipeEmptied; State = PipeState()) {
        if (State == PipeGone || HasPassed(Most))
            return false;
        if (TakeCursorReply(1, &Reply)) {
            Before = Reply;
            HaveBefore = true;
        }
    }
    (void)poll(nullptr, 0, ReaderPassMs);
    int64_t Taken = ClockMs();
    for (bool Ask = true;; Ask = RepliesAwaited() == 0) {
        if (Ask && !SendCursorQuery(Prompt.MirrorFd))
            return false;
        // The reply's bound (cursor.h) from the reader's taking it.
        DeadlineType End = Most;
        if (Taken + ReplyWaitMs() < End.AtMs)
            End.AtMs = Taken + ReplyWaitMs();
        TerminalSentType Sent = HasPassed(End) ? NothingCame : TakeReplyOrKey(MsUntil(End), &Reply);
        if (Sent == KeyCame)
            return true;
        if (Sent == NothingCame)
            return false;
        if (!HaveBefore) {
            Before = Reply;
            HaveBefore = true;
        } else if (!SamePlace(Before, Reply)) {
            return true;
        } else if (RepliesAwaited() == 0) {
            (void)poll(nullptr, 0, RecheckMs);
        }
    }
}

} // namespace

void FindQuestionPlaces(QuestionPlacesType *Places, bool Asking)
{
    Places->StdoutIsConsole = IsTerminal(STDOUT_FILENO);
    int Keys = Asking ? KeysTerminal() : NoFd;
    bool OnKeysTerminal = Keys >= 0 && IsSameTerminal(Keys, STDOUT_FILENO);
    // Standard output the person's terminal is written through the terminal
    // the keys are read from, opened here for reading and writing, however
    // standard output was opened (for reading only, say).
    Prompt.Stdout = {OnKeysTerminal ? Keys : STDOUT_FILENO, false, false, 0, 0};
    struct stat Out;
    bool Known = fstat(STDOUT_FILENO, &Out) == 0;
    Prompt.StdoutIsPipe = Known && (S_ISFIFO(Out.st_mode) || S_ISSOCK(Out.st_mode));
    Prompt.StdoutShownLater = Known && S_ISREG(Out.st_mode) && Out.st_nlink == 0;
    Prompt.MirrorFd = NoFd;
    // The person answers at their own terminal: unless standard output is
    // that terminal, nothing written there would be in sight.
    if (Keys >= 0 && !OnKeysTerminal)
        Prompt.MirrorFd = OpenTerminalOf(Keys);
    Places->Mirror = Prompt.MirrorFd != NoFd;
    Prompt.CursorCodes = !IsPlainTerminal();
    Prompt.Encoding = ConsoleEncoding();
}

int WriteToStdout(const char *Text, const char *Tail, bool Shown, ReaderSawType *Reader)
{
    bool Copied = Reader != nullptr && Prompt.MirrorFd != NoFd && Prompt.StdoutIsPipe;
    bool Watch = Copied && Prompt.CursorCodes && SendCursorQuery(Prompt.MirrorFd);
    int Result;
    if (Shown) {
        // A pipe whose reader is gone is an error seen here, not a signal:
        // the terminal's replies are read and its mode given back before
        // the program ends as the signal would have ended it.
        struct sigaction Old;
        Prompt.PipeIgnored = sigaction(SIGPIPE, nullptr, &Old) == 0 && Old.sa_handler == SIG_IGN;
        sigset_t Pipe;
        sigemptyset(&Pipe);
        sigaddset(&Pipe, SIGPIPE);
        sigprocmask(SIG_BLOCK, &Pipe, nullptr);
        RenderShown(Text, Tail, false);
        Result = WriteAll(STDOUT_FILENO, Prompt.Shown, Prompt.ShownLength);
    } else {
        Result = WriteAll(STDOUT_FILENO, Text, strlen(Text)) != 0 || WriteAll(STDOUT_FILENO, Tail, strlen(Tail)) != 0
                     ? -1
                     : 0;
    }
    if (Result == 0 && Copied && !Prompt.CursorCodes && FitsOnARow(Text, Tail) && ReaderTook()) {
        // A terminal that cannot be asked cannot tell whether the reader
        // showed it (tee) or holds it (sed): a copy over the row's start
        // shows it once either way.
        *Reader = ReaderTookThem;
        Prompt.CopyOver = true;
        Prompt.ShownLength = 0; // the copy's row is built from here
    } else if (Result == 0 && Watch && CursorMovedByReader()) {
        *Reader = ReaderShowed;
        // Not copied now, but asked again there after a stop; the cursor
        // is shown there all the same, to answer at, as a copy would have.
        RenderForTerminal(Prompt.MirrorFd, Text, Tail, true);
        (void)WriteAll(Prompt.MirrorFd, CursorOn, sizeof CursorOn - 1);
    }
    return Result;
}

void EndAsBrokenPipe(void)
{
    if (Prompt.PipeIgnored)
        return;
    (void)signal(SIGPIPE, SIG_DFL);
    sigset_t Pipe;
    sigemptyset(&Pipe);
    sigaddset(&Pipe, SIGPIPE);
    (void)raise(SIGPIPE); // pending while held off: delivered as it is let through
    // raise returns while the signal is held off, whatever the analyser believes.
    // cppcheck-suppress unreachableCode
    sigprocmask(SIG_UNBLOCK, &Pipe, nullptr);
}

void ShowInPlace(bool Mirror, const char *Text, bool Again)
{
    static const char Erase[] = "\x1b[K";
    if (!Prompt.CursorCodes)
        return;
    int Fd = Mirror ? Prompt.MirrorFd : Prompt.Stdout.Fd;
    if (Again) { // the question written anew: its end is asked again
        Prompt.InPlace = false;
        Prompt.PlaceCol = 0;
    }
    // The cursor always stands at the question's end; a terminal resized
    // since may have moved the line (rewrapped it): its end is asked again.
    struct winsize Size = {};
    int16_t Width = 0;
    if (ioctl(Fd, TIOCGWINSZ, &Size) == 0)
        Width = static_cast<int16_t>(Size.ws_col);
    if (Width != Prompt.PlaceWidth)
        Prompt.PlaceCol = 0;
    if (Prompt.PlaceCol == 0 && !Prompt.NoPlace && (*Text != 0 || Prompt.InPlace)) {
        CursorPlaceType Cursor = {0, 0};
        if (AskCursor(KeysTerminal(), ReplyWaitMs(), &Cursor)) {
            Prompt.PlaceCol = Cursor.Col;
            Prompt.PlaceWidth = Width;
        } else {
            Prompt.NoPlace = true;
        }
    }
    // Whole after the question on its row at the terminal's width now, or
    // not at all: a question that ends at the last column keeps its
    // pending line end, so that the echo goes where it would without them.
    size_t Length = strlen(Text);
    bool Shows = Length > 0 && Prompt.PlaceCol > 0 && Prompt.PlaceCol + static_cast<int32_t>(Length) - 1 <= Width;
    char Bytes[64];
    size_t Used = 0;
    // A resize that left the question's end past the last column took the
    // seconds with it: an erase there would take the question's own.
    const char *Parts[] = {Prompt.InPlace && Prompt.PlaceCol <= Width ? Erase : "", Shows ? "\x1b[?7l" : "",
                           Shows ? Text : "", Shows ? "\x1b[?7h" : ""};
    for (const char *From : Parts)
        for (; *From != 0 && Used < sizeof Bytes - MoveMax; From++)
            Bytes[Used++] = *From;
    if (Shows) {
        // Back to the question's end on this row; where the seconds left
        // the cursor is not trusted (at the last column it stays there).
        MoveType Back = {PlaceUnknown, 1, Prompt.PlaceCol, 1, false};
        Used += static_cast<size_t>(CursorMove(&Back, Bytes + Used));
    }
    Prompt.InPlace = Shows;
    // Every way out (a signal, a stop) erases them first.
    EraseOnWayOut(Fd, Shows ? Erase : nullptr, Shows ? sizeof Erase - 1 : 0);
    // Seconds that do not show change nothing: the question still waits.
    if (Used > 0)
        (void)(Mirror ? WriteAll(Prompt.MirrorFd, Bytes, Used) : WriteDevice(&Prompt.Stdout, Bytes, Used));
}

int ShowOnConsole(bool Mirror, const char *Text, const char *Tail, bool ShowCursor)
{
    if (Mirror && Prompt.CopyOver) {
        // The row from its start, once the reader has passed on what it
        // was given since: the question first, then the question with
        // what follows it (no escapes on such a terminal).
        (void)ReaderTook();
        if (Prompt.ShownLength == 0) {
            Prompt.Shown[0] = '\r';
            Prompt.ShownLength = 1;
        }
        Prompt.ShownLength = AppendShown(Text, Prompt.Shown, Prompt.ShownLength, sizeof Prompt.Shown);
        Prompt.ShownLength = AppendShown(Tail, Prompt.Shown, Prompt.ShownLength, sizeof Prompt.Shown);
        AskAgainAfterStop(Prompt.MirrorFd, Prompt.Shown, Prompt.ShownLength);
        return WriteAll(Prompt.MirrorFd, Prompt.Shown, Prompt.ShownLength);
    }
    if (Mirror && Prompt.TakeBack) {
        // The answer: the copy's row is erased where nothing has been
        // written after it, and the later showing of standard output
        // starts there.
        Prompt.TakeBack = false;
        CursorPlaceType Now = {0, 0};
        static const char Erase[] = "\r\x1b[K";
        if (AskCursor(KeysTerminal(), ReplyWaitMs(), &Now) && SamePlace(Now, Prompt.CopyEnd))
            return WriteAll(Prompt.MirrorFd, Erase, sizeof Erase - 1);
    }
    RenderShown(Text, Tail, ShowCursor);
    int Result = Mirror ? WriteAll(Prompt.MirrorFd, Prompt.Shown, Prompt.ShownLength)
                        : WriteDevice(&Prompt.Stdout, Prompt.Shown, Prompt.ShownLength);
    AskAgainAfterStop(Mirror ? Prompt.MirrorFd : Prompt.Stdout.Fd, Prompt.Shown, Prompt.ShownLength);
    if (Mirror && !Prompt.CopyWritten && Result == 0 && Prompt.StdoutShownLater && Prompt.CursorCodes &&
        FitsOnARow(Text, Tail))
        Prompt.TakeBack = AskCursor(KeysTerminal(), ReplyWaitMs(), &Prompt.CopyEnd);
    Prompt.CopyWritten = Prompt.CopyWritten || Mirror;
    return Result;
}

int WriteToStderr(const char *Text)
{
    return WriteAll(STDERR_FILENO, Text, strlen(Text));
}
