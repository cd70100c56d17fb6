#include "cursor.h"

#include "platform.h"
#include "terminal.h"
#include "ttyin.h"

#include <termios.h>

namespace {

enum : int {
    MostAwaited = 16, // requests in flight at once, far more than any question sends
    MarginMs = 50     // beyond twice the round trip, for a terminal or a link that is busy
};

struct QueriesType {
    int64_t SentMs[MostAwaited]; // when each request still awaited went, oldest first
    int Awaited;
    int64_t RoundTripMs;
    bool Silent; // a request went unanswered: the terminal is asked nothing more
};

QueriesType Queries = {{}, 0, -1, false};

// A reply waited for past the bound has not come: the terminal is taken
// not to answer at all, and asked nothing more in the run, so that no wait
// is spent on it again.
void NoteSilence(void)
{
    if (Queries.Awaited > 0 && ClockMs() - Queries.SentMs[0] >= ReplyWaitMs()) {
        Queries.Silent = true;
        Queries.Awaited = 0;
    }
}

bool IsSingleKeyMode(void)
{
    struct termios Mode;
    return tcgetattr(TerminalIn(), &Mode) == 0 && (Mode.c_lflag & (ICANON | ECHO)) == 0;
}

// A reply has come: the oldest request is answered.
void OldestAnswered(void)
{
    if (Queries.Awaited == 0)
        return; // a reply to no request of ours: a key that looks like one
    if (Queries.RoundTripMs < 0)
        Queries.RoundTripMs = ClockMs() - Queries.SentMs[0];
    for (int i = 1; i < Queries.Awaited; i++)
        Queries.SentMs[i - 1] = Queries.SentMs[i];
    Queries.Awaited--;
}

} // namespace

bool SendCursorQuery(int Fd)
{
    static const char Request[] = "\x1b[6n";
    if (Queries.Silent || Queries.Awaited == MostAwaited || !IsSingleKeyMode())
        return false;
    if (WriteAll(Fd, Request, sizeof Request - 1) != 0)
        return false;
    Queries.SentMs[Queries.Awaited++] = ClockMs();
    return true;
}

bool TakeCursorReply(int Ms, CursorPlaceType *Cursor)
{
    DeadlineType End = DeadlineIn(Ms);
    do {
        TerminalSentType Sent = TakeReplyOrKey(MsUntil(End), Cursor);
        if (Sent == ReportCame)
            return true;
        if (Sent == NothingCame)
            break;
    } while (!HasPassed(End));
    NoteSilence();
    return false;
}

TerminalSentType TakeReplyOrKey(int Ms, CursorPlaceType *Cursor)
{
    TerminalSentType Sent = ReadReportOrKey(Ms, Cursor);
    if (Sent == ReportCame)
        OldestAnswered();
    else if (Sent == NothingCame)
        NoteSilence();
    return Sent;
}

void GiveUpReplies(void)
{
    Queries.Silent = true;
    Queries.Awaited = 0;
}

int RepliesAwaited(void)
{
    return Queries.Awaited;
}

int ReplyWaitMs(void)
{
    int64_t Most = MostReplyMs;
    int64_t Bound = Queries.RoundTripMs >= 0 ? 2 * Queries.RoundTripMs + MarginMs : Most;
    return static_cast<int>(Bound < Most ? Bound : Most);
}

void TakeRepliesAwaited(void)
{
    // Each reply is due within the bound from when its request went: the
    // oldest first, as they come in order.
    CursorPlaceType Cursor;
    while (Queries.Awaited > 0) {
        DeadlineType Due = {Queries.SentMs[0] + ReplyWaitMs()};
        if (!TakeCursorReply(MsUntil(Due), &Cursor))
            break;
    }
}

bool AskCursor(int Fd, int TimeoutMs, CursorPlaceType *Cursor)
{
    if (!SendCursorQuery(Fd))
        return false;
    DeadlineType End = DeadlineIn(TimeoutMs);
    // Replies come in order: those to earlier requests first.
    do {
        int Before = Queries.Awaited;
        if (!TakeCursorReply(MsUntil(End), Cursor))
            return false;
        if (Before == 1)
            return true;
    } while (!HasPassed(End));
    return false;
}
