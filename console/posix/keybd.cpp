// The keyboard on a POSIX system: the terminal of the person at hand, and
// standard input for answers given as lines.
#include "keybd.h"

#include "cursor.h"
#include "keys.h"
#include "platform.h"
#include "person.h"
#include "terminal.h"
#include "ttyin.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

enum : int {
    // Above every signal's number on the systems this runs on (Linux has
    // 64, the BSDs and macOS fewer; sigaction refuses a number it has
    // not): NSIG is no part of POSIX.
    SignalsBelow = 65
};

// Read by the signal handlers, so written only before they are installed,
// apart from Raw, which says whether the terminal is in one of our modes
// now, and Resumed, which says that a stop has just ended.
struct KeyboardType {
    bool Found;
    AnswererType Answerer;
    int Fd; // the person's terminal, read for keys, or -1
    struct termios Saved;
    struct termios Mode;
    volatile sig_atomic_t Raw;
    volatile sig_atomic_t Resumed;
    volatile sig_atomic_t Taken;     // the mode was set once: a continue may set it again
    volatile sig_atomic_t Continues; // continues seen, counted by the handler
    int ResumeFd;
    const char *Resume;
    size_t ResumeLength;
    int EraseFd;
    const char *volatile Erase;
    size_t EraseLength;
};

KeyboardType Keyboard = {false, InputAnswers, -1, {}, {}, 0, 0, 0, 0, -1, nullptr, 0, -1, nullptr, 0};

// The type-ahead rule: discards before the question went out, and each
// after the first once it did, throw away what is waiting; the first after
// it does not, as what came since came while the question was in sight.
struct TypeAheadType {
    bool Started;   // the question went out
    bool Discarded; // the first discard since has been made
};

TypeAheadType TypeAhead;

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

bool InForeground(void);

// Gives the terminal its mode back, from the foreground only: in the
// background (a SIGSTOP, then bg) the shell has it in its own mode, and a
// change would stop this process instead of ending it.
void RestoreMode(void)
{
    if (Keyboard.Raw) {
        const char *Erase = Keyboard.Erase;
        Keyboard.Erase = nullptr;
        if (InForeground()) {
            if (Erase != nullptr)
                (void)WriteAll(Keyboard.EraseFd, Erase, Keyboard.EraseLength);
            tcsetattr(Keyboard.Fd, TCSANOW, &Keyboard.Saved);
        }
        Keyboard.Raw = 0;
    }
}

// Puts the terminal in Mode with every signal held off, and notes it before
// they may come again: no handler can meet the terminal changed and not
// know that it is to be given back.
void SetMode(const struct termios *Mode)
{
    sigset_t All, Before;
    sigfillset(&All);
    sigprocmask(SIG_BLOCK, &All, &Before);
    if (tcsetattr(Keyboard.Fd, TCSANOW, Mode) == 0)
        Keyboard.Raw = 1;
    sigprocmask(SIG_SETMASK, &Before, nullptr);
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

// Replies to cursor requests still on their way would reach the shell
// after us (or while we are stopped): read first, within the round trip.
void TakeRepliesBeforeLeaving(void)
{
    if (Keyboard.Raw && InForeground())
        TakeRepliesAwaited();
}

// Gives the terminal back and lets the signal do what it would have done.
void EndBySignal(int Signal)
{
    TakeRepliesBeforeLeaving();
    RestoreMode();
    SetHandler(Signal, SIG_DFL);
    (void)raise(Signal); // delivered as the handler returns
}

// TRUE while this process's group is the terminal's foreground group: the
// only time it touches the terminal.
bool InForeground(void)
{
    return tcgetpgrp(Keyboard.Fd) == getpgrp();
}

// TRUE when the terminal is in the mode set here: what a stop the shell
// did not see (SIGSTOP, then fg) or a continue with no stop leaves.
bool ModeIsOurs(void)
{
    struct termios Now;
    const tcflag_t Flags = ICANON | ECHO | ECHONL | IEXTEN;
    return tcgetattr(Keyboard.Fd, &Now) == 0 && (Now.c_lflag & Flags) == (Keyboard.Mode.c_lflag & Flags) &&
           Now.c_cc[VMIN] == Keyboard.Mode.c_cc[VMIN] && Now.c_cc[VTIME] == Keyboard.Mode.c_cc[VTIME];
}

// Takes the terminal again after a stop (Ctrl-Z, SIGSTOP, a read from the
// background), in which the shell had it in its own mode: only once in its
// foreground, and only when the shell's mode is there; the read under way
// ends (EINTR) and asks again. Continued in the background it touches
// nothing: the next read stops it until fg.
void TakeBack(void)
{
    if (!Keyboard.Taken || !InForeground() || ModeIsOurs())
        return;
    SetMode(&Keyboard.Mode);
    Keyboard.Resumed = 1;
}

// Ctrl-Z: the terminal given back before the stop, and taken again after
// it; without job control nothing stops, and it is taken again at once.
void Suspend(int Signal)
{
    int Saved = errno;
    TakeRepliesBeforeLeaving();
    RestoreMode();
    SetHandler(Signal, SIG_DFL);
    sigset_t Stop;
    sigemptyset(&Stop);
    sigaddset(&Stop, Signal);
    sigprocmask(SIG_UNBLOCK, &Stop, nullptr);
    (void)raise(Signal); // stops here until continued
    // raise returns once the stop is over (the continue's handler has
    // taken the terminal back, where it could), whatever the analyser
    // believes.
    // cppcheck-suppress unreachableCode
    SetHandler(Signal, Suspend);
    // Without job control (a group no shell controls) nothing stopped and
    // no continue came: taken again here.
    TakeBack();
    errno = Saved;
}

// The end of any stop, or a continue that followed none.
void Resume(int Signal)
{
    (void)Signal;
    int Saved = errno;
    Keyboard.Continues = Keyboard.Continues + 1;
    TakeBack();
    errno = Saved;
}

// Stopped until this process's group is the terminal's foreground group,
// as a read of the terminal from the background stops any program: the
// shell's fg, or sudo, brings it there. FALSE when nothing can (SIGTTIN
// ignored, or a group that no shell controls, which the system does not
// stop).
bool AwaitForeground(void)
{
    while (!InForeground()) {
        struct sigaction Old;
        if (sigaction(SIGTTIN, nullptr, &Old) != 0 || Old.sa_handler == SIG_IGN)
            return false;
        sig_atomic_t Before = Keyboard.Continues;
        (void)kill(-getpgrp(), SIGTTIN); // stops here until continued
        if (Keyboard.Continues == Before)
            return false;
    }
    return true;
}

// The shell's own lines have most likely pushed the question away: it is
// written again, on a line of its own. A failed write changes nothing: the
// question still waits.
void AskAgainNow(void)
{
    Keyboard.Resumed = 0;
    if (Keyboard.Resume == nullptr)
        return;
    CursorPlaceType Cursor = {0, 0};
    bool AtLineStart = !IsPlainTerminal() && AskCursor(Keyboard.ResumeFd, ReplyWaitMs(), &Cursor) && Cursor.Col == 1;
    if (!AtLineStart)
        (void)WriteAll(Keyboard.ResumeFd, "\r\n", 2);
    (void)WriteAll(Keyboard.ResumeFd, Keyboard.Resume, Keyboard.ResumeLength);
}

// Waits until Fd has a byte or an end to read, for a parent that left it
// non-blocking.
void AwaitInput(int Fd)
{
    struct pollfd In = {Fd, POLLIN, 0};
    (void)poll(&In, 1, -1);
}

// The next byte from the person's terminal, KeyEnd (the terminal hung up),
// or KeyTimedOut when TimeoutMs (not -1) passes; KeyResumed when, with a
// time set, a stop ended (the time is the caller's to begin again).
int ReadByte(int TimeoutMs)
{
    for (;;) {
        if (Keyboard.Resumed) {
            AskAgainNow();
            if (TimeoutMs >= 0)
                return KeyResumed;
        }
        int Early = TakeKeptKey(); // a key that came with a cursor report
        if (Early >= 0)
            return Early;
        // Continued in the background (bg), it waits stopped for fg, and
        // neither reads nor counts a time meanwhile.
        if (!InForeground()) {
            if (!AwaitForeground())
                return KeyEnd;
            continue;
        }
        // A cursor report still on its way is read as one, never as keys.
        if (RepliesAwaited() > 0) {
            CursorPlaceType Reply;
            int Wait = TimeoutMs >= 0 && TimeoutMs < ReplyWaitMs() ? TimeoutMs : ReplyWaitMs();
            TerminalSentType Sent = TakeReplyOrKey(Wait, &Reply);
            if (Sent == NothingCame && Wait == TimeoutMs)
                return KeyTimedOut;
            if (Sent == NothingCame)
                GiveUpReplies();
            continue;
        }
        if (TimeoutMs >= 0) {
            struct pollfd In = {Keyboard.Fd, POLLIN, 0};
            int Ready = poll(&In, 1, TimeoutMs);
            if (Ready < 0 && errno == EINTR)
                continue;
            if (Ready == 0)
                return KeyTimedOut;
        }
        unsigned char Byte;
        ssize_t Got = read(Keyboard.Fd, &Byte, 1);
        if (Got == 1)
            return Byte;
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            AwaitInput(Keyboard.Fd);
            continue;
        }
        return KeyEnd;
    }
}

// Who answers: a person at the controlling terminal, wherever standard
// input is and whether or not this process is in the terminal's
// foreground; without one, standard input's lines, also when it is a
// terminal (another session's), which is then read as it is, never set in
// a mode of ours nor asked anything.
void FindOnce(void)
{
    if (Keyboard.Found)
        return;
    Keyboard.Found = true;
    int Tty = OpenTerminal("/dev/tty", O_RDWR);
    if (Tty >= 0) {
        Keyboard.Answerer = PersonAnswers;
        Keyboard.Fd = Tty;
        UseTerminalIn(Tty);
    }
}

} // namespace

AnswererType FindAnswerer(void)
{
    FindOnce();
    return Keyboard.Answerer;
}

int KeysTerminal(void)
{
    FindOnce();
    return Keyboard.Fd;
}

int OpenKeyboard(void)
{
    if (FindAnswerer() != PersonAnswers)
        return 0;
    if (tcgetattr(Keyboard.Fd, &Keyboard.Saved) != 0)
        return -1;
    Keyboard.Mode = Keyboard.Saved;
    // Keys one at a time and unseen; signals and output as they were.
    Keyboard.Mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    Keyboard.Mode.c_cc[VMIN] = 1;
    Keyboard.Mode.c_cc[VTIME] = 0;
    for (int Signal = 1; Signal < SignalsBelow; Signal++)
        if (EndsTheProcess(Signal))
            HandleUnlessIgnored(Signal, EndBySignal);
    HandleUnlessIgnored(SIGTSTP, Suspend);
    SetHandler(SIGCONT, Resume);
    // Only a full table of exit hooks refuses one; the program's own ways
    // out call CloseKeyboard themselves.
    (void)atexit(CloseKeyboard);
    // The question waits for the foreground: in the background the terminal
    // is the shell's. A terminal that cannot be had is no answer.
    if (!AwaitForeground()) {
        Keyboard.Answerer = NobodyAnswers;
        return -1;
    }
    SetMode(&Keyboard.Mode);
    Keyboard.Taken = 1;
    return Keyboard.Raw ? 0 : -1;
}

void AskAgainAfterStop(int Fd, const char *Bytes, size_t Length)
{
    Keyboard.Resume = nullptr; // the read loop tests it first
    Keyboard.ResumeFd = Fd;
    Keyboard.ResumeLength = Length;
    Keyboard.Resume = Bytes;
}

void EraseOnWayOut(int Fd, const char *Bytes, size_t Length)
{
    Keyboard.Erase = nullptr; // the handlers test it first
    Keyboard.EraseFd = Fd;
    Keyboard.EraseLength = Length;
    Keyboard.Erase = Bytes;
}

void CloseKeyboard(void)
{
    // A request for the cursor's place still unanswered would be answered
    // to the shell after us: its reply is read first.
    if (Keyboard.Raw)
        TakeRepliesAwaited();
    RestoreMode();
}

void StartQuestion(void)
{
    if (!IsKeyboard())
        return;
    tcflush(Keyboard.Fd, TCIFLUSH);
    DropKeptKeys();
    TypeAhead.Started = true;
    TypeAhead.Discarded = false;
}

bool IsKeyboard(void)
{
    return FindAnswerer() == PersonAnswers;
}

void DiscardTypeAhead(void)
{
    if (!IsKeyboard())
        return;
    // Keys typed ahead of the question went as it went out (StartQuestion):
    // what came since, kept or waiting, came while it was in sight.
    if (TypeAhead.Started && !TypeAhead.Discarded) {
        TypeAhead.Discarded = true;
        return;
    }
    tcflush(Keyboard.Fd, TCIFLUSH);
    DropKeptKeys();
}

bool KeysArriveWithin(int Ms)
{
    if (KeptKeys() > 0)
        return true;
    struct pollfd In = {Keyboard.Fd, POLLIN, 0};
    // A hang-up says nothing more will come.
    return poll(&In, 1, Ms) > 0 && (In.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0 && (In.revents & POLLIN) != 0;
}

bool TakeEnter(int Ms)
{
    // A line end is found without taking anything else: with line editing
    // on (and echo still off), the terminal has a line to read only once a
    // line end comes, and a line of one byte is a line end alone. Bytes
    // already waiting, or a longer line, are left for the next reader.
    // A cursor report still on its way is read first: in line mode it would
    // wait for a line end, and reach the shell. The window runs meanwhile.
    DeadlineType End = DeadlineIn(Ms);
    TakeRepliesAwaited();
    if (KeptKeys() > 0)
        return false;
    struct termios Lines = Keyboard.Mode;
    Lines.c_lflag |= ICANON;
    SetMode(&Lines);
    int Waiting = 0;
    if (ioctl(Keyboard.Fd, FIONREAD, &Waiting) != 0 || Waiting != 0)
        return false;
    struct pollfd In = {Keyboard.Fd, POLLIN, 0};
    while (!HasPassed(End)) {
        int Ready = poll(&In, 1, MsUntil(End));
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready <= 0 || (In.revents & POLLIN) == 0 || ioctl(Keyboard.Fd, FIONREAD, &Waiting) != 0 || Waiting != 1)
            return false;
        char Byte;
        return read(Keyboard.Fd, &Byte, 1) == 1;
    }
    return false;
}

int ReadKeyFor(int TimeoutMs)
{
    if (!IsKeyboard())
        return KeyEnd;
    DeadlineType End = DeadlineIn(TimeoutMs);
    int Byte = ReadByte(TimeoutMs);
    if (Byte < 0) // KeyEnd, KeyTimedOut, KeyResumed
        return Byte;
    KeyStateType State = {};
    State.CodePage = HasOwnCodePage();
    int32_t Key = KeyStep(&State, static_cast<unsigned char>(Byte));
    while (Key == KeyMore) {
        // A key's next byte comes within the gap, and never past the time
        // given: bytes that keep coming never stretch it.
        int Gap = TimeoutMs >= 0 && MsUntil(End) < KeyGapMs ? MsUntil(End) : KeyGapMs;
        Byte = ReadByte(Gap);
        if (Byte == KeyEnd)
            return KeyEnd;
        // A stop within a key's bytes ends the key as a pause would.
        bool Paused = Byte == KeyTimedOut || Byte == KeyResumed;
        Key = Paused ? KeyTimeout(&State) : KeyStep(&State, static_cast<unsigned char>(Byte));
    }
    return Key;
}

int getch(void)
{
    return ReadKeyFor(-1);
}

int32_t ReadInput(char *Buf, int32_t Size)
{
    for (;;) {
        ssize_t Got = read(STDIN_FILENO, Buf, static_cast<size_t>(Size));
        if (Got >= 0)
            return static_cast<int32_t>(Got);
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            AwaitInput(STDIN_FILENO);
        else if (errno != EINTR)
            return -1;
    }
}

bool InputArrivesWithin(int Ms)
{
    struct pollfd In = {STDIN_FILENO, POLLIN, 0};
    for (DeadlineType End = DeadlineIn(Ms);;) {
        int Ready = poll(&In, 1, MsUntil(End));
        if (Ready >= 0 || errno != EINTR)
            return Ready != 0; // an error is for the read to report
    }
}

int64_t InputPosition(void)
{
    // A terminal may say it seeks: it is read as a pipe is.
    if (IsTerminal(STDIN_FILENO))
        return -1;
    return static_cast<int64_t>(lseek(STDIN_FILENO, 0, SEEK_CUR));
}

void SeekInput(int64_t Position)
{
    (void)lseek(STDIN_FILENO, static_cast<off_t>(Position), SEEK_SET);
}
