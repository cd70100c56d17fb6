#include "terminal.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Terminals that have no ANSI cursor addressing: they get plain lines.
const char *const PlainTerminals[] = {"dumb", "unknown", "emacs", "glasstty", "vt52", "adm3a", "tty33", "tty43"};

} // namespace

bool IsPlainTerminal(void)
{
    const char *Term = getenv("TERM");
    if (Term != nullptr)
        for (const char *Name : PlainTerminals)
            if (strcmp(Term, Name) == 0)
                return true;
    return false;
}

int OpenTerminal(const char *Path, int Mode)
{
    int Fd = open(Path, Mode | O_NOCTTY | O_CLOEXEC);
    if (Fd >= 0 && Fd <= STDERR_FILENO) {
        int Above = fcntl(Fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close(Fd);
        Fd = Above;
    }
    return Fd;
}

int OpenControllingTerminal(void)
{
    return OpenTerminal("/dev/tty", O_WRONLY);
}

bool IsControllingTerminal(int Fd)
{
    // Only the controlling terminal tells its foreground process group, by
    // any name: asked so, not of its session (tcgetsid), which qemu-user
    // does not pass on for another architecture's program.
    return tcgetpgrp(Fd) != -1;
}

int OpenTerminalOf(int Fd)
{
    char Path[256];
    if (ttyname_r(Fd, Path, sizeof Path) == 0)
        return OpenTerminal(Path, O_WRONLY);
    // Its name may be unknown here (a terminal of another mount namespace);
    // the controlling terminal is it when the session says so.
    return IsControllingTerminal(Fd) ? OpenControllingTerminal() : -1;
}

bool IsTerminal(int Fd)
{
    return isatty(Fd) == 1;
}

bool IsSameTerminal(int Fd, int Other)
{
    if (!IsTerminal(Fd) || !IsTerminal(Other))
        return false;
    // The controlling terminal opened as /dev/tty is a device of its own
    // name: asked of the session, it is the terminal by any name.
    bool Controlling = IsControllingTerminal(Fd);
    if (Controlling || IsControllingTerminal(Other))
        return Controlling && IsControllingTerminal(Other);
    struct stat A, B;
    return fstat(Fd, &A) == 0 && fstat(Other, &B) == 0 && A.st_rdev == B.st_rdev;
}

void OpenDevice(DeviceType *Device)
{
    // The controlling terminal opened anew, however standard output was
    // opened (for reading only, non-blocking); without one, standard
    // output, whatever it is.
    Device->Fd = OpenControllingTerminal();
    Device->OwnFd = Device->Fd >= 0;
    if (!Device->OwnFd)
        Device->Fd = STDOUT_FILENO;
    // The controlling terminal is one; standard output is asked.
    Device->Plain = (!Device->OwnFd && !IsTerminal(Device->Fd)) || IsPlainTerminal();
    Device->Cols = 0;
    Device->Rows = 0;
    struct winsize Size = {};
    if (!Device->Plain && ioctl(Device->Fd, TIOCGWINSZ, &Size) == 0 && Size.ws_col <= INT16_MAX &&
        Size.ws_row <= INT16_MAX) {
        Device->Cols = static_cast<int16_t>(Size.ws_col);
        Device->Rows = static_cast<int16_t>(Size.ws_row);
    }
}

namespace {

// Waits until Fd can take more; FALSE on an error other than a signal.
bool AwaitRoom(int Fd)
{
    struct pollfd Room = {Fd, POLLOUT, 0};
    return poll(&Room, 1, -1) >= 0 || errno == EINTR;
}

} // namespace

int WriteDevice(DeviceType *Device, const char *Bytes, size_t Length)
{
    size_t Sent = 0;
    while (Sent < Length) {
        ssize_t Written = write(Device->Fd, Bytes + Sent, Length - Sent);
        if (Written > 0) {
            Sent += static_cast<size_t>(Written);
        } else if (Written == 0) {
            errno = EIO;
            return -1;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!AwaitRoom(Device->Fd))
                return -1;
        } else {
            return -1;
        }
    }
    return 0;
}

int WriteAll(int Fd, const char *Bytes, size_t Length)
{
    DeviceType Device = {Fd, false, false, 0, 0};
    return WriteDevice(&Device, Bytes, Length);
}

void CloseDevice(DeviceType *Device)
{
    if (Device->OwnFd) {
        int Saved = errno;
        close(Device->Fd);
        errno = Saved;
        Device->OwnFd = false;
    }
}
