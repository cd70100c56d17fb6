// Hostile input: each case has a defined result, and none crashes, hangs or
// lets a byte act on the terminal.
#include "screen_check.h"
#include "screens.h"
#include "cases.h"
#include "term.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs panelmsg and yesno on an emulated terminal with extreme files, arguments and output
// conditions, then checks exit status, screen and cursor. Most panelmsg inputs are rows of one
// table: a row's function builds the call when its test runs, and a single test body starts the
// program and judges the result. Conditions the table cannot express, such as stopped output or a
// traced run, have tests of their own that drive the terminal step by step. The yesno tests follow
// the same pattern, with a small table and one separate test.
const std::string Panelmsg = ProgramPath("panelmsg");
const std::string Yesno = ProgramPath("yesno");

// What the terminal must show at the end: the earlier output unchanged, a box, or, for input that
// differs from run to run, whichever of the two the exit status calls for.
enum class Shows { Untouched, Box, Either };

struct Invocation {
    std::vector<std::string> Args;
    RunOptions Options;
    std::string Program = Panelmsg;
    std::string Said = {}; // what standard error must hold, when not empty: the program ran
};

struct HostileCase {
    const char *Name;
    // Called inside the test body, so the gigabyte file, the fifo and its waiting writer come into
    // being only when their own case runs.
    std::function<Invocation()> Make;
    int Status; // -1: either 0 or 1, as the input makes it
    Shows Screen;
    std::string Expected; // the whole screen when not empty
};

NAME_CASES(HostileCase)

Invocation Args(std::vector<std::string> Args, RunOptions Options = {})
{
    // Said is left out and stays empty, so these cases do not compare standard error.
    return {std::move(Args), std::move(Options), Panelmsg};
}

RunOptions StdoutClosed()
{
    RunOptions Options;
    Options.CloseStdout = true;
    return Options;
}

RunOptions StdoutFull()
{
    RunOptions Options;
    // Opening this device succeeds, but each write to it fails with "No space left on device".
    Options.StdoutPath = "/dev/full";
    return Options;
}

class PanelmsgHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(PanelmsgHostile, EndsWithADefinedResult)
{
    const HostileCase &C = GetParam();
    Invocation S = C.Make();
    // A closed or redirected standard output is the condition under test in some cases, so the
    // pipe is only the choice for the rest.
    if (!S.Options.CloseStdout && S.Options.StdoutPath.empty())
        S.Options.StdoutToPipe = true;
    // Where a refusal says why: kept off the screen this checks.
    if (S.Options.StderrPath.empty())
        S.Options.StderrPath = ScratchDir() + "/err";
    std::vector<std::string> Argv = {S.Program};
    Argv.insert(Argv.end(), S.Args.begin(), S.Args.end());
    bool Ended = false;
    Outcome R = RunOnTerminal(Argv, S.Options, {}, CharsetType::Utf8, &Ended);
    // Stops here on failure, because the exit status and the screen mean nothing for a program
    // that was killed or still runs.
    ASSERT_TRUE(Ended) << "panelmsg did not end, or ended by a signal";
    if (C.Status >= 0)
        EXPECT_EQ(R.Status, C.Status);
    else
        EXPECT_TRUE(R.Status == 0 || R.Status == 1) << R.Status;
    // The check returns its complaint as text; an empty string is a pass. It applies to refused
    // input as well as to boxes.
    EXPECT_EQ(CheckTerminalBytes(R.Raw), "");
    if (!S.Said.empty()) {
        EXPECT_EQ(ReadFile(S.Options.StderrPath), S.Said);
    }
    // For Either the status decides: 0 must come with a box, 1 with the untouched screen. Random
    // bytes can lead to both, so there only a corner of the frame is looked for, not a full
    // picture.
    bool Box = C.Screen == Shows::Box || (C.Screen == Shows::Either && R.Status == 0);
    if (!C.Expected.empty())
        EXPECT_EQ(R.Screen, C.Expected);
    else if (!Box)
        EXPECT_EQ(R.Screen, Untouched());
    else
        EXPECT_NE(R.Screen.find("╔"), std::string::npos) << R.Screen;
    if (Box) {
        EXPECT_EQ(R.CursorRow, 24);
        EXPECT_FALSE(R.CursorVisible);
    }
}

std::string BigFileWithoutNewline()
{
    // 1 GB: the first 64 KiB letters, the rest a hole that reads as NULs.
    std::string Path = ScratchDir() + "/big";
    int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // These letters hold no line feed, so the first line is already far wider than the 74 cells a
    // line may have and the file must be refused with status 1.
    std::string Letters(65536, 'x');
    // Extending to 1 << 30 bytes leaves the rest unallocated on file systems with holes, so the
    // case needs little disk space. A failed open is caught here too, as the write then fails.
    if (write(Fd, Letters.data(), Letters.size()) != static_cast<ssize_t>(Letters.size()) ||
        ftruncate(Fd, 1L << 30) != 0)
        ADD_FAILURE() << "cannot make the big file";
    close(Fd);
    return Path;
}

// Text passes through a shell's double quotes and then printf: the literal Hello\\\\n in a case is
// Hello\\n in memory, Hello\n after the shell, and a real line feed after printf. Text must hold
// no quotes of its own.
std::string Fifo(const std::string &Text)
{
    std::string Path = ScratchDir() + "/fifo";
    mkfifo(Path.c_str(), 0644);
    // The writer waits for panelmsg to open the other end.
    std::string Writer = "sh -c 'printf \"" + Text + "\" > " + Path + "' &";
    // The trailing & lets system return at once. In the foreground the writer would block on
    // opening the fifo, and panelmsg, its reader, would never be started.
    if (system(Writer.c_str()) != 0)
        ADD_FAILURE() << "cannot start the writer";
    return Path;
}

Invocation Unreadable()
{
    std::string Dir = ScratchDir();
    // Another user needs search permission on the folder to reach both the program copy and the
    // file, so that the file's own mode is what refuses.
    chmod(Dir.c_str(), 0755);
    std::string Path = Dir + "/secret";
    WriteFile(Path, "not for you\n");
    // Permissions go last: an ordinary user could not write the text into a file of mode 0.
    chmod(Path.c_str(), 0);
    RunOptions Options;
    Options.AsNobody = getuid() == 0; // root reads anything
    // Set here because UnreadableFileIsReportedByName uses these options directly and reads the
    // pipe, without the defaults the table's test adds.
    Options.StdoutToPipe = true;
    // A copy nobody can run, wherever the build lies (a folder only its
    // owner can enter too); its reason says it ran, where a failure to
    // start it would end with the same status.
    return {{Path},
            Options,
            CopyOfProgram("panelmsg", Dir),
            "panelmsg: Unable to open file " + Path + ": Permission denied\n"};
}

// Each x is a line of its own, so a Count above 19 asks for more lines than a message may have.
std::vector<std::string> Many(int Count)
{
    std::vector<std::string> Args = {"con"};
    for (int i = 0; i < Count; i++)
        Args.push_back("x");
    return Args;
}

// BoxScreen takes column, row, width, height and texts. Width is the longest line plus 6, height
// the line count plus 4, centred on column 40 and row 12. For "ab" and "ef": width 8, column 40 -
// 7 / 2 = 37; height 6, row 12 - 5 / 2 = 10.
INSTANTIATE_TEST_SUITE_P(
    All, PanelmsgHostile,
    testing::Values(
        HostileCase{"DevZeroGivesNineteenEmptyLines", [] { return Args({"/dev/zero"}); }, 0, Shows::Box,
                    BoxScreen(38, 1, 6, 23, {})},
        HostileCase{"DevUrandom", [] { return Args({"/dev/urandom"}); }, -1, Shows::Either, ""},
        HostileCase{"GigabyteWithoutNewline", [] { return Args({BigFileWithoutNewline()}); }, 1, Shows::Untouched, ""},
        HostileCase{"NulEndsTheLineItIsIn", [] { return Args({FileWith(std::string("ab\0cd\nef\n", 9))}); }, 0,
                    Shows::Box, BoxScreen(37, 10, 8, 6, {{12, 40, "ab"}, {13, 40, "ef"}})},
        HostileCase{"FifoIsReadAsItsWriterWrites", [] { return Args({Fifo("Hello\\\\nOK\\\\n")}); }, 0, Shows::Box,
                    BoxScreen(35, 10, 11, 6, {{12, 38, "Hello"}, {13, 40, "OK"}})},
        HostileCase{"FileWithoutReadPermission", Unreadable, 1, Shows::Untouched, ""},
        HostileCase{"LongestArgumentAllowed",
                    [] {
                        // Linux limits one argument to 131072 bytes with its closing NUL, given 4
                        // KiB pages; one more letter and the program could not be started at all.
                        return Args({"con", std::string(131071, 'x')});
                    },
                    1, Shows::Untouched, ""},
        HostileCase{"ThousandsOfArguments", [] { return Args(Many(5000)); }, 1, Shows::Untouched, ""},
        HostileCase{"InvalidAndOverlongUtf8ShowsAsCodePage437",
                    [] {
                        // In order: an overlong form, an encoded surrogate, a value above
                        // U+10FFFF, and two sequences cut short. Each byte then shows as one
                        // glyph, so the longest line is 4 cells and the box 10 wide.
                        return Args({"con", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe6\x97", "caf\xc3"});
                    },
                    0, Shows::Box,
                    BoxScreen(36, 8, 10, 9,
                              {{10, 40, "└»"}, {11, 39, "φáÇ"}, {12, 39, "⌠ÉÇÇ"}, {13, 40, "µù"}, {14, 39, "caf├"}})},
        HostileCase{"BidiAndZeroWidthCharactersTakeNoCell",
                    [] {
                        // A right-to-left override, a zero width space and an isolate pair. They
                        // must neither reorder the text nor widen the box: "abcdef" counts 6
                        // cells, which gives width 12.
                        return Args({"con", "abc\u202edef", "x\u200by", "\u2067rtl\u2069"});
                    },
                    0, Shows::Box, BoxScreen(35, 9, 12, 7, {{11, 38, "abcdef"}, {12, 40, "xy"}, {13, 39, "rtl"}})},
        HostileCase{"UsageWithStandardOutputClosed", [] { return Args({}, StdoutClosed()); }, 1, Shows::Untouched, ""},
        HostileCase{"UsageWithStandardOutputFull", [] { return Args({}, StdoutFull()); }, 1, Shows::Untouched, ""},
        HostileCase{"BoxWithStandardOutputClosed",
                    [] {
                        // Status 0 is right although standard output takes nothing: the box
                        // belongs on the controlling terminal, which is still there.
                        return Args({"con", "Hi"}, StdoutClosed());
                    },
                    0, Shows::Box, BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}})},
        HostileCase{"BoxWithStandardOutputFull",
                    [] {
                        return Args({"con", "Hi"}, StdoutFull());
                    },
                    0, Shows::Box, BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}})},
        HostileCase{"MissingFileWithStandardOutputFull", [] { return Args({"/nonexistent/x"}, StdoutFull()); }, 1,
                    Shows::Untouched, ""}),
    CaseName<HostileCase>);

TEST(PanelmsgHostile, UnreadableFileIsReportedByName)
{
    Invocation S = Unreadable();
    Term T;
    T.Start({S.Program, S.Args[0]}, S.Options);
    // A raw wait status: exit code 1 sits in the high byte, so this also rules out an end by a
    // signal.
    ASSERT_EQ(T.Wait(), 1 << 8) << T.Screen();
    EXPECT_EQ(T.Stdout, "Unable to open file " + S.Args[0] + "\n");
}

TEST(PanelmsgHostile, GigabyteFileIsReadOnlyAsFarAsTheLinesItNeeds)
{
    if (system("command -v strace >/dev/null") != 0)
        GTEST_SKIP() << "strace is not installed";
    std::string Big = BigFileWithoutNewline();
    std::string Trace = ScratchDir() + "/trace";
    Term T;
    RunOptions Options;
    Options.Env = {"ASAN_OPTIONS=detect_leaks=0"};
    // The trace goes to its own file and leaves out signals, so that it can be searched for read
    // calls alone.
    T.Start({"/usr/bin/strace", "-qq", "-e", "trace=read", "-e", "signal=none", "-o", Trace, Panelmsg, Big}, Options);
    ASSERT_EQ(T.Wait(), 1 << 8);
    // Sum what the reads returned after the file was opened.
    std::string Calls = ReadFile(Trace);
    long Total = 0;
    // Adds the number after "= " for each call: read(3, "xxx"..., 4096) = 4096 adds 4096. The sum
    // takes in reads made while the program loads, which the limit of 1 MiB leaves room for.
    for (size_t At = 0; (At = Calls.find("read(", At)) != std::string::npos; At++) {
        size_t Eq = Calls.find("= ", At);
        if (Eq != std::string::npos)
            Total += atol(Calls.c_str() + Eq + 2);
    }
    EXPECT_LT(Total, 1 << 20) << "read " << Total << " bytes of a 1 GB file";
}

// TRUE when process Pid waits to send, blocked in write(2) or poll(2), or
// has ended.
bool WritingOrEnded(pid_t Pid)
{
    std::string Stat = ReadFile("/proc/" + std::to_string(Pid) + "/stat");
    // The line looks like "1234 (name) S ...", and the name may itself hold a parenthesis, so the
    // last one is searched for; the state letter stands two characters on.
    size_t Close = Stat.rfind(')');
    // An ended process counts as done, so the wait stops early and the checks after it report what
    // happened.
    if (Close == std::string::npos || Close + 2 >= Stat.size() || Stat[Close + 2] == 'Z')
        return true;
    SystemCall Call = CallOf(Pid);
    return Call == SystemCall::Write || Call == SystemCall::Poll;
}

TEST(PanelmsgHostile, ATerminalThatTakesNothingNowStillGetsTheWholeBox)
{
    // Another program left the terminal standard output shares
    // non-blocking, and the terminal takes nothing for now (output stopped,
    // as by Ctrl-S): the box must still arrive whole once it goes on.
    Term T;
    T.StartFunction([] {
        tcflow(STDOUT_FILENO, TCOOFF);
        // The flag belongs to the open terminal, not to the process, so it is still set after
        // execl. Only a failed execl reaches the return of 127.
        fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
        execl(Panelmsg.c_str(), "panelmsg", "con", "Hi", static_cast<char *>(nullptr));
        return 127;
    });
    // Output may resume only once panelmsg is stuck sending; any sooner and the box could pass
    // without ever meeting a full terminal.
    ASSERT_TRUE(T.WaitUntil([&] { return WritingOrEnded(T.Pid); }));
    T.ResumeOutput();
    bool Ended = false;
    Outcome O = Finish(T, 10000, &Ended);
    ASSERT_TRUE(Ended);
    EXPECT_EQ(O.Status, 0);
    EXPECT_EQ(O.Screen, BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}}));
}

TEST(PanelmsgHostile, ATerminalOpenOnlyForReadingAsStandardOutputStillGetsTheBox)
{
    Term T;
    RunOptions Options;
    // A write to this descriptor fails, so the box has to reach the terminal some other way.
    Options.StdoutReadOnly = true;
    T.Start({Panelmsg, "con", "Hi"}, Options);
    Outcome O = Finish(T, 10000);
    EXPECT_EQ(O.Status, 0);
    EXPECT_EQ(O.Screen, BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}}));
}

struct YesnoCase {
    const char *Name;
    RunOptions Options;
    int Status;
};

NAME_CASES(YesnoCase)

// Standard input closed, and nobody at hand to answer instead.
RunOptions StdinClosed()
{
    RunOptions Options;
    Options.CloseStdin = true;
    Options.NoSession = true;
    return Options;
}

class YesnoHostile : public testing::TestWithParam<YesnoCase> {};

TEST_P(YesnoHostile, EndsWithoutWaitingAndGivesTheTerminalBack)
{
    const YesnoCase &C = GetParam();
    Term T;
    // Taken before yesno starts, as the mode to compare with at the end. The local flags hold echo
    // and line editing, which the shell's user would miss if they stayed off.
    termios Before = T.SlaveMode();
    T.Start({Yesno, "Delete everything"}, C.Options);
    int Raw = T.Wait(5000);
    // Wait gives -1 when the program is still running as the time runs out.
    ASSERT_NE(Raw, -1) << "yesno waited for a question nobody saw";
    ASSERT_TRUE(WIFEXITED(Raw));
    EXPECT_EQ(WEXITSTATUS(Raw), C.Status);
    termios After = T.SlaveMode();
    EXPECT_EQ(After.c_lflag, Before.c_lflag);
}

INSTANTIATE_TEST_SUITE_P(All, YesnoHostile,
                         testing::Values(YesnoCase{"StandardOutputClosed", StdoutClosed(), 1},
                                         YesnoCase{"StandardOutputFull", StdoutFull(), 1},
                                         YesnoCase{"StandardInputClosed", StdinClosed(), 1}),
                         CaseName<YesnoCase>);

TEST(YesnoHostile, ThousandsOfArgumentsAskTheFirst)
{
    std::vector<std::string> Argv = {Yesno, "Go on"};
    // Format directives as surplus arguments: they must be neither asked nor interpreted, and the
    // row below must show the first question alone.
    for (int i = 0; i < 5000; i++)
        Argv.push_back("%s%n");
    RunOptions Options;
    Options.StdinFromPipe = true;
    Options.NoSession = true;
    Term T;
    T.Start(Argv, Options);
    // The answer has no line feed; closing the feed is what ends the input.
    T.Feed("y");
    T.CloseFeed();
    EXPECT_EQ(T.Wait(), 0);
    EXPECT_EQ(T.Row(1), "Go on? (Y/N): y");
}

} // namespace
