#include "cursor.h"

#include "platform.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

enum : int16_t { BeforeEsc = 0, AfterEsc, InRow, InCol };

// Large enough for any screen, small enough never to overflow.
const int32_t MostCells = 100000;

bool IsSingleKeyMode(void)
{
    struct termios Mode;
    return tcgetattr(STDIN_FILENO, &Mode) == 0 && (Mode.c_lflag & (ICANON | ECHO)) == 0;
}

int32_t AddDigit(int32_t Value, unsigned char Digit)
{
    return Value < MostCells ? Value * 10 + (Digit - '0') : Value;
}

} // namespace

bool CursorReplyStep(CursorReplyType *Reply, unsigned char Byte, CursorType *Cursor)
{
    bool Digit = Byte >= '0' && Byte <= '9';
    switch (Reply->Stage) {
    case AfterEsc:
        Reply->Stage = Byte == '[' ? InRow : BeforeEsc;
        Reply->Row = Reply->Col = 0;
        break;
    case InRow:
        if (Digit)
            Reply->Row = AddDigit(Reply->Row, Byte);
        else
            Reply->Stage = Byte == ';' ? InCol : BeforeEsc;
        break;
    case InCol:
        if (Digit) {
            Reply->Col = AddDigit(Reply->Col, Byte);
            break;
        }
        Reply->Stage = BeforeEsc;
        if (Byte == 'R' && Reply->Row >= 1 && Reply->Col >= 1 && Reply->Row <= INT16_MAX &&
            Reply->Col <= INT16_MAX) {
            Cursor->Row = static_cast<int16_t>(Reply->Row);
            Cursor->Col = static_cast<int16_t>(Reply->Col);
            return true;
        }
        break;
    default:
        break;
    }
    // An escape starts a reply wherever it stands: what came before was a
    // key, or a reply cut short.
    if (Byte == 0x1B)
        Reply->Stage = AfterEsc;
    return false;
}

bool AskCursor(int Fd, int TimeoutMs, CursorType *Cursor)
{
    static const char Request[] = "\x1b[6n";
    if (!IsSingleKeyMode())
        return false;
    ssize_t Written;
    do
        Written = write(Fd, Request, sizeof Request - 1);
    while (Written < 0 && errno == EINTR);
    if (Written != static_cast<ssize_t>(sizeof Request - 1))
        return false;
    long Deadline = ClockMs() + TimeoutMs;
    CursorReplyType Reply = {};
    for (;;) {
        long Left = Deadline - ClockMs();
        struct pollfd In = {STDIN_FILENO, POLLIN, 0};
        if (Left <= 0 || poll(&In, 1, static_cast<int>(Left)) == 0)
            return false;
        if ((In.revents & POLLIN) == 0) {
            if (In.revents != 0) // the terminal hung up
                return false;
            continue; // a signal
        }
        // One byte at a time: what follows the reply is a key, left to be read.
        unsigned char Byte;
        ssize_t Got = read(STDIN_FILENO, &Byte, 1);
        if (Got == 0 || (Got < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        if (Got == 1 && CursorReplyStep(&Reply, Byte, Cursor))
            return true;
    }
}
