/*
 * Runs a program or function in a forked child on a pseudo-terminal and plays the terminal's part,
 * so that tests can type, read the screen and see what is left at the end. Bytes read from the
 * master side collect in Raw and pass through FeedEmulator into libvterm, whose replies come back
 * through OnOutput to the child. It all runs on the calling thread: output moves only while a
 * waiting method calls Pump, so a test must wait through the class and not sleep. Wait ends a run
 * by reaping the child and draining what it wrote, and only then are Raw and the screen complete.
 */
#include "term.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <grp.h>
#include <iconv.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Written by the test after the child ends; seen on the master side, it
// marks that every byte the child wrote has been read.
const char EndMark[] = "\x1b_end-of-run\x1b\\";

// Counted on a clock that does not jump when the system time is set, so only differences between
// two results mean anything.
long NowMs()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Kept apart from the console's encoder: the screen read back must not share
// a fault with what wrote it.
void AppendUtf8(std::string &Out, uint32_t Char)
{
    if (Char < 0x80) {
        Out += static_cast<char>(Char);
    } else if (Char < 0x800) {
        // For example 0x9B becomes C2 9B: 0x9B >> 6 is 2, and its low six bits are 0x1B.
        Out += static_cast<char>(0xC0 | (Char >> 6));
        Out += static_cast<char>(0x80 | (Char & 0x3F));
    } else if (Char < 0x10000) {
        // For example 0xFFFD becomes EF BF BD: the top four bits are 0xF, the middle six 0x3F, the
        // low six 0x3D.
        Out += static_cast<char>(0xE0 | (Char >> 12));
        Out += static_cast<char>(0x80 | ((Char >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Char & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Char >> 18));
        Out += static_cast<char>(0x80 | ((Char >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Char >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Char & 0x3F));
    }
}

// Runs in the child after the fork, so clearing the environment leaves the test's own alone.
void BuildEnv(const std::vector<std::string> &Extra)
{
    // Values are copied into strings here, before clearenv() below takes away what getenv()
    // pointed at.
    std::vector<std::string> Env = {"TERM=xterm", "LANG=C.UTF-8"};
    for (const char *Keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "PATH"})
        if (const char *Value = getenv(Keep))
            Env.push_back(std::string(Keep) + "=" + Value);
    for (const std::string &Entry : Extra) {
        std::string Name = Entry.substr(0, Entry.find('='));
        // The "=" is part of the comparison, so that an entry for TERM does not also remove one
        // for TERMINFO.
        for (auto It = Env.begin(); It != Env.end();)
            It = It->compare(0, Name.size() + 1, Name + "=") == 0 ? Env.erase(It) : It + 1;
        // "TERM=" is five bytes, just the name and its "=", so it has only removed the old entry
        // and adds nothing.
        if (Entry.size() > Name.size() + 1)
            Env.push_back(Entry);
    }
    clearenv();
    // putenv() keeps the pointer it is given and not a copy, so each string must outlive this
    // function and is not freed.
    for (const std::string &Entry : Env)
        putenv(strdup(Entry.c_str()));
}

} // namespace

Term::Term(CharsetType Charset, TermSize Size)
    : Utf8(Charset == CharsetType::Utf8), Euc(Charset == CharsetType::EucJp), Dims(Size)
{
    // Indexed by the value of CharsetType, so the order here must be that of the enum.
    static const char *const Names[] = {"UTF-8", "ISO-8859-1", "ISO-8859-15", "KOI8-R", "EUC-JP", "BIG5-HKSCS"};
    if (!Utf8) {
        iconv_t Converter = iconv_open("UTF-8", Names[static_cast<int>(Charset)]);
        if (Converter == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("no converter for the terminal's charset");
        Decoder = Converter;
    }
    struct winsize Window = {};
    Window.ws_row = static_cast<unsigned short>(Size.Rows);
    Window.ws_col = static_cast<unsigned short>(Size.Cols);
    if (openpty(&Master, &Slave, nullptr, nullptr, &Window) != 0)
        throw std::runtime_error(std::string("openpty: ") + strerror(errno));
    // Without this an executed program would inherit the terminal's master side and a spare
    // descriptor of the slave. The copies dup2() makes for descriptors 0 to 2 do not carry the
    // flag and stay open.
    fcntl(Master, F_SETFD, FD_CLOEXEC);
    fcntl(Slave, F_SETFD, FD_CLOEXEC);
    Vt = vterm_new(Size.Rows, Size.Cols);
    // The emulator takes UTF-8 for every charset, since FeedEmulator converts the others before it
    // hands them over.
    vterm_set_utf8(Vt, 1);
    Scr = vterm_obtain_screen(Vt);
    // libvterm keeps the pointer to this table, so it must outlive the constructor. All terminals
    // share it; the user pointer passed with it tells the callbacks which Term they serve.
    static VTermScreenCallbacks Callbacks = {};
    Callbacks.settermprop = OnSetTermProp;
    Callbacks.bell = OnBell;
    vterm_screen_set_callbacks(Scr, &Callbacks, this);
    vterm_screen_reset(Scr, 1);
    vterm_output_set_callback(Vt, OnOutput, this);
}

void Term::Resize(TermSize Size)
{
    Pump(0); // what came before is drawn at the size it came for
    struct winsize Window = {};
    Window.ws_row = static_cast<unsigned short>(Size.Rows);
    Window.ws_col = static_cast<unsigned short>(Size.Cols);
    // The size is kept in three places that must agree: the emulator's, Dims, by which Row and
    // Screen count, and the kernel's, which the program asks for.
    vterm_set_size(Vt, Size.Rows, Size.Cols);
    Dims = Size;
    if (ioctl(Master, TIOCSWINSZ, &Window) != 0)
        throw std::runtime_error(std::string("TIOCSWINSZ: ") + strerror(errno));
}

Term::~Term()
{
    // Once Wait has reaped the child, its number may belong to another process, so it is not
    // signalled then. The waitpid() after the kill leaves no zombie behind.
    if (Pid > 0 && !Exited) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    // A descriptor closed earlier was set to -1 by whoever closed it, so none is closed twice.
    for (int Fd : {Master, Slave, StdoutPipe, StdinPipe})
        if (Fd >= 0)
            close(Fd);
    vterm_free(Vt);
    if (Decoder != nullptr)
        iconv_close(static_cast<iconv_t>(Decoder));
}

int Term::OnSetTermProp(VTermProp Prop, VTermValue *Value, void *User)
{
    if (Prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<Term *>(User)->CursorShown = Value->boolean != 0;
    return 1;
}

// Called by libvterm, in the middle of vterm_input_write(), with what the terminal answers to a
// query. The reply goes in at the master side, where typed keys go in too.
void Term::OnOutput(const char *Bytes, size_t Length, void *User)
{
    Term *T = static_cast<Term *>(User);
    if (!T->Answers)
        return;
    // Counts one reply for each call while Answers is on. With ReplyDelaysMs {0, 300} the first
    // goes out at once, the second 300 ms late, and later ones at once again.
    size_t Reply = T->RepliesSent++;
    int Held = Reply < T->ReplyDelaysMs.size() ? T->ReplyDelaysMs[Reply] : 0;
    // A reply that goes through the queue is sent whole: ReplySplitMs counts only for one written
    // directly.
    if (T->DelayMs > 0 || Held > 0) {
        T->ToPrograms.push_back({NowMs() + T->DelayMs + Held, std::string(Bytes, Length)});
        return;
    }
    // A reply such as ESC [ 2 ; 3 R, six bytes, is cut into three and three.
    size_t First = T->ReplySplitMs > 0 ? Length / 2 : Length;
    // Called from inside the emulator, which must not be unwound: a reply
    // that is lost shows as a program that was not answered.
    if (write(T->Master, Bytes, First) != static_cast<ssize_t>(First))
        perror("terminal reply");
    if (First == Length)
        return;
    // The whole harness sleeps here, so no output of the child is read between the two pieces.
    std::this_thread::sleep_for(std::chrono::milliseconds(T->ReplySplitMs));
    if (write(T->Master, Bytes + First, Length - First) != static_cast<ssize_t>(Length - First))
        perror("terminal reply");
}

int Term::OnBell(void *User)
{
    static_cast<Term *>(User)->BellCount++;
    return 1;
}

// Goes round Raw and the charset's decoder: the bytes are taken as UTF-8 and do not count as
// output of the run.
void Term::Preload(const std::string &Bytes)
{
    vterm_input_write(Vt, Bytes.data(), Bytes.size());
}

// Forks and sets up the child's session, descriptors, user, folder and environment, then calls
// Child there. The redirections are made in sequence and a later one wins: a file named for
// standard output replaces the pipe, and closing comes last. Child should not return; if it does,
// the child process ends with 127.
void Term::Launch(const std::function<void()> &Child, const RunOptions &Options)
{
    // The -1 stands for a pipe that was not asked for, which both sides test after the fork.
    int OutPipe[2] = {-1, -1};
    int InPipe[2] = {-1, -1};
    if ((Options.StdoutToPipe || (Options.NoTerminal && Options.StdoutPath.empty())) && pipe2(OutPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    if (Options.StdinFromPipe && pipe2(InPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    Pid = fork();
    if (Pid < 0)
        throw std::runtime_error("fork");
    if (Pid == 0) {
        // Leaves the test's session and its terminal. Only a session leader without a controlling
        // terminal can take one, so this comes before TIOCSCTTY.
        setsid();
        if (Options.NoTerminal) {
            int Null = open("/dev/null", O_RDWR);
            dup2(Null, 0);
            dup2(Null, 2);
        } else {
            if (!Options.NoSession)
                ioctl(Slave, TIOCSCTTY, 0);
            dup2(Slave, 0);
            dup2(Slave, 1);
            dup2(Slave, 2);
        }
        if (OutPipe[1] >= 0)
            dup2(OutPipe[1], 1);
        if (!Options.StdoutPath.empty()) {
            int Out = open(Options.StdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(Out, 1);
        }
        if (!Options.StderrPath.empty()) {
            int Err = open(Options.StderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(Err, 2);
        }
        if (InPipe[0] >= 0)
            dup2(InPipe[0], 0);
        if (!Options.StdinPath.empty()) {
            int In = open(Options.StdinPath.c_str(), O_RDONLY);
            dup2(In, 0);
        }
        // /dev/tty means the controlling terminal, so this works only after TIOCSCTTY above; with
        // NoSession or NoTerminal the open fails and the child ends with 126.
        if (Options.StdoutReadOnly) {
            int Tty = open("/dev/tty", O_RDONLY);
            if (Tty < 0 || dup2(Tty, STDOUT_FILENO) < 0)
                _exit(126);
            close(Tty);
        }
        if (Options.CloseStdout)
            close(1);
        if (Options.CloseStdin)
            close(0);
        // The groups go first, since after setuid() the process no longer has the right to change
        // them. The files above are opened with the test's rights, while chdir() below is judged
        // by those of nobody.
        if (Options.AsNobody) {
            struct passwd *Nobody = getpwnam("nobody");
            if (Nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(Nobody->pw_gid) != 0 ||
                setuid(Nobody->pw_uid) != 0)
                _exit(125);
        }
        if (!Options.Dir.empty() && chdir(Options.Dir.c_str()) != 0)
            _exit(126);
        // An ignored signal stays ignored across exec, so the program gets the default whatever
        // the test process has set.
        signal(SIGPIPE, SIG_DFL);
        struct rlimit NoCore = {0, 0}; // a test that ends a child by SIGQUIT leaves no core
        setrlimit(RLIMIT_CORE, &NoCore);
        BuildEnv(Options.Env);
        Child();
        _exit(127);
    }
    // The parent must give up its write end: while it is open, reading the pipe never reports the
    // end, and Drain would wait out its deadline.
    if (OutPipe[1] >= 0) {
        close(OutPipe[1]);
        StdoutPipe = OutPipe[0];
    }
    if (InPipe[0] >= 0) {
        close(InPipe[0]);
        StdinPipe = InPipe[1];
    }
}

void Term::Start(const std::vector<std::string> &Argv, const RunOptions &Options)
{
    Launch(
        [&Argv] {
            // Args only points into Argv, which the child has in its own copy of the memory.
            // Args[0] must be a path, as execv() does not search PATH.
            std::vector<char *> Args;
            for (const std::string &Arg : Argv)
                Args.push_back(const_cast<char *>(Arg.c_str()));
            Args.push_back(nullptr);
            execv(Args[0], Args.data());
            perror("execv");
        },
        Options);
}

void Term::StartFunction(const std::function<int()> &Body, const RunOptions &Options)
{
    // exit() and not _exit(), so that buffered output is flushed. It also runs the exit handlers
    // inherited from the test, which is why the one in ScratchDir compares process numbers.
    Launch([&Body] { exit(Body()); }, Options);
}

void Term::Type(const std::string &Keys)
{
    // Must come before the keys are sent: a program quick to read them would otherwise have that
    // read counted already, and WaitReading would wait for one more.
    NoteReads();
    if (DelayMs > 0) {
        Send(Keys);
        return;
    }
    if (write(Master, Keys.data(), Keys.size()) != static_cast<ssize_t>(Keys.size()))
        throw std::runtime_error("typing failed");
}

void Term::Send(const std::string &Bytes)
{
    ToPrograms.push_back({NowMs() + DelayMs, Bytes});
}

// Hands on what the link has held long enough, each way.
void Term::Deliver()
{
    long Now = NowMs();
    // Only the front is looked at, so a reply held longer also holds back whatever was queued
    // behind it, and bytes keep their order.
    while (!ToPrograms.empty() && ToPrograms.front().DueMs <= Now) {
        const std::string &Bytes = ToPrograms.front().Bytes;
        if (write(Master, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
            perror("over the link");
        ToPrograms.pop_front();
    }
    // Raw grows when a piece leaves the link, not when it is read. With DelayMs 100, a query read
    // at 0 reaches the emulator at 100 at the earliest, and its answer is then queued for 200.
    while (!ToScreen.empty() && ToScreen.front().DueMs <= Now) {
        Raw += ToScreen.front().Bytes;
        ToScreen.pop_front();
        FeedEmulator();
    }
}

// The earliest time at which Deliver has something to do, or -1 with both queues empty. The fronts
// are enough, since nothing passes them.
long Term::NextDueMs() const
{
    long Next = -1;
    for (const std::deque<Held> *Queue : {&ToPrograms, &ToScreen})
        if (!Queue->empty() && (Next < 0 || Queue->front().DueMs < Next))
            Next = Queue->front().DueMs;
    return Next;
}

int Term::UnreadInput() const
{
    int Waiting = 0;
    return ioctl(Slave, FIONREAD, &Waiting) == 0 ? Waiting : -1;
}

void Term::HangUp()
{
    close(Master);
    // poll() skips a negative descriptor, so Pump can still be called, and Drain sees by it that
    // no end mark can come.
    Master = -1;
}

void Term::Feed(const std::string &Bytes)
{
    // Blocks while the pipe is full, and nothing is pumped meanwhile.
    if (write(StdinPipe, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
        throw std::runtime_error("feeding failed");
}

void Term::CloseFeed()
{
    close(StdinPipe);
    StdinPipe = -1;
}

void Term::ResumeOutput()
{
    tcflow(Slave, TCOON);
}

void Term::Signal(int Number)
{
    kill(Pid, Number);
}

// Reads what is there within TimeoutMs, from the terminal and the stdout pipe.
void Term::Pump(int TimeoutMs)
{
    Deliver();
    // Shortens the wait so that a held piece is not late: with 50 ms to wait and a piece due in
    // 12, poll() gets 12, and 0 if it is overdue.
    long Next = NextDueMs();
    if (Next >= 0 && Next - NowMs() < TimeoutMs)
        TimeoutMs = static_cast<int>(Next - NowMs() > 0 ? Next - NowMs() : 0);
    struct pollfd Fds[2] = {{Master, POLLIN, 0}, {StdoutPipe, POLLIN, 0}};
    int Count = StdoutPipe >= 0 ? 2 : 1;
    // A time-out and a poll() cut short by a signal are treated alike, since the callers loop on
    // their own deadlines.
    if (poll(Fds, static_cast<nfds_t>(Count), TimeoutMs) <= 0) {
        Deliver();
        return;
    }
    char Buf[65536];
    // At most one read for each call, so one Pump need not take all there is.
    if (Fds[0].revents & POLLIN) {
        ssize_t Got = read(Master, Buf, sizeof Buf);
        if (Got > 0 && DelayMs > 0) {
            ToScreen.push_back({NowMs() + DelayMs, std::string(Buf, static_cast<size_t>(Got))});
        } else if (Got > 0) {
            Raw.append(Buf, static_cast<size_t>(Got));
            FeedEmulator();
        }
    }
    // When the last writer is gone and the pipe is empty, poll() may report POLLHUP alone. The
    // read then returns 0 and the pipe is closed, which Drain waits for.
    if (Count == 2 && (Fds[1].revents & (POLLIN | POLLHUP))) {
        ssize_t Got = read(StdoutPipe, Buf, sizeof Buf);
        if (Got > 0) {
            Stdout.append(Buf, static_cast<size_t>(Got));
        } else {
            close(StdoutPipe);
            StdoutPipe = -1;
        }
    }
    Deliver();
}

// Passes what arrived to the emulator, up to the end mark or what may be
// the start of one.
void Term::FeedEmulator()
{
    // Without the zero byte that ends the string literal.
    const size_t MarkLength = sizeof EndMark - 1;
    // Once the mark has arrived, Fed stops just before it, so the emulator never sees the mark.
    size_t Limit = Raw.find(EndMark, Fed);
    if (Limit == std::string::npos) {
        Limit = Raw.size();
        // Tries the longest possible beginning of the mark first. If Raw ends in "abc", ESC, "_e",
        // the last three bytes are held back; if the next ones do not go on as the mark does, they
        // are fed then. The min() keeps the search from going back before Fed.
        for (size_t Part = std::min(MarkLength - 1, Raw.size() - Fed); Part > 0; Part--)
            if (Raw.compare(Raw.size() - Part, Part, EndMark, Part) == 0) {
                Limit = Raw.size() - Part;
                break;
            }
    }
    if (Limit > Fed && Utf8) {
        vterm_input_write(Vt, Raw.data() + Fed, Limit - Fed);
    } else if (Limit > Fed) {
        // Through the charset: 0x80-0x9F stay the C1 controls they are to
        // a terminal in 8-bit mode; a character cut off at the end waits
        // for the rest of its bytes.
        std::string Decoded;
        size_t At = Fed;
        // An EUC charset's single shifts (SS2, SS3) lead a character of
        // its own: they go to the decoder with it.
        auto IsControl = [&](size_t i) {
            unsigned char B = static_cast<unsigned char>(Raw[i]);
            unsigned char Next = i + 1 < Limit ? static_cast<unsigned char>(Raw[i + 1]) : 0;
            // In EUC-JP, 0x8E 0xB1 is one character and goes to the decoder, while 0x8E 0x41 is a
            // control and then an "A".
            return B >= 0x80 && B <= 0x9F && !(Euc && (B == 0x8E || B == 0x8F) && Next >= 0xA1 && Next <= 0xFE);
        };
        while (At < Limit) {
            unsigned char Byte = static_cast<unsigned char>(Raw[At]);
            if (IsControl(At)) {
                AppendUtf8(Decoded, Byte);
                At++;
                continue;
            }
            // Takes the longest stretch without a control, so that iconv() is given whole
            // characters where it can be.
            size_t End = At;
            while (End < Limit && !IsControl(End))
                End++;
            char *In = &Raw[At];
            size_t InLeft = End - At;
            char Buf[4096];
            char *Out = Buf;
            size_t OutLeft = sizeof Buf;
            size_t Done = iconv(static_cast<iconv_t>(Decoder), &In, &InLeft, &Out, &OutLeft);
            Decoded.append(Buf, static_cast<size_t>(Out - Buf));
            // InLeft is what iconv() did not take. A stretch whose text overfills Buf ends the
            // call early with neither error below, and the loop goes on from here with the rest.
            At = End - InLeft;
            if (Done == static_cast<size_t>(-1) && errno == EILSEQ) {
                // One byte that fits no character shows as U+FFFD and is stepped over; without the
                // step the loop would meet it forever.
                AppendUtf8(Decoded, 0xFFFD);
                At++;
            } else if (Done == static_cast<size_t>(-1) && errno == EINVAL) {
                break;
            }
        }
        vterm_input_write(Vt, Decoded.data(), Decoded.size());
        // Fed is set back to the first byte not decoded. If 0xA4 of an EUC-JP pair comes alone, it
        // stays in Raw and is decoded when 0xA2 has followed.
        Limit = At;
    }
    Fed = Limit;
}

void Term::Drain()
{
    if (Master < 0)
        return; // hung up: nothing more comes
    // Written on the slave side, the mark queues behind everything the child wrote there.
    if (write(Slave, EndMark, sizeof EndMark - 1) != static_cast<ssize_t>(sizeof EndMark - 1))
        throw std::runtime_error("end mark");
    long Deadline = NowMs() + 5000;
    // Waits for both the mark and the end of the stdout pipe. A process the child left behind with
    // that pipe open keeps this going to the deadline, after which it returns without an error.
    while (NowMs() < Deadline && (Raw.find(EndMark) == std::string::npos || StdoutPipe >= 0))
        Pump(50);
    // Fed stands where the mark began, so once the mark is cut out, it points at whatever comes
    // next.
    size_t At = Raw.find(EndMark);
    if (At != std::string::npos)
        Raw.erase(At, sizeof EndMark - 1);
}

bool Term::WaitUntil(const std::function<bool()> &Ready, int TimeoutMs)
{
    long Deadline = NowMs() + TimeoutMs;
    // Ready is asked before the clock, so a condition that already holds succeeds even with a
    // time-out of 0. The short Pump has it asked again at least about every 20 ms, also when it
    // depends on something other than output.
    while (!Ready()) {
        if (NowMs() >= Deadline)
            return false;
        Pump(20);
    }
    return true;
}

void Term::Idle(int Ms)
{
    WaitUntil([] { return false; }, Ms);
}

bool Term::WaitForText(const std::string &Text, int TimeoutMs)
{
    // Trailing blanks are cut from each row, so a prompt "$ " at the end of a row is found only as
    // "$". Text that runs over two rows has a newline between its parts.
    return WaitUntil([&] { return Screen().find(Text) != std::string::npos; }, TimeoutMs);
}

int Term::Wait(int TimeoutMs)
{
    long Deadline = NowMs() + TimeoutMs;
    while (!Exited) {
        // Polled and not waited for, because a child that writes more than the terminal holds
        // would block until Pump reads, and never end. On a time-out the child is left running and
        // Wait can be called again; after the end, another call returns the same status.
        pid_t Done = waitpid(Pid, &Status, WNOHANG);
        if (Done == Pid) {
            Exited = true;
            break;
        }
        if (NowMs() >= Deadline)
            return -1;
        Pump(10);
    }
    Drain();
    return Status;
}

namespace {

// The system calls the harness waits on a program in, by the host's numbers
// (a program under qemu-user makes the host's calls, often the other of a
// pair: poll as ppoll on a target that has no poll).
struct CallNumber {
    long Number;
    SystemCall Call;
};
// A call not listed here counts as SystemCall::Other.
const CallNumber CallNumbers[] = {
    {SYS_read, SystemCall::Read},    {SYS_readv, SystemCall::Read}, {SYS_write, SystemCall::Write},
    {SYS_writev, SystemCall::Write}, {SYS_ppoll, SystemCall::Poll}, {SYS_pselect6, SystemCall::Poll},
#ifdef SYS_poll // not on every architecture
    {SYS_poll, SystemCall::Poll},
#endif
};

// The process and all below it.
std::vector<std::string> Family(const std::string &Pid)
{
    std::vector<std::string> All = {Pid};
    // Goes by index because push_back() may move the elements. The process itself stays first and
    // its first child second, on which ChildPid relies. A process that has ended gives an empty
    // list.
    for (size_t i = 0; i < All.size(); i++) {
        std::istringstream Children(ReadFile("/proc/" + All[i] + "/task/" + All[i] + "/children"));
        for (std::string Child; Children >> Child;)
            All.push_back(Child);
    }
    return All;
}

// Read calls the process has made to the end so far.
long ReadCalls(const std::string &Pid)
{
    std::istringstream Io(ReadFile("/proc/" + Pid + "/io"));
    for (std::string Name; Io >> Name;) {
        long Value = 0;
        Io >> Value;
        if (Name == "syscr:")
            return Value;
    }
    return -1;
}

// Asleep in a read of the terminal Tty (opened as itself or as /dev/tty,
// on any descriptor).
bool IsWaitingOnTerminal(const std::string &Pid, const std::string &Tty)
{
    std::string Stat = ReadFile("/proc/" + Pid + "/stat");
    // The name in parentheses may itself hold spaces or a ")", so the last one is looked for; the
    // state letter stands two characters after it, as in "12 (a) b) S".
    size_t Paren = Stat.rfind(')');
    if (Paren == std::string::npos || Paren + 2 >= Stat.size() || Stat[Paren + 2] != 'S')
        return false;
    // Stays empty when /proc says "running" and gives no number. The failed extraction then leaves
    // the number 0, which is that of read on x86-64, so the empty text is what rules the process
    // out.
    std::string Fd;
    char *End = nullptr;
    // A process that ends meanwhile leaves its system call half said.
    if (CallOf(std::stoi(Pid), &Fd) != SystemCall::Read || Fd.empty())
        return false;
    // The argument is in hex, as in "0x3"; anything left over after the number means it was not
    // one.
    unsigned long Number = strtoul(Fd.c_str(), &End, 16);
    if (*End != 0)
        return false;
    char Link[256];
    std::string Path = "/proc/" + Pid + "/fd/" + std::to_string(Number);
    // readlink() writes no ending zero, so the string is made from the length it returns.
    ssize_t Length = readlink(Path.c_str(), Link, sizeof Link - 1);
    std::string Name = Length > 0 ? std::string(Link, static_cast<size_t>(Length)) : "";
    return Name == Tty || Name == "/dev/tty";
}

} // namespace

SystemCall CallOf(pid_t Pid, std::string *FirstArgument)
{
    std::istringstream Call(ReadFile("/proc/" + std::to_string(Pid) + "/syscall"));
    long Number = -1;
    std::string Fd;
    Call >> Number >> Fd;
    if (FirstArgument != nullptr)
        *FirstArgument = Fd;
    for (const CallNumber &Known : CallNumbers)
        if (Known.Number == Number)
            return Known.Call;
    return SystemCall::Other;
}

void Term::NoteReads()
{
    ReadsAtType.clear();
    if (Pid > 0)
        for (const std::string &Member : Family(std::to_string(Pid)))
            ReadsAtType[Member] = ReadCalls(Member);
}

// Being asleep in a read is not enough: just after a key, the program may still sleep in the read
// that will take it. If 12 reads were noted at typing, the count must be 13 or more; a process
// started since then, or any when nothing was typed, counts at once.
bool Term::WaitReading(int TimeoutMs)
{
    return WaitUntil(
        [&] {
            int Waiting = 0;
            // Unread bytes mean that a read is about to return.
            if (ioctl(Slave, FIONREAD, &Waiting) != 0 || Waiting != 0)
                return false;
            for (const std::string &Member : Family(std::to_string(Pid))) {
                auto Noted = ReadsAtType.find(Member);
                // A read since the last keys were typed has taken them,
                // and this one waits for the next.
                if (IsWaitingOnTerminal(Member, ttyname(Slave)) &&
                    (Noted == ReadsAtType.end() || ReadCalls(Member) > Noted->second))
                    return true;
            }
            return false;
        },
        TimeoutMs);
}

pid_t Term::ChildPid() const
{
    std::vector<std::string> All = Family(std::to_string(Pid));
    return All.size() > 1 ? static_cast<pid_t>(std::stol(All[1])) : -1;
}

bool Term::WaitStopped(int TimeoutMs)
{
    long Deadline = NowMs() + TimeoutMs;
    for (;;) {
        int Got;
        // WUNTRACED has a stop reported as well as an end. Each stop is reported once, so a second
        // call waits for another.
        if (waitpid(Pid, &Got, WNOHANG | WUNTRACED) == Pid && WIFSTOPPED(Got))
            return true;
        if (NowMs() >= Deadline)
            return false;
        Pump(10);
    }
}

std::string Term::Row(int Row) const
{
    std::string Out;
    // The length of Out up to its last character that is not blank. Cells "a", empty, "b", " "
    // give "a b " with Kept at 3, so the row reads "a b".
    size_t Kept = 0;
    for (int Col = 0; Col < Dims.Cols; Col++) {
        VTermScreenCell Cell;
        vterm_screen_get_cell(Scr, VTermPos{Row - 1, Col}, &Cell);
        if (Cell.chars[0] == static_cast<uint32_t>(-1))
            continue; // right half of a wide character
        if (Cell.chars[0] == 0) {
            Out += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && Cell.chars[i] != 0; i++)
            AppendUtf8(Out, Cell.chars[i]);
        // A space that carries a combining character shows something, so it is kept.
        if (Cell.chars[0] != ' ' || Cell.chars[1] != 0)
            Kept = Out.size();
    }
    Out.resize(Kept);
    return Out;
}

std::string Term::Screen() const
{
    std::string Out;
    for (int R = 1; R <= Dims.Rows; R++)
        Out += Row(R) + "\n";
    return Out;
}

int Term::CursorRow() const
{
    VTermPos Pos;
    vterm_state_get_cursorpos(vterm_obtain_state(Vt), &Pos);
    return Pos.row + 1;
}

int Term::CursorCol() const
{
    VTermPos Pos;
    vterm_state_get_cursorpos(vterm_obtain_state(Vt), &Pos);
    return Pos.col + 1;
}

void Term::SetSlaveMode(const struct termios &Mode)
{
    // The mode belongs to the terminal and not to the descriptor, so the program sees the change
    // on its own.
    tcsetattr(Slave, TCSANOW, &Mode);
}

struct termios Term::SlaveMode() const
{
    struct termios Mode = {};
    tcgetattr(Slave, &Mode);
    return Mode;
}

void Pause(int Ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

std::string ProgramPath(const std::string &Name)
{
    // A variable that is set but empty counts as not set.
    const char *Dir = getenv("PANELMSG_PROGRAM_DIR");
    return std::string(Dir != nullptr && *Dir != 0 ? Dir : PROGRAM_DIR) + "/" + Name;
}

bool ProgramIsEmulated(const std::string &Name)
{
    // A file that cannot be read comes back empty and counts as not emulated.
    return ReadFile(ProgramPath(Name)).compare(0, 2, "#!") == 0;
}

std::string CopyOfProgram(const std::string &Name, const std::string &Dir)
{
    std::string From = ProgramPath(Name), To = Dir + "/" + Name, Text = ReadFile(From);
    size_t Open = Text.find('"'), Close = Open == std::string::npos ? Open : Text.find('"', Open + 1);
    std::string Copied = From;
    // An emulated program's script names its binary in quotes: the binary
    // is copied beside it, and the copy of the script names that.
    if (Text.compare(0, 2, "#!") == 0 && Close != std::string::npos) {
        // The first quoted text is taken. A script naming "/b/prog" has that path copied to
        // prog.bin in Dir, and its own copy names the new place; a native program is copied as it
        // is.
        Copied = Text.substr(Open + 1, Close - Open - 1);
        Text.replace(Open + 1, Close - Open - 1, To + ".bin");
    }
    // The shell gets the paths in single quotes, so they must hold none themselves.
    std::string Copy = "cp '" + Copied + "' '" + (Copied == From ? To : To + ".bin") + "'";
    if (system(Copy.c_str()) != 0)
        throw std::runtime_error("cannot copy " + Copied);
    if (Copied != From) {
        WriteFile(To, Text);
        // A file written by WriteFile has no right to be executed, and another user must be able
        // to run it.
        chmod(To.c_str(), 0755);
    }
    return To;
}

bool ProgramIsStatic(const std::string &Name)
{
    // An emulated program's script names the program in quotes.
    std::string Elf = ReadFile(ProgramPath(Name));
    if (Elf.compare(0, 2, "#!") == 0) {
        size_t Open = Elf.find('"'), Close = Elf.find('"', Open + 1);
        if (Open == std::string::npos || Close == std::string::npos)
            return false;
        Elf = ReadFile(Elf.substr(Open + 1, Close - Open - 1));
    }
    return ElfIsStatic(Elf);
}

// The 64 bytes asked for cover the longer of the two ELF headers, so the fixed offsets below stay
// inside Elf. The signature is written in two literals because "E" is a hex digit and would join
// the \x7f.
bool ElfIsStatic(const std::string &Elf)
{
    // The ELF program headers: a dynamically linked program has an
    // interpreter among them (PT_INTERP, 3). Numbers are in the file's own
    // byte order.
    if (Elf.size() < 64 || Elf.compare(0, 4,
                                       "\x7f"
                                       "ELF") != 0)
        return false;
    bool Wide = Elf[4] == 2; // 64-bit
    bool Big = Elf[5] == 2;  // big-endian (s390x, some MIPS and PowerPC)
    auto Number = [&](size_t At, size_t Bytes) {
        uint64_t Value = 0;
        // Goes from the most significant byte down: 03 00 00 00 is read from its end in a
        // little-endian file and gives 3, as 00 00 00 03 does in a big-endian one.
        for (size_t i = 0; i < Bytes; i++)
            Value = Value << 8 | static_cast<unsigned char>(Elf[Big ? At + i : At + Bytes - 1 - i]);
        return Value;
    };
    uint64_t Table = Wide ? Number(32, 8) : Number(28, 4);
    uint64_t Size = Wide ? Number(54, 2) : Number(42, 2), Count = Wide ? Number(56, 2) : Number(44, 2);
    // Stops at the last entry that lies wholly in the file, so one cut short is not read past its
    // end.
    for (uint64_t i = 0; i < Count && Table + (i + 1) * Size <= Elf.size(); i++)
        if (Number(Table + i * Size, 4) == 3)
            return false;
    return true;
}

std::string ReadFile(const std::string &Path)
{
    // A file that cannot be opened gives an empty string and no error, on which the /proc readers
    // rely when a process ends. Reading to the end, without asking for the size, suits /proc
    // files, which report a size of 0.
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Out;
    Out << In.rdbuf();
    return Out.str();
}

void WriteFile(const std::string &Path, const std::string &Bytes)
{
    std::ofstream Out(Path, std::ios::binary);
    Out << Bytes;
}

std::string ScratchDir()
{
    static std::vector<std::string> Made;
    static pid_t Owner = getpid();
    // An array and not a pointer to a literal, since mkdtemp() writes the name it chose over the
    // X's.
    char Template[] = "/tmp/panelmsg-test-XXXXXX";
    if (mkdtemp(Template) == nullptr)
        throw std::runtime_error("mkdtemp");
    // True only for the first folder, so the handlers are set once. The exit handler is registered
    // after Made was constructed and so runs before Made is destroyed.
    if (Made.empty()) {
        // Gone on every way out a test run has: its end, and the signals a
        // killed make test sends. A file a test made immutable (one that
        // stands for what cannot be deleted) is made deletable again first.
        atexit([] {
            if (getpid() != Owner) // a child run by a test ends too
                return;
            // Only the status of rm counts here; chattr may fail, as on a file system without such
            // flags.
            for (const std::string &Dir : Made)
                if (system(("chattr -R -i '" + Dir + "' 2>/dev/null; rm -rf '" + Dir + "'").c_str()) != 0)
                    fprintf(stderr, "could not remove %s\n", Dir.c_str());
        });
        // Turns the signal into an ordinary exit so that the handler above runs: SIGTERM, 15, ends
        // the test with 143.
        for (int Signal : {SIGINT, SIGTERM, SIGHUP})
            signal(Signal, [](int Caught) { exit(128 + Caught); });
    }
    Made.push_back(Template);
    return Template;
}

Outcome Finish(Term &T, int TimeoutMs, bool *Ended)
{
    Outcome R;
    // Comes before everything read below, because Wait drains the last output into the screen, Raw
    // and Stdout. After a time-out they hold what had come by then.
    int Raw = T.Wait(TimeoutMs);
    bool Normal = Raw != -1 && WIFEXITED(Raw);
    if (Ended != nullptr)
        *Ended = Normal;
    R.Status = Normal ? WEXITSTATUS(Raw) : -1;
    R.Screen = T.Screen();
    R.Stdout = T.Stdout;
    R.CursorRow = T.CursorRow();
    R.CursorCol = T.CursorCol();
    R.CursorVisible = T.CursorVisible();
    R.Bells = T.Bells();
    R.Raw = T.Raw;
    return R;
}

Outcome RunOnTerminal(const std::vector<std::string> &Argv, const RunOptions &Options, TermSize Size,
                      CharsetType Charset, bool *Ended)
{
    Term T(Charset, Size);
    // Before Start, so that the child's output lands after the earlier text, at its cursor
    // position.
    T.Preload(Earlier);
    T.Start(Argv, Options);
    return Finish(T, 20000, Ended);
}

int ExitStatus(int Raw)
{
    return Raw != -1 && WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
}

// The lines end in \r\n because these bytes go straight to the emulator, and no terminal driver
// adds the carriage return. The extern declaration in the header gives this constant its external
// linkage.
const std::string Earlier = "$ earlier output\r\n$ ";

std::string Untouched(int Rows)
{
    // Built as Screen returns it: the prompt loses its trailing blank, and every row ends in a
    // newline. For 25 rows that is two with text and 23 empty ones; Rows must be at least 2.
    return "$ earlier output\n$\n" + std::string(static_cast<size_t>(Rows - 2), '\n');
}

std::string FileWith(const std::string &Bytes)
{
    // Each call makes its own folder, so two files with this one name do not overwrite each other.
    std::string Path = ScratchDir() + "/message.txt";
    WriteFile(Path, Bytes);
    return Path;
}
