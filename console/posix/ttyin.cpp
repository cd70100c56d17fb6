#include "ttyin.h"

#include "platform.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace {

struct TerminalInType {
    int Fd;
    CursorReplyType Report; // the report begun
    // Keys that came while a report was awaited, in order.
    unsigned char Kept[256];
    int16_t First, Count;
};

TerminalInType In = {-1, {}, {}, 0, 0};

void KeepKey(unsigned char Byte)
{
    if (In.Count == static_cast<int16_t>(sizeof In.Kept))
        (void)TakeKeptKey(); // the oldest goes: a person types no more while a report comes
    In.Kept[(In.First + In.Count) % static_cast<int16_t>(sizeof In.Kept)] = Byte;
    In.Count++;
}

} // namespace

void UseTerminalIn(int Fd)
{
    In.Fd = Fd;
}

int TerminalIn(void)
{
    return In.Fd;
}

TerminalSentType ReadReportOrKey(int Ms, CursorPlaceType *Cursor)
{
    DeadlineType End = DeadlineIn(Ms);
    do {
        struct pollfd Ready = {In.Fd, POLLIN, 0};
        int Count = poll(&Ready, 1, MsUntil(End));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0 || (Ready.revents & POLLIN) == 0)
            return NothingCame; // the time is up, or the terminal hung up
        // One byte at a time: what follows the report is a key, left to be read.
        unsigned char Byte;
        ssize_t Got = read(In.Fd, &Byte, 1);
        if (Got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (Got != 1)
            return NothingCame;
        // A byte outside any escape sequence is a key typed meanwhile.
        if (!IsReplyByte(&In.Report, Byte)) {
            EndReply(&In.Report);
            KeepKey(Byte);
            return KeyCame;
        }
        if (CursorReplyStep(&In.Report, Byte, Cursor))
            return ReportCame;
    } while (!HasPassed(End));
    return NothingCame;
}

int TakeKeptKey(void)
{
    if (In.Count == 0)
        return -1;
    int Byte = In.Kept[In.First];
    In.First = static_cast<int16_t>((In.First + 1) % static_cast<int16_t>(sizeof In.Kept));
    In.Count--;
    return Byte;
}

int KeptKeys(void)
{
    return In.Count;
}

void DropKeptKeys(void)
{
    In.Count = 0;
}
