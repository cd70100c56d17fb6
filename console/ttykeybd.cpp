#include "keybd.h"

#include "keys.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Read by the signal handlers, so written only before they are installed,
// apart from Raw, which says whether the terminal is in our mode now.
struct KeyboardType {
    bool IsTerminal;
    struct termios Saved;
    struct termios Mode;
    volatile sig_atomic_t Raw;
    int ResumeFd;
    const char *Resume;
    size_t ResumeLength;
};

KeyboardType Keyboard;

const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

enum : int { TimedOut = -2 };

void RestoreMode(void)
{
    if (Keyboard.Raw) {
        tcsetattr(STDIN_FILENO, TCSANOW, &Keyboard.Saved);
        Keyboard.Raw = 0;
    }
}

void SetMode(void)
{
    if (tcsetattr(STDIN_FILENO, TCSANOW, &Keyboard.Mode) == 0)
        Keyboard.Raw = 1;
}

void SetHandler(int Signal, void (*Handler)(int))
{
    struct sigaction Action = {};
    Action.sa_handler = Handler;
    sigemptyset(&Action.sa_mask);
    sigaction(Signal, &Action, nullptr);
}

// A signal the caller ignores (a job started in the background, nohup)
// stays ignored.
void HandleUnlessIgnored(int Signal, void (*Handler)(int))
{
    struct sigaction Old;
    if (sigaction(Signal, nullptr, &Old) == 0 && Old.sa_handler == SIG_IGN)
        return;
    SetHandler(Signal, Handler);
}

// Gives the terminal back and lets the signal do what it would have done.
void EndBySignal(int Signal)
{
    RestoreMode();
    SetHandler(Signal, SIG_DFL);
    (void)raise(Signal); // delivered as the handler returns
}

void Suspend(int Signal)
{
    int Saved = errno;
    RestoreMode();
    SetHandler(Signal, SIG_DFL);
    sigset_t Stop;
    sigemptyset(&Stop);
    sigaddset(&Stop, Signal);
    sigprocmask(SIG_UNBLOCK, &Stop, nullptr);
    (void)raise(Signal); // stops here until continued
    // raise returns once the stop is over, whatever the analyser believes.
    // cppcheck-suppress unreachableCode
    SetHandler(Signal, Suspend);
    SetMode();
    // The shell's own lines have most likely pushed the question away. A
    // failed write changes nothing: the question still waits.
    if (Keyboard.Resume != nullptr) {
        ssize_t Written = write(Keyboard.ResumeFd, Keyboard.Resume, Keyboard.ResumeLength);
        (void)Written;
    }
    errno = Saved;
}

// The next byte of input, KeyEnd, or TimedOut when TimeoutMs (not -1) passes.
int ReadByte(int TimeoutMs)
{
    for (;;) {
        if (TimeoutMs >= 0) {
            struct pollfd In = {STDIN_FILENO, POLLIN, 0};
            int Ready = poll(&In, 1, TimeoutMs);
            if (Ready < 0 && errno == EINTR)
                continue;
            if (Ready == 0)
                return TimedOut;
        }
        unsigned char Byte;
        ssize_t Got = read(STDIN_FILENO, &Byte, 1);
        if (Got == 1)
            return Byte;
        if (Got < 0 && errno == EINTR)
            continue;
        return KeyEnd;
    }
}

} // namespace

int kbopen(void)
{
    Keyboard.IsTerminal = isatty(STDIN_FILENO) != 0;
    if (!Keyboard.IsTerminal)
        return 0;
    if (tcgetattr(STDIN_FILENO, &Keyboard.Saved) != 0)
        return -1;
    Keyboard.Mode = Keyboard.Saved;
    // Keys one at a time and unseen; signals and output as they were.
    Keyboard.Mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    Keyboard.Mode.c_cc[VMIN] = 1;
    Keyboard.Mode.c_cc[VTIME] = 0;
    for (int Signal : EndingSignals)
        HandleUnlessIgnored(Signal, EndBySignal);
    HandleUnlessIgnored(SIGTSTP, Suspend);
    // Only a full table of exit hooks refuses one; the program's own ways
    // out call kbclose themselves.
    (void)atexit(kbclose);
    SetMode();
    return Keyboard.Raw ? 0 : -1;
}

void kbresume(int Fd, const char *Bytes, size_t Length)
{
    Keyboard.Resume = nullptr; // the handler tests it first
    Keyboard.ResumeFd = Fd;
    Keyboard.ResumeLength = Length;
    Keyboard.Resume = Bytes;
}

void kbclose(void)
{
    RestoreMode();
}

void kbflush(void)
{
    if (Keyboard.IsTerminal)
        tcflush(STDIN_FILENO, TCIFLUSH);
}

int getch(void)
{
    int Byte = ReadByte(-1);
    if (Byte == KeyEnd || !Keyboard.IsTerminal)
        return Byte;
    KeyStateType State = {};
    int16_t Key = KeyStep(&State, static_cast<unsigned char>(Byte));
    while (Key == KeyMore) {
        Byte = ReadByte(KeyGapMs);
        if (Byte == KeyEnd)
            return KeyEnd;
        Key = Byte == TimedOut ? KeyTimeout(&State) : KeyStep(&State, static_cast<unsigned char>(Byte));
    }
    return Key;
}
