#include "cursor.h"

#include "person.h"
#include "platform.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool IsSingleKeyMode(void)
{
    struct termios Mode;
    return tcgetattr(KeysTerminal(), &Mode) == 0 && (Mode.c_lflag & (ICANON | ECHO)) == 0;
}

} // namespace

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
        struct pollfd In = {KeysTerminal(), POLLIN, 0};
        if (Left <= 0 || poll(&In, 1, static_cast<int>(Left)) == 0)
            return false;
        if ((In.revents & POLLIN) == 0) {
            if (In.revents != 0) // the terminal hung up
                return false;
            continue; // a signal
        }
        // One byte at a time: what follows the reply is a key, left to be read.
        unsigned char Byte;
        ssize_t Got = read(KeysTerminal(), &Byte, 1);
        if (Got == 0 || (Got < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        if (Got == 1 && CursorReplyStep(&Reply, Byte, Cursor))
            return true;
    }
}
