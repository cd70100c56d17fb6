// Runs a program, or a function in a child process, on a pseudo-terminal (80
// by 25 unless asked otherwise) that is its controlling terminal, and reads the screen it leaves
// through libvterm, as a person at that terminal would see it.
#ifndef TESTS_TERM_H
#define TESTS_TERM_H

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <termios.h>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <vterm.h>

struct TermSize {
    int Cols = 80;
    int Rows = 25;
};

struct RunOptions {
    // Environment of the child besides TERM=xterm and LANG=C.UTF-8, which an
    // entry here for the same name replaces ("TERM=" with nothing removes it).
    std::vector<std::string> Env;
    bool StdoutToPipe = false;   // standard output captured apart from the screen
    bool StdinFromPipe = false;  // standard input is a pipe the test writes with Feed()
    bool NoTerminal = false;     // no controlling terminal at all; stdout to a pipe
    bool NoSession = false;      // on the terminal, which is not its controlling terminal: nobody is at hand
    std::string StdoutPath;      // standard output to this file instead
    std::string StderrPath;      // standard error to this file instead of the terminal
    std::string StdinPath;       // standard input from this file instead of the terminal
    std::string Dir;             // working directory, if not the test's
    bool CloseStdout = false;    // started with standard output closed
    bool StdoutReadOnly = false; // standard output the terminal opened for reading only
    bool CloseStdin = false;     // started with standard input closed
    bool AsNobody = false;       // started as the user nobody (the test runs as root)
};

// Options with only these environment entries set.
inline RunOptions WithEnv(std::vector<std::string> Env)
{
    RunOptions Options;
    Options.Env = std::move(Env);
    return Options;
}

// What a terminal takes its bytes as. A terminal in 8-bit mode (all but
// UTF-8) takes 0x80-0x9F as C1 controls, whatever its charset.
enum class CharsetType { Utf8, Latin1, Latin9, Koi8r, EucJp, Big5Hkscs };

// How long a wait for the program goes on before a test fails.
constexpr int WaitMs = 15000;

class Term {
  public:
    explicit Term(CharsetType Charset = CharsetType::Utf8, TermSize Size = {});
    explicit Term(TermSize Size) : Term(CharsetType::Utf8, Size) {}
    ~Term();
    Term(const Term &) = delete;
    Term &operator=(const Term &) = delete;

    // What the screen showed before the run, fed to the emulator alone.
    void Preload(const std::string &Bytes);

    void Start(const std::vector<std::string> &Argv, const RunOptions &Options = {});
    void StartFunction(const std::function<int()> &Body, const RunOptions &Options = {});

    void Type(const std::string &Keys);  // keys typed at the terminal
    void Feed(const std::string &Bytes); // bytes into the stdin pipe
    void CloseFeed();                    // ends the stdin pipe
    void Signal(int Signal);             // to the child
    void ResumeOutput();                 // output stopped (Ctrl-S) goes on
    // The window resized, as a person drags it: the terminal takes the size
    // (its foreground programs get SIGWINCH) and the screen shows it.
    void Resize(TermSize Size);

    // Reads output until Ready() holds; false after TimeoutMs without it.
    // The default waits are long: an emulated program among many tests at
    // once can take seconds for what takes a native one milliseconds, and
    // only a failing test waits them out.
    bool WaitUntil(const std::function<bool()> &Ready, int TimeoutMs = WaitMs);
    bool WaitForText(const std::string &Text, int TimeoutMs = WaitMs);
    // Goes on as a terminal does for Ms, showing what comes and answering
    // what it is asked, as a person pauses before a key.
    void Idle(int Ms);
    // Waits for the child to end and reads all it wrote; returns the raw
    // wait status (WIFEXITED and friends), or -1 on a time-out.
    int Wait(int TimeoutMs = 2 * WaitMs);
    // Waits until the child (or one below it) is blocked reading the
    // terminal, so that a key typed now is one typed while it waits.
    bool WaitReading(int TimeoutMs = WaitMs);
    // Waits for the child to stop (Ctrl-Z).
    bool WaitStopped(int TimeoutMs = WaitMs);
    // The child's own first child, or -1.
    pid_t ChildPid() const;

    // Row (from 1) as UTF-8 with trailing blanks cut.
    std::string Row(int Row) const;
    std::string Screen() const; // all rows, one per line
    TermSize Size() const { return Dims; }
    int CursorRow() const; // from 1
    int CursorCol() const; // from 1
    bool CursorVisible() const { return CursorShown; }
    int Bells() const { return BellCount; }

    // The terminal answers what it is asked (where its cursor is), as every
    // terminal does; a reply is sent in two pieces this far apart when not 0.
    bool Answers = true;
    int ReplySplitMs = 0;
    // The n-th reply is held this much longer (a link that is busy just
    // then); replies past the list are not.
    std::vector<int> ReplyDelaysMs;
    // A link between the terminal and the programs (ssh over a distance)
    // that holds each byte this long each way: what they write reaches
    // the screen, and what the terminal sends (keys, replies) reaches
    // them, this much later.
    int DelayMs = 0;
    // Bytes the terminal sent that no program has read.
    int UnreadInput() const;
    // Hangs the terminal up, as a closed window or a dropped link does.
    void HangUp();

    std::string Stdout; // what the child wrote to a stdout pipe
    std::string Raw;    // every byte the terminal received
    struct termios SlaveMode() const;
    void SetSlaveMode(const struct termios &Mode); // as a shell sets it
    pid_t Pid = -1;

  private:
    void Launch(const std::function<void()> &Child, const RunOptions &Options);
    void Pump(int TimeoutMs);
    void Drain();
    struct Held {
        long DueMs;
        std::string Bytes;
    };
    std::deque<Held> ToScreen, ToPrograms; // on their way over the link
    void Send(const std::string &Bytes);   // to the programs, over the link
    void Deliver();
    long NextDueMs() const;
    void FeedEmulator();
    void NoteReads();
    std::map<std::string, long> ReadsAtType; // read calls of each process when keys were last typed
    size_t Fed = 0;                          // bytes of Raw given to the emulator
    bool Utf8;
    bool Euc;                // single shifts lead characters of the charset's own
    void *Decoder = nullptr; // an iconv descriptor from the charset to UTF-8
    TermSize Dims;

    int Master = -1;
    int Slave = -1;
    int StdoutPipe = -1;
    int StdinPipe = -1;
    VTerm *Vt = nullptr;
    VTermScreen *Scr = nullptr;
    bool CursorShown = true;
    int BellCount = 0;
    size_t RepliesSent = 0;
    bool Exited = false;
    int Status = 0;

    static int OnSetTermProp(VTermProp Prop, VTermValue *Value, void *User);
    static int OnBell(void *User);
    static void OnOutput(const char *Bytes, size_t Length, void *User);
};

// What a run left: its status and the terminal as the person sees it after.
struct Outcome {
    int Status = -1; // the exit status; -1 when the child did not end normally
    std::string Screen;
    std::string Stdout;
    int CursorRow = 0;
    int CursorCol = 0;
    bool CursorVisible = true;
    int Bells = 0;
    std::string Raw;
};

// Waits for T's child to end (false in Ended on a time-out or a signal) and
// reads what it left.
Outcome Finish(Term &T, int TimeoutMs = 2 * WaitMs, bool *Ended = nullptr);

// Runs Argv to its end on a fresh terminal of Size that shows Earlier, and
// reads what it left; *Ended (when given) is false on a time-out or a signal.
Outcome RunOnTerminal(const std::vector<std::string> &Argv, const RunOptions &Options = {}, TermSize Size = {},
                      CharsetType Charset = CharsetType::Utf8, bool *Ended = nullptr);

// The exit status in a raw wait status; -1 for a time-out or a signal.
int ExitStatus(int Raw);

// What the tests' terminals show before a run, and that screen untouched
// on a terminal of Rows rows.
extern const std::string Earlier;
std::string Untouched(int Rows = 25);

// The system call process Pid is in now, as far as the tests tell them
// apart; its first argument, as /proc shows it, in *FirstArgument.
enum class SystemCall { Read, Write, Poll, Other };
SystemCall CallOf(pid_t Pid, std::string *FirstArgument = nullptr);

// Sleeps: for a person's pause between keys, never to wait for a result.
void Pause(int Ms);

// Path of a built program: from this build, or from the folder
// PANELMSG_PROGRAM_DIR names (another build's, such as a cross build's
// programs run under an emulator).
std::string ProgramPath(const std::string &Name);

// TRUE when the program Name is run through a script (another build's,
// run under an emulator): nothing of this machine can be loaded into it.
bool ProgramIsEmulated(const std::string &Name);
// A copy of the program Name in Dir, which needs nothing outside Dir but the
// system (for an emulated program, its binary is copied too): for a test
// that runs it as another user, whatever folder the build lies in.
std::string CopyOfProgram(const std::string &Name, const std::string &Dir);
// TRUE when the program Name loads no library (a static build, with musl's
// C library in it): nothing can be preloaded into it, and it has musl's
// charsets and locales, not the system's.
bool ProgramIsStatic(const std::string &Name);
// The same of an ELF file's bytes, of either byte order and word size.
bool ElfIsStatic(const std::string &Elf);

// Reads a whole file; writes one.
std::string ReadFile(const std::string &Path);
void WriteFile(const std::string &Path, const std::string &Bytes);

// A fresh scratch folder for one test, removed with its contents at exit.
std::string ScratchDir();

// A file holding Bytes, in a fresh scratch folder.
std::string FileWith(const std::string &Bytes);

#endif
