#include "keybd.h"

#include "cursor.h"
#include "keys.h"
#include "platform.h"
#include "stops.h"
#include "terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Read by the signal handlers, so written only before they are installed,
// apart from Raw, which says whether the terminal is in our mode now, and
// Resumed, which says that a stop has just ended.
struct KeyboardType {
    bool IsTerminal;
    struct termios Saved;
    struct termios Mode;
    volatile sig_atomic_t Raw;
    volatile sig_atomic_t Resumed;
    int ResumeFd;
    const char *Resume;
    size_t ResumeLength;
};

KeyboardType Keyboard;

enum : int { TimedOut = -3 }; // ReadByte's answer when its time is up

// Every signal whose default action ends the process ends it with the
// terminal given back; these are the ones whose default does not (or that
// cannot be caught).
bool EndsTheProcess(int Signal)
{
    switch (Signal) {
    case SIGCHLD:
    case SIGCONT:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGURG:
    case SIGWINCH:
    case SIGKILL:
        return false;
    default:
        return true;
    }
}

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
    Keyboard.Resumed = 1; // the read under way ends (EINTR) and asks again
    errno = Saved;
}

// The shell's own lines have most likely pushed the question away: it is
// written again, on a line of its own. A failed write changes nothing: the
// question still waits.
void AskAgainNow(void)
{
    Keyboard.Resumed = 0;
    if (Keyboard.Resume == nullptr)
        return;
    CursorType Cursor = {0, 0};
    bool AtLineStart = !IsPlainTerminal() && AskCursor(Keyboard.ResumeFd, CursorReplyMs, &Cursor) &&
                       Cursor.Col == 1;
    if (!AtLineStart)
        (void)WriteAll(Keyboard.ResumeFd, "\r\n", 2);
    (void)WriteAll(Keyboard.ResumeFd, Keyboard.Resume, Keyboard.ResumeLength);
}

// Waits until standard input has a byte or an end to read, for a parent that
// left it non-blocking.
void AwaitInput(void)
{
    struct pollfd In = {STDIN_FILENO, POLLIN, 0};
    (void)poll(&In, 1, -1);
}

// The next byte of input, KeyEnd, or TimedOut when TimeoutMs (not -1) passes.
int ReadByte(int TimeoutMs)
{
    for (;;) {
        if (Keyboard.Resumed)
            AskAgainNow();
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
        if (Got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            AwaitInput();
            continue;
        }
        return KeyEnd;
    }
}

} // namespace

int OpenKeyboard(void)
{
    Keyboard.IsTerminal = IsTerminal(STDIN_FILENO);
    if (!Keyboard.IsTerminal)
        return 0;
    if (tcgetattr(STDIN_FILENO, &Keyboard.Saved) != 0)
        return -1;
    Keyboard.Mode = Keyboard.Saved;
    // Keys one at a time and unseen; signals and output as they were.
    Keyboard.Mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    Keyboard.Mode.c_cc[VMIN] = 1;
    Keyboard.Mode.c_cc[VTIME] = 0;
    for (int Signal = 1; Signal < NSIG; Signal++)
        if (EndsTheProcess(Signal))
            HandleUnlessIgnored(Signal, EndBySignal);
    HandleUnlessIgnored(SIGTSTP, Suspend);
    // Only a full table of exit hooks refuses one; the program's own ways
    // out call CloseKeyboard themselves.
    (void)atexit(CloseKeyboard);
    SetMode();
    return Keyboard.Raw ? 0 : -1;
}

void AskAgainAfterStop(int Fd, const char *Bytes, size_t Length)
{
    Keyboard.Resume = nullptr; // the read loop tests it first
    Keyboard.ResumeFd = Fd;
    Keyboard.ResumeLength = Length;
    Keyboard.Resume = Bytes;
}

void CloseKeyboard(void)
{
    RestoreMode();
}

bool IsKeyboard(void)
{
    return Keyboard.IsTerminal;
}

void DiscardTypeAhead(void)
{
    if (Keyboard.IsTerminal)
        tcflush(STDIN_FILENO, TCIFLUSH);
}

long ClockMs(void)
{
    struct timespec Now;
    if (clock_gettime(CLOCK_MONOTONIC, &Now) != 0)
        return 0; // not on any system this runs on: the waits end at once
    return static_cast<long>(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}

bool KeysArriveWithin(int Ms)
{
    struct pollfd In = {STDIN_FILENO, POLLIN, 0};
    // A hang-up says nothing more will come.
    return poll(&In, 1, Ms) > 0 && (In.revents & POLLIN) != 0;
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
