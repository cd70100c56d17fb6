// yesno as a person meets it: keys typed on an 80 by 25 terminal, the screen
// read through a terminal emulator, the terminal's mode read from outside.
#include "screens.h"
#include "keys.h"
#include "cases.h"
#include "term.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace {

const std::string Yesno = ProgramPath("yesno");
const std::string Panelmsg = ProgramPath("panelmsg");

bool SameMode(const termios &A, const termios &B)
{
    return A.c_iflag == B.c_iflag && A.c_oflag == B.c_oflag && A.c_lflag == B.c_lflag && A.c_cflag == B.c_cflag &&
           A.c_cc[VMIN] == B.c_cc[VMIN] && A.c_cc[VTIME] == B.c_cc[VTIME];
}

bool IsSingleKeyMode(const termios &Mode)
{
    return (Mode.c_lflag & (ICANON | ECHO)) == 0 && (Mode.c_lflag & ISIG) != 0 && (Mode.c_oflag & OPOST) != 0;
}

// On the terminal, but with nobody at hand: the terminal is not the
// controlling terminal (as under cron, setsid or ssh without -t), so
// standard input answers with a line.
RunOptions NobodyAtHand(RunOptions Options = {})
{
    Options.NoSession = true;
    return Options;
}

// Starts yesno and waits until its prompt is on the screen.
void Ask(Term &T, const std::string &Question = "Continue")
{
    T.Start({Yesno, Question});
    ASSERT_TRUE(T.WaitForText(Question + "? (Y/N):")) << T.Screen();
    // The mode is set before the prompt is written.
    ASSERT_TRUE(IsSingleKeyMode(T.SlaveMode()));
    ASSERT_TRUE(T.WaitReading());
}

struct AnswerCase {
    const char *Name;
    std::string Keys; // typed while the prompt waits, each after a pause
    char Echo;
    int Status;
};

NAME_CASES(AnswerCase)

class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, OnlyYOrNAnswersAndIsEchoedAsTypedOnThePromptLine)
{
    const AnswerCase &C = GetParam();
    Term T;
    termios Before = T.SlaveMode();
    Ask(T);
    // Keys go one at a time, as a person types them.
    std::string Key;
    for (size_t i = 0; i < C.Keys.size(); i++) {
        Key += C.Keys[i];
        if (C.Keys[i] == '/') { // separates keys that are more than one byte
            Key.pop_back();
            T.Type(Key);
            Key.clear();
            ASSERT_TRUE(T.WaitReading());
        }
    }
    T.Type(Key);
    int Raw = T.Wait();
    EXPECT_EQ(ExitStatus(Raw), C.Status);
    EXPECT_EQ(T.Row(1), std::string("Continue? (Y/N): ") + C.Echo);
    EXPECT_EQ(T.Row(2), "");
    EXPECT_EQ(T.CursorRow(), 2);
    EXPECT_EQ(T.CursorCol(), 1);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Answers,
    testing::Values(AnswerCase{"CapitalY", "Y", 'Y', 0}, AnswerCase{"SmallY", "y", 'y', 0},
                    AnswerCase{"SmallNIsNotFolded", "n", 'n', 1}, AnswerCase{"CapitalN", "N", 'N', 1},
                    AnswerCase{"OtherKeysAreDroppedSilently", "x/ /\r/q/Y", 'Y', 0},
                    AnswerCase{"FunctionAndCursorKeys", "\x1bOP/\x1b[15~/\x1b[A/\x1b[6~/\x1b[H/\x1b[1;5D/n", 'n', 1},
                    AnswerCase{"KeypadKeysWhoseLastByteIsALetter", "\x1bOy/\x1bOn/\x1b[1;2Y/y", 'y', 0},
                    AnswerCase{"AltWithTheLetters", "\x1by/\x1bn/\x1bY/N", 'N', 1},
                    AnswerCase{"NonAsciiKeys", "\xc3\xbf/\xc3\xb1/\xe2\x82\xac/n", 'n', 1},
                    // Keys that come together (a paste, a laggy link): the
                    // first Y or N among them answers.
                    AnswerCase{"ALetterThenYInOneWrite", "ay", 'y', 0},
                    AnswerCase{"ABlankThenNInOneWrite", " n", 'n', 1},
                    AnswerCase{"AnArrowThenYInOneWrite", "\x1b[Ay", 'y', 0},
                    AnswerCase{"TheFirstAnswerOfSeveral", "xNy", 'N', 1}),
    CaseName<AnswerCase>);

TEST(Keys, SequenceArrivingSlowlyIsStillOneKey)
{
    Term T;
    Ask(T);
    for (const char *Part : {"\x1b", "O", "y"}) { // keypad 9, over a slow link
        T.Type(Part);
        Pause(60);
    }
    for (const char *Part : {"\xc3", "\xb1"}) {
        T.Type(Part);
        Pause(60);
    }
    ASSERT_TRUE(T.WaitReading());
    EXPECT_EQ(T.Row(1), "Continue? (Y/N):");
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): n");
}

TEST(Keys, LoneEscapeIsDroppedAndALaterKeyAnswers)
{
    Term T;
    Ask(T);
    T.Type("\x1b");
    Pause(KeyGapMs * 2);
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
}

TEST(Keys, TypeAheadBeforeThePromptDoesNotAnswer)
{
    Term T;
    T.Type("y"); // waiting in the terminal before yesno starts
    Ask(T);
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_NE(T.Screen().find("Continue? (Y/N): n"), std::string::npos) << T.Screen();
}

struct PromptCase {
    const char *Name;
    std::vector<std::string> Args;
    std::string Prompt;
};

NAME_CASES(PromptCase)

class Prompts : public testing::TestWithParam<PromptCase> {};

// The question is shown, never obeyed: what was on the screen stays, and
// no byte of it reaches the terminal as a command.
TEST_P(Prompts, QuestionIsShownAsGivenWithTheQuestionMarkAdded)
{
    const PromptCase &C = GetParam();
    Term T;
    T.Preload("earlier\r\n");
    std::vector<std::string> Argv = {Yesno};
    Argv.insert(Argv.end(), C.Args.begin(), C.Args.end());
    T.Start(Argv);
    ASSERT_TRUE(T.WaitForText(C.Prompt)) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("Y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "earlier");
    EXPECT_EQ(T.Row(2), C.Prompt + " Y");
    EXPECT_EQ(T.Raw.find("\x1b]"), std::string::npos);
    EXPECT_EQ(T.Raw.find("\x1b[2J"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(All, Prompts,
                         testing::Values(PromptCase{"NoQuestion", {}, "(null)? (Y/N):"},
                                         PromptCase{"QuestionMarkIsAlwaysAdded", {"Ready?"}, "Ready?? (Y/N):"},
                                         PromptCase{"EmptyQuestion", {""}, "? (Y/N):"},
                                         PromptCase{"PercentSignsAreText", {"100%s %d%%"}, "100%s %d%%? (Y/N):"},
                                         PromptCase{
                                             "FurtherArgumentsAreIgnored", {"Go on", "ignored"}, "Go on? (Y/N):"},
                                         // A file name can hold anything: a clear, a title, a colour.
                                         PromptCase{"EscapeSequencesAreShownNotObeyed",
                                                    {"Delete \x1b[2J\x1b]0;x\x1b\\\x1b[7mf"},
                                                    "Delete ←[2J←]0;x←\\←[7mf? (Y/N):"},
                                         PromptCase{"C1ControlIsAReplacementCharacter",
                                                    {"a\xc2\x9b"
                                                     "7mb"},
                                                    "a\xef\xbf\xbd"
                                                    "7mb? (Y/N):"},
                                         PromptCase{"Cp437QuestionShowsItsGlyphs",
                                                    {"Caf\x82 \x9c"
                                                     "5"},
                                                    "Café £5? (Y/N):"},
                                         // A carriage return would hide what is asked behind what follows it.
                                         PromptCase{"CarriageReturnIsShown",
                                                    {"Delete thesis.tex\rKeep cache file "},
                                                    "Delete thesis.tex♪Keep cache file ? (Y/N):"}),
                         CaseName<PromptCase>);

// Each break key ends yesno as that signal, with the terminal given back.
struct BreakCase {
    const char *Name;
    std::string Typed; // a key typed, or empty to send Signal from outside
    int Signal;
};

NAME_CASES(BreakCase)

class Breaks : public testing::TestWithParam<BreakCase> {};

TEST_P(Breaks, EndByTheSignalWithTheTerminalGivenBack)
{
    const BreakCase &C = GetParam();
    if (ProgramIsEmulated("yesno") && C.Typed.empty() && (C.Signal == SIGABRT || C.Signal >= SIGRTMIN))
        GTEST_SKIP() << "newer qemu-user keeps SIGABRT and real-time signals from outside for itself";
    Term T;
    termios Before = T.SlaveMode();
    Ask(T);
    if (C.Typed.empty())
        T.Signal(C.Signal);
    else
        T.Type(C.Typed);
    int Raw = T.Wait();
    ASSERT_TRUE(Raw != -1 && WIFSIGNALED(Raw)) << "status " << Raw;
    EXPECT_EQ(WTERMSIG(Raw), C.Signal);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

INSTANTIATE_TEST_SUITE_P(
    All, Breaks,
    testing::Values(BreakCase{"CtrlC", "\x03", SIGINT}, BreakCase{"CtrlBackslash", "\x1c", SIGQUIT},
                    BreakCase{"Terminate", "", SIGTERM}, BreakCase{"HangUp", "", SIGHUP},
                    // Every other signal whose default ends a process, as a
                    // wrapper or a fault would send it.
                    BreakCase{"Alarm", "", SIGALRM}, BreakCase{"User1", "", SIGUSR1}, BreakCase{"User2", "", SIGUSR2},
                    BreakCase{"BrokenPipe", "", SIGPIPE}, BreakCase{"Abort", "", SIGABRT},
                    BreakCase{"SegmentationFault", "", SIGSEGV}, BreakCase{"BusError", "", SIGBUS},
                    BreakCase{"FloatingPoint", "", SIGFPE}, BreakCase{"IllegalInstruction", "", SIGILL},
                    BreakCase{"Trap", "", SIGTRAP}, BreakCase{"CpuLimit", "", SIGXCPU},
                    BreakCase{"FileSizeLimit", "", SIGXFSZ}, BreakCase{"VirtualAlarm", "", SIGVTALRM},
                    BreakCase{"Profiling", "", SIGPROF}, BreakCase{"Poll", "", SIGIO}, BreakCase{"Power", "", SIGPWR},
                    BreakCase{"BadSystemCall", "", SIGSYS}, BreakCase{"StackFault", "", SIGSTKFLT},
                    BreakCase{"RealTime", "", SIGRTMIN + 2}, BreakCase{"LastRealTime", "", SIGRTMAX}),
    CaseName<BreakCase>);

TEST(Breaks, ShellSeesOneHundredTwentyEightPlusTheSignal)
{
    Term T;
    // A script that traps the break key itself lives on to read the status.
    T.Start({"/bin/sh", "-c", "trap true INT; " + Yesno + " Continue; echo \"status $?\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    T.Type("\x03");
    T.Wait();
    EXPECT_NE(T.Screen().find("status 130"), std::string::npos) << T.Screen();
}

TEST(Breaks, APipeClosedBeforeTheQuestionEndsItWithTheTerminalGivenBack)
{
    Term T;
    termios Before = T.SlaveMode();
    // dash, the usual /bin/sh, reports the status of the pipe's last command.
    T.Start({"/bin/sh", "-c", "{ sleep 0.3; " + Yesno + " Continue; echo \"status $?\" >&2; } | true"});
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "status 141");
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

// Waits for the question asked again below After (what the shell wrote
// meanwhile), answers y, and sees the shell go on with the terminal in its
// mode Before.
void AnswerWhenAskedAgainAfter(Term &T, const std::string &After, const termios &Before)
{
    ASSERT_TRUE(T.WaitUntil([&] {
        std::string S = T.Screen();
        size_t Shell = S.find(After);
        return Shell != std::string::npos && S.find("Continue? (Y/N):", Shell) != std::string::npos;
    })) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N): y\nstatus 0")) << T.Screen();
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

TEST(Suspend, CtrlZGivesTheTerminalBackAndResumingAsksAgain)
{
    Term T;
    termios Before = T.SlaveMode();
    // A shell with job control, as a user's: yesno gets its own foreground
    // process group, which can be stopped.
    T.Start({"/bin/bash", "-c", "set -m; " + Yesno + " Continue; echo \"stopped $?\"; fg; echo \"status $?\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    T.Type("\x1a");
    ASSERT_TRUE(T.WaitForText("stopped 148")) << T.Screen();
    // fg resumes it at once: the mode comes back and the question, asked
    // again below what the shell wrote, waits.
    ASSERT_TRUE(T.WaitUntil([&] { return IsSingleKeyMode(T.SlaveMode()); })) << T.Screen();
    AnswerWhenAskedAgainAfter(T, "stopped 148", Before);
}

// Stopped, then sent on in the background (bg), it leaves the terminal as
// the shell has it and waits stopped for fg, which asks again.
TEST(Suspend, ContinuedInTheBackgroundItWaitsForFg)
{
    Term T;
    termios Before = T.SlaveMode();
    T.Start({"/bin/bash", "-c",
             "set -m; " + Yesno +
                 " Continue; echo \"stopped $?\"; bg >/dev/null; sleep 0.2; "
                 "until jobs | grep -q Stopped; do sleep 0.1; done; jobs; echo waiting; "
                 "read -r -t 5 Line; echo \"shell read [$Line]\"; fg >/dev/null; echo \"status $?\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    T.Type("\x1a");
    ASSERT_TRUE(T.WaitForText("waiting")) << T.Screen();
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before)) << "the shell's mode was changed from the background";
    EXPECT_NE(T.Screen().find("Stopped"), std::string::npos) << T.Screen();
    // The shell reads its own line, echoed, with nothing of yesno's in it.
    T.Type("hello\n");
    ASSERT_TRUE(T.WaitForText("shell read [hello]")) << T.Screen();
    AnswerWhenAskedAgainAfter(T, "shell read [hello]", Before);
}

// A stopped job killed (SIGTERM, then the SIGCONT an interactive shell's
// kill sends with it) ends at once, the terminal as the shell has it.
TEST(Suspend, AStoppedJobKilledEndsAtOnce)
{
    Term T;
    termios Before = T.SlaveMode();
    T.Start(
        {"/bin/bash", "-c",
         "set -m; " + Yesno + " Continue; echo \"stopped $?\"; kill %1; kill -CONT %1; wait %1; echo \"ended $?\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    T.Type("\x1a");
    ASSERT_TRUE(T.WaitForText("ended 143", 3000)) << T.Screen();
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

// Standard input a pipe or a file: one whole line is the answer, or no
// answer at all.
// Without job control nothing stops: the question is asked again at once,
// on a line of its own.
TEST(Suspend, WithoutJobControlTheQuestionIsAskedAgainOnANewLine)
{
    Term T;
    Ask(T);
    T.Type("\x1a");
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):\nContinue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(2), "Continue? (Y/N): y");
    EXPECT_EQ(T.Row(3), "");
}

struct PipedCase {
    const char *Name;
    std::string Input;
    int Status;
    std::string Line; // the prompt line as it ends
};

NAME_CASES(PipedCase)

class Piped : public testing::TestWithParam<PipedCase> {};

TEST_P(Piped, AWholeLineAnswersAndAnyOtherLineIsNo)
{
    const PipedCase &C = GetParam();
    Term T;
    termios Before = T.SlaveMode();
    RunOptions Options = NobodyAtHand();
    Options.StdinFromPipe = true;
    T.Start({Yesno, "Continue"}, Options);
    T.Feed(C.Input);
    T.CloseFeed();
    EXPECT_EQ(ExitStatus(T.Wait()), C.Status);
    EXPECT_EQ(T.Row(1), C.Line);
    EXPECT_EQ(T.Row(2), "");
    EXPECT_EQ(T.CursorRow(), 2);
    EXPECT_EQ(T.CursorCol(), 1);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

INSTANTIATE_TEST_SUITE_P(
    All, Piped,
    testing::Values(PipedCase{"SmallY", "y\n", 0, "Continue? (Y/N): y"},
                    PipedCase{"CapitalY", "Y\n", 0, "Continue? (Y/N): Y"},
                    PipedCase{"YesIsEchoedByItsFirstLetter", "yes\n", 0, "Continue? (Y/N): y"},
                    PipedCase{"CapitalYesWithCrLf", "YES\r\n", 0, "Continue? (Y/N): Y"},
                    PipedCase{"BlanksAroundAreIgnored", " \tn \r\n", 1, "Continue? (Y/N): n"},
                    PipedCase{"No", "No\n", 1, "Continue? (Y/N): N"},
                    PipedCase{"LastLineWithoutANewline", "y", 0, "Continue? (Y/N): y"},
                    PipedCase{"LetterInsideAWordIsNoAnswer", "yearly.db\ny\n", 1, "Continue? (Y/N):"},
                    PipedCase{"LongerWordIsNoAnswer", "yess\n", 1, "Continue? (Y/N):"},
                    PipedCase{"TwoWordsAreNoAnswer", "y es\n", 1, "Continue? (Y/N):"},
                    PipedCase{"EmptyLineIsNoAnswer", "\ny\n", 1, "Continue? (Y/N):"},
                    PipedCase{"LongLineIsNoAnswer", std::string(5000, ' ') + "x y\n", 1, "Continue? (Y/N):"},
                    PipedCase{"NulIsNoAnswer", std::string("y\0\n", 3), 1, "Continue? (Y/N):"},
                    PipedCase{"EmptyInput", "", 1, "Continue? (Y/N):"}),
    CaseName<PipedCase>);

struct RestCase {
    const char *Name;
    std::string Input;
    int Status;
};

NAME_CASES(RestCase)

class Rest : public testing::TestWithParam<RestCase> {};

TEST_P(Rest, TheLinesAfterTheOneReadAreLeftForTheNextCommand)
{
    const RestCase &C = GetParam();
    Term T;
    T.Start({"/bin/sh", "-c", "printf '" + C.Input + "' | { " + Yesno + " Continue; echo \"status $?\"; cat; }"},
            NobodyAtHand());
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(2), "status " + std::to_string(C.Status));
    EXPECT_EQ(T.Row(3), "rest of input");
    EXPECT_EQ(T.Row(4), "y");
}

INSTANTIATE_TEST_SUITE_P(All, Rest,
                         testing::Values(RestCase{"AfterAnAnswer", "Y\\nrest of input\\ny", 0},
                                         RestCase{"AfterALineThatIsNoAnswer", "x\\nrest of input\\ny", 1}),
                         CaseName<RestCase>);

// Nobody at hand, a list in a loop answers: each question takes the next
// name as its line, a name that is an answer answers, and one that holds a
// y does not.
TEST(Piped, WithNobodyAtHandEachQuestionTakesTheNextLine)
{
    std::string Dir = ScratchDir();
    const std::vector<std::string> Names = {"alpha", "no", "yearly.db"};
    for (const std::string &Name : Names)
        WriteFile(Dir + "/" + Name, "kept");
    Term T;
    T.Start({"/bin/sh", "-c",
             "cd '" + Dir + "' && ls | while read -r f; do " + Yesno +
                 " \"Delete $f\" && rm -- \"$f\"; done; echo loop ended"},
            NobodyAtHand());
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    for (const std::string &Name : Names)
        EXPECT_EQ(ReadFile(Dir + "/" + Name), "kept") << Name;
    EXPECT_EQ(T.Row(1), "Delete alpha? (Y/N): n");
    EXPECT_EQ(T.Row(2), "Delete yearly.db? (Y/N):");
    EXPECT_EQ(T.Row(3), "loop ended");
}

// A person at the terminal answers, whatever standard input holds: a list
// fed to a loop never answers for them, and a file is left whole.
TEST(AtHand, ALoopOverNamesAsksThePersonEachTime)
{
    std::string Dir = ScratchDir();
    const std::vector<std::string> Names = {"n", "no", "thesis.tex", "y", "yes"};
    for (const std::string &Name : Names)
        WriteFile(Dir + "/" + Name, "kept");
    Term T;
    T.Start({"/bin/sh", "-c",
             "cd '" + Dir + "' && ls | while read -r f; do " + Yesno +
                 " \"Delete $f\" && rm -- \"$f\"; done; echo loop ended"});
    for (size_t i = 0; i < Names.size(); i++) {
        ASSERT_TRUE(T.WaitForText("Delete " + Names[i] + "? (Y/N):")) << T.Screen();
        ASSERT_TRUE(T.WaitReading()) << Names[i];
        T.Type("n");
    }
    ASSERT_TRUE(T.WaitForText("loop ended")) << T.Screen();
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    for (size_t i = 0; i < Names.size(); i++) {
        EXPECT_EQ(ReadFile(Dir + "/" + Names[i]), "kept") << Names[i];
        EXPECT_EQ(T.Row(static_cast<int>(i) + 1), "Delete " + Names[i] + "? (Y/N): n");
    }
}

TEST(AtHand, AnAnswerFileIsLeftWholeForTheNextReader)
{
    std::string Answers = FileWith("y\nrest\n");
    Term T;
    T.Start({"/bin/sh", "-c", Yesno + " Continue < '" + Answers + "'; echo \"status $?\"; cat '" + Answers + "'"});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): n");
    EXPECT_EQ(T.Row(2), "status 1");
    EXPECT_EQ(T.Row(3), "y");
    EXPECT_EQ(T.Row(4), "rest");
}

// Without a controlling terminal (setsid, cron) answers come from the file
// on purpose, a line a question, and the rest is left for the next reader.
TEST(AtHand, WithoutOneAnAnswerFileAnswersALineAQuestion)
{
    std::string Answers = FileWith("y\nn\nrest\n");
    Term T;
    T.Start({"/bin/sh", "-c",
             "{ " + Yesno + " First; echo \"first $?\"; " + Yesno + " Second; echo \"second $?\"; cat; } < '" +
                 Answers + "'"},
            NobodyAtHand());
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "First? (Y/N): y");
    EXPECT_EQ(T.Row(2), "first 0");
    EXPECT_EQ(T.Row(3), "Second? (Y/N): n");
    EXPECT_EQ(T.Row(4), "second 1");
    EXPECT_EQ(T.Row(5), "rest");
}

// A job in the background waits, stopped as any reader of the terminal
// is, until fg: then the person answers, whatever standard input holds.
struct BackgroundCase {
    const char *Name;
    std::string Redirect;
};

NAME_CASES(BackgroundCase)

class Background : public testing::TestWithParam<BackgroundCase> {};

TEST_P(Background, AJobInTheBackgroundWaitsForFgAndThePersonAnswers)
{
    Term T;
    termios Before = T.SlaveMode();
    T.Start({"/bin/bash", "-c",
             "set -m; " + Yesno + " Continue " + GetParam().Redirect +
                 " & until jobs | grep -q Stopped; do sleep 0.1; done; jobs; echo waiting; fg >/dev/null; echo "
                 "\"status $?\""});
    ASSERT_TRUE(T.WaitForText("waiting")) << T.Screen();
    // fg follows the line at once: the question may stand after it, never
    // before.
    std::string Waiting = T.Screen();
    size_t Asked = Waiting.find("Continue?");
    EXPECT_TRUE(Asked == std::string::npos || Asked > Waiting.find("waiting")) << "asked from the background:\n"
                                                                               << Waiting;
    EXPECT_NE(Waiting.find("Stopped"), std::string::npos) << Waiting;
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N): y\nstatus 0")) << T.Screen();
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

INSTANTIATE_TEST_SUITE_P(All, Background,
                         testing::Values(BackgroundCase{"DevNull", "</dev/null"}, BackgroundCase{"Terminal", ""},
                                         BackgroundCase{"AnAnswerLineThatIsNotThePersons", "<<< n"}),
                         CaseName<BackgroundCase>);

// Under sudo, whose use_pty runs a command with a pipe as input in the
// background of a terminal of its own, the person answers, never the pipe.
TEST(Background, UnderSudoThePersonAnswersALoopOverAPipe)
{
    if (geteuid() != 0 || access("/usr/bin/sudo", X_OK) != 0)
        GTEST_SKIP() << "sudo is not here to run as root";
    std::string Dir = ScratchDir();
    WriteFile(Dir + "/a", "a");
    WriteFile(Dir + "/b", "b");
    Term T;
    T.Start({"/bin/sh", "-c",
             "cd '" + Dir + "' && ls | while read -r f; do sudo " + Yesno +
                 " \"Delete $f\" && rm -- \"$f\"; done; echo y | sudo " + Yesno + " Everything; echo \"status $?\""});
    // sudo relays the keys from its own reads: each goes once the question
    // is out, so that it is not typed ahead of it.
    for (auto [Question, Key] : {std::pair<const char *, const char *>{"Delete a? (Y/N):", "n"},
                                 {"Delete b? (Y/N):", "y"},
                                 {"Everything? (Y/N):", "n"}}) {
        ASSERT_TRUE(T.WaitForText(Question)) << T.Screen();
        Pause(200);
        T.Type(Key);
    }
    ASSERT_TRUE(T.WaitForText("status 1")) << T.Screen();
    EXPECT_EQ(ReadFile(Dir + "/a"), "a");
    EXPECT_EQ(ReadFile(Dir + "/b"), "");
    EXPECT_NE(T.Screen().find("Delete a? (Y/N): n\nDelete b? (Y/N): y\nEverything? (Y/N): n\nstatus 1"),
              std::string::npos)
        << T.Screen();
}

// su -c runs its command in a session of its own, with no controlling
// terminal: the line it is given answers, and the terminal it was started
// from is neither asked nor changed.
TEST(Background, UnderSuDashCThePipeAnswersAndTheTerminalStaysAsItWas)
{
    if (geteuid() != 0 || access("/bin/su", X_OK) != 0)
        GTEST_SKIP() << "su is not here to run as root";
    std::string Dir = ScratchDir();
    chmod(Dir.c_str(), 0755);
    std::string Copy = CopyOfProgram("yesno", Dir);
    Term T;
    struct termios Before = T.SlaveMode();
    T.Start({"/bin/sh", "-c", "echo n | su -s /bin/sh -c '" + Copy + " Continue' nobody; echo \"status $?\""});
    ASSERT_TRUE(T.WaitForText("status 1")) << T.Screen();
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

// Answer files as editors and shells write them: a byte-order mark at the
// start, UTF-16 either way, with a mark or without (cmd /u); every line of
// such a file answers in turn, read from the file itself or copied through
// a pipe, where the lines after the first have no mark.
struct MarkedCase {
    const char *Name;
    std::string File;
    std::string Echoes; // what the two questions echo
};

NAME_CASES(MarkedCase)

class Marked : public testing::TestWithParam<std::tuple<MarkedCase, bool>> {};

TEST_P(Marked, AFileWithAByteOrderMarkAnswersLineByLine)
{
    const MarkedCase &C = std::get<0>(GetParam());
    bool Piped = std::get<1>(GetParam());
    std::string Answers = FileWith(C.File);
    std::string Questions = "{ " + Yesno + " A; echo \"$?\"; " + Yesno + " B; echo \"$?\"; }";
    Term T;
    T.Start({"/bin/sh", "-c", Piped ? "cat '" + Answers + "' | " + Questions : Questions + " < '" + Answers + "'"},
            NobodyAtHand());
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), std::string("A? (Y/N): ") + C.Echoes[0]);
    EXPECT_EQ(T.Row(2), tolower(C.Echoes[0]) == 'y' ? "0" : "1");
    EXPECT_EQ(T.Row(3), std::string("B? (Y/N): ") + C.Echoes[1]);
    EXPECT_EQ(T.Row(4), tolower(C.Echoes[1]) == 'y' ? "0" : "1");
}

INSTANTIATE_TEST_SUITE_P(
    All, Marked,
    testing::Combine(testing::Values(MarkedCase{"Utf8", "\xEF\xBB\xBFy\r\nn\r\n", "yn"},
                                     MarkedCase{"Utf16Little", std::string("\xFF\xFEy\0\r\0\n\0n\0\r\0\n\0", 14), "yn"},
                                     MarkedCase{"Utf16Big", std::string("\xFE\xFF\0n\0\r\0\n\0y\0\r\0\n", 14), "ny"},
                                     MarkedCase{"Utf16LittleWithoutAMark",
                                                std::string("y\0e\0s\0\r\0\n\0n\0\r\0\n\0", 16), "yn"},
                                     MarkedCase{"Utf16BigWithoutAMark", std::string("\0n\0\n\0Y\0\n", 8), "nY"}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<MarkedCase, bool>> &Info) {
        return std::string(std::get<0>(Info.param).Name) + (std::get<1>(Info.param) ? "_ThroughAPipe" : "_FromTheFile");
    });

TEST(Marked, APipeStartingWithAMarkAnswers)
{
    Term T;
    RunOptions Options = NobodyAtHand();
    Options.StdinFromPipe = true;
    T.Start({Yesno, "Continue"}, Options);
    T.Feed(std::string("\xFF\xFEY\0e\0s\0\r\0\n\0", 12));
    T.CloseFeed();
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): Y");
}

// Endless input is no answer within a bound: read no further than an
// answer could be, never a byte at a time from a file.
struct EndlessCase {
    const char *Name;
    std::string Command;
};

NAME_CASES(EndlessCase)

class Endless : public testing::TestWithParam<EndlessCase> {};

TEST_P(Endless, IsNoWithoutReadingItAll)
{
    Term T;
    T.Start({"/bin/sh", "-c", GetParam().Command + "; echo \"status $?\""}, NobodyAtHand());
    EXPECT_EQ(ExitStatus(T.Wait(5000)), 0) << "yesno read on";
    EXPECT_EQ(T.Row(1), "Go? (Y/N):");
    EXPECT_EQ(T.Row(2), "status 1");
}

INSTANTIATE_TEST_SUITE_P(All, Endless,
                         testing::Values(EndlessCase{"DevZero", Yesno + " Go </dev/zero"},
                                         EndlessCase{"AHundredMegabyteLine",
                                                     "head -c 100000000 /dev/zero | " + Yesno + " Go"}),
                         CaseName<EndlessCase>);

// The longest answer line is read whole, newline and all; one a character
// longer is read no further than that character, which a file keeps for
// the next reader.
TEST(Endless, TheNextReaderOfAFileGetsWhatComesAfterTheMost)
{
    for (auto [Line, Rest] : {std::pair<std::string, std::string>{std::string(4096, 'a') + "\n", "next\n"},
                              {std::string(4096, 'a'), "Znext\n"}}) {
        std::string File = FileWith(Line + Rest);
        std::string Out = ScratchDir() + "/rest";
        Term T;
        T.Start({"/bin/sh", "-c", "{ " + Yesno + " Go; echo \"status $?\"; cat > '" + Out + "'; } < '" + File + "'"},
                NobodyAtHand());
        EXPECT_EQ(ExitStatus(T.Wait()), 0);
        EXPECT_EQ(T.Row(1), "Go? (Y/N):");
        EXPECT_EQ(T.Row(2), "status 1");
        EXPECT_EQ(ReadFile(Out), Rest);
    }
}

// The habit of line prompts: y, then Enter a moment later. The Enter
// belongs to the answer; any other key is the next reader's.
struct AfterCase {
    const char *Name;
    std::string Then; // typed 150 ms after the y
    std::string Read; // what the next reader reads
};

NAME_CASES(AfterCase)

class After : public testing::TestWithParam<AfterCase> {};

TEST_P(After, AnEnterJustAfterTheAnswerBelongsToIt)
{
    const AfterCase &C = GetParam();
    Term T;
    T.Start({"/bin/bash", "-c", Yesno + " Continue; read -r -t 1 Rest; echo \"read $? [$Rest]\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N): y"));
    Pause(150);
    T.Type(C.Then);
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_NE(T.Screen().find(C.Read), std::string::npos) << T.Screen();
}

INSTANTIATE_TEST_SUITE_P(All, After,
                         testing::Values(AfterCase{"Enter", "\r", "read 142 []"},
                                         AfterCase{"AnotherLine", "ls\r", "read 0 [ls]"}),
                         CaseName<AfterCase>);

// An answer nobody typed (the time's default) has no Enter of its own to
// wait for: one typed after it is the next reader's.
TEST(After, AnAnswerNobodyTypedTakesNoEnter)
{
    Term T;
    T.Start(
        {"/bin/bash", "-c", Yesno + " Continue --timeout 0 --default y; read -r -t 2 Rest; echo \"read $? [$Rest]\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N): y"));
    // Well within the half second an Enter after a typed answer has.
    Pause(100);
    T.Type("\r");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_NE(T.Screen().find("read 0 []"), std::string::npos) << T.Screen();
}

TEST(Flow, ScriptShowsTheBoxThenAsksOnRowTwentyFourAndBranches)
{
    Term T;
    T.Start({"/bin/sh", "-c",
             Panelmsg + " con 'Insert disk' OK; if " + Yesno +
                 " Continue; then printf 'took yes'; else printf 'took no'; fi"});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    // panelmsg hid the cursor; the person answers at a visible one, and
    // the shell after the script has it too.
    EXPECT_TRUE(T.CursorVisible());
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    std::string Expected = BoxScreen(32, 10, 17, 6, {{12, 35, "Insert disk"}, {13, 40, "OK"}});
    Expected.replace(Expected.size() - 2, 2, "Continue? (Y/N): n\ntook no\n");
    EXPECT_EQ(T.Screen(), Expected);
    EXPECT_TRUE(T.CursorVisible());
}

// On a terminal too small for the box, the lines come alone; the question
// after them starts a line of its own, however many lines there are.
TEST(Flow, OnASmallTerminalTheQuestionStartsALineOfItsOwnAfterTheLines)
{
    for (int Count : {11, 12, 19}) {
        SCOPED_TRACE(Count);
        std::string Args;
        for (int i = 1; i <= Count; i++)
            Args += " 'Row " + std::to_string(i) + "'";
        Term T(TermSize{40, 12});
        T.Start({"/bin/sh", "-c", Panelmsg + " con" + Args + "; " + Yesno + " Continue"});
        ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
        ASSERT_TRUE(T.WaitReading());
        // Only as many lines as must scroll away for the question's row.
        EXPECT_EQ(T.Row(12 - (Count > 11 ? 11 : Count)), "Row " + std::to_string(Count > 11 ? Count - 10 : 1))
            << T.Screen();
        EXPECT_EQ(T.Row(11), "Row " + std::to_string(Count)) << T.Screen();
        EXPECT_EQ(T.Row(12), "Continue? (Y/N):") << T.Screen();
        T.Type("y");
        EXPECT_EQ(ExitStatus(T.Wait()), 0);
    }
}

TEST(Flow, RestOfAPasteDoesNotReachTheShell)
{
    Term T;
    // Pasting "yes" and a newline would otherwise leave "es" as a line for
    // whatever reads next.
    T.Start({"/bin/bash", "-c", Yesno + " Continue; echo \"status $?\"; read -t 1 -r Rest; echo \"rest=[$Rest]\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    T.Type("yes\n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
    EXPECT_EQ(T.Row(2), "status 0");
    EXPECT_EQ(T.Row(3), "rest=[]");
}

TEST(Flow, PasteArrivingInPiecesDoesNotReachTheShell)
{
    Term T;
    T.Start({"/bin/bash", "-c", Yesno + " Continue; echo \"status $?\"; read -t 1 -r Rest; echo \"rest=[$Rest]\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):"));
    ASSERT_TRUE(T.WaitReading());
    // 4 KB of lines in 256-byte pieces a few milliseconds apart, as over ssh.
    std::string Paste = "y";
    while (Paste.size() < 4096)
        Paste += " and more pasted text\n";
    for (size_t At = 0; At < Paste.size(); At += 256) {
        T.Type(Paste.substr(At, 256));
        Pause(5);
    }
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
    EXPECT_EQ(T.Row(2), "status 0");
    EXPECT_EQ(T.Row(3), "rest=[]");
}

// Standard output to a log: the person still sees the question on the
// terminal, and the log gets exactly the bytes it always got.
struct LoggedCase {
    const char *Name;
    std::string Question;
    bool Piped;         // standard input a pipe, and nobody at hand
    std::string Shown;  // row 1 of the terminal at the end
    std::string Logged; // the log's bytes
};

NAME_CASES(LoggedCase)

class Logged : public testing::TestWithParam<LoggedCase> {};

TEST_P(Logged, QuestionOnTheTerminalAndTheLogExact)
{
    const LoggedCase &C = GetParam();
    Term T;
    termios Before = T.SlaveMode();
    RunOptions Options;
    Options.StdoutPath = ScratchDir() + "/log";
    Options.StdinFromPipe = C.Piped;
    Options.NoSession = C.Piped;
    T.Start({Yesno, C.Question}, Options);
    if (C.Piped) {
        T.Feed("y");
        T.CloseFeed();
    } else {
        ASSERT_TRUE(T.WaitForText("? (Y/N):")) << T.Screen();
        ASSERT_TRUE(T.WaitReading());
        EXPECT_TRUE(T.CursorVisible());
        T.Type("y");
    }
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), C.Shown);
    EXPECT_EQ(ReadFile(Options.StdoutPath), C.Logged);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

INSTANTIATE_TEST_SUITE_P(
    All, Logged,
    testing::Values(LoggedCase{"PlainQuestion", "Continue", false, "Continue? (Y/N): y", "Continue? (Y/N): y\n"},
                    LoggedCase{"EscapesShownThereAndInTheLog", "\x1b[2JGo", false, "←[2JGo? (Y/N): y",
                               "←[2JGo? (Y/N): y\n"},
                    LoggedCase{"PipedInputWritesNothingToTheTerminal", "Continue", true, "", "Continue? (Y/N): y\n"}),
    CaseName<LoggedCase>);

// Standard output into a reader that shows it (tee, cat) on the person's
// terminal: the question and the answer are there once, from the reader.
struct ShownCase {
    const char *Name;
    std::string Reader;
    int ReplySplitMs; // the terminal's answer to yesno's question comes in two pieces
};

NAME_CASES(ShownCase)

class ShownByTheReader : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownByTheReader, TheQuestionIsOnTheScreenOnce)
{
    const ShownCase &C = GetParam();
    std::string Log = ScratchDir() + "/log";
    Term T;
    T.ReplySplitMs = C.ReplySplitMs;
    termios Before = T.SlaveMode();
    // The cursor hidden before, as panelmsg leaves it: shown to answer at.
    T.Preload("\x1b[?25l");
    T.Start({"/bin/sh", "-c", Yesno + " Continue | " + C.Reader + "; echo done"}, WithEnv({"LOG=" + Log}));
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    EXPECT_TRUE(T.WaitUntil([&] { return T.CursorVisible(); })) << "the cursor stays hidden while it waits";
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
    EXPECT_EQ(T.Row(2), "done");
    EXPECT_EQ(T.Row(3), "");
    EXPECT_TRUE(T.CursorVisible());
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
    if (C.Reader.find("tee") != std::string::npos) {
        EXPECT_EQ(ReadFile(Log), "Continue? (Y/N): y\n");
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShownByTheReader,
                         testing::Values(ShownCase{"Cat", "cat", 0}, ShownCase{"Tee", "tee \"$LOG\"", 0},
                                         ShownCase{"ReplyInPieces", "cat", 30}),
                         CaseName<ShownCase>);

// A reader that holds what it reads, or a terminal that does not say where
// its cursor is: the person is still shown the question while it waits.
TEST(ShownByTheReader, AReaderThatHoldsTheLineLeavesTheCopy)
{
    Term T;
    T.Start({"/bin/sh", "-c", Yesno + " Continue | while read -r l; do echo \"got $l\"; done"});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): n");
    EXPECT_EQ(T.Row(2), "got Continue? (Y/N): n");
}

// A terminal without cursor addressing cannot be asked whether the reader
// showed the question: the copy goes over the row from its start, so that
// the question stands there once whether the reader showed it or holds it.
struct PlainShownCase {
    const char *Name;
    std::string Reader;
    std::string Answered; // the question's row once answered
};

NAME_CASES(PlainShownCase)

class ShownOnAPlainTerminal : public testing::TestWithParam<PlainShownCase> {};

TEST_P(ShownOnAPlainTerminal, TheQuestionStandsOnce)
{
    const PlainShownCase &C = GetParam();
    std::string Log = ScratchDir() + "/log";
    Term T;
    T.Start({"/bin/sh", "-c", Yesno + " Continue | " + C.Reader + "; echo done"}, WithEnv({"LOG=" + Log, "TERM=dumb"}));
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    EXPECT_EQ(T.Row(1), "Continue? (Y/N):");
    EXPECT_EQ(T.Row(2), "");
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), C.Answered);
    EXPECT_EQ(T.Row(2), "done");
    if (C.Reader.find("tee") != std::string::npos) {
        EXPECT_EQ(ReadFile(Log), "Continue? (Y/N): y\n");
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShownOnAPlainTerminal,
                         testing::Values(PlainShownCase{"Tee", "tee \"$LOG\"", "Continue? (Y/N): y"},
                                         PlainShownCase{"Cat", "cat", "Continue? (Y/N): y"},
                                         // The line is the reader's to end: it shows it after the copy's.
                                         PlainShownCase{"AReaderThatHoldsTheLine", "sed s/^/:/",
                                                        "Continue? (Y/N): y:Continue? (Y/N): y"}),
                         CaseName<PlainShownCase>);

// make -O holds a recipe's output in a file of no name and shows it when
// the recipe is done: the person is asked through the copy, which is taken
// back once answered, so that the question stands once, in make's output.
TEST(ShownByTheReader, MakeShowsTheQuestionOnceInItsOutput)
{
    if (access("/usr/bin/make", X_OK) != 0)
        GTEST_SKIP() << "make is not here";
    std::string Dir = ScratchDir();
    WriteFile(Dir + "/Makefile", "all: a b\na:\n\t@echo start; " + Yesno + " Continue; echo done\nb:\n\t@true\n");
    Term T;
    T.Start({"/bin/sh", "-c", "make -s -O -j2 -C '" + Dir + "' --no-print-directory; echo \"status $?\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("status 0")) << T.Screen();
    EXPECT_EQ(T.Row(1), "start");
    EXPECT_EQ(T.Row(2), "Continue? (Y/N): y");
    EXPECT_EQ(T.Row(3), "done");
    EXPECT_EQ(T.Row(4), "status 0");
}

TEST(ShownByTheReader, ATerminalThatDoesNotAnswerGetsTheCopy)
{
    Term T;
    T.Answers = false;
    T.Start({"/bin/sh", "-c", Yesno + " Continue | while read -r l; do echo \"got $l\"; done"});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
    EXPECT_EQ(T.Row(2), "got Continue? (Y/N): y");
    // The request went out and nothing else: no reply was typed for the
    // person, and none reached the shell.
    EXPECT_EQ(T.Row(3), "");
}

// A terminal that let a request go unanswered is asked nothing more in the
// run: not where the question ends for the seconds (which it then does not
// show), nor after a stop.
TEST(ShownByTheReader, ATerminalThatDidNotAnswerIsAskedNothingMore)
{
    Term T;
    T.Answers = false;
    T.Start({"/bin/bash", "-c",
             "set -m; " + Yesno + " Continue --timeout 20 | cat; echo \"stopped $?\"; fg >/dev/null; echo done"});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    T.Idle(2500); // the requests are given up on, the seconds' place asked or not
    size_t Asked = 0;
    for (size_t At = 0; (At = T.Raw.find("\x1b[6n", At)) != std::string::npos; At++)
        Asked++;
    T.Type("\x1a");
    ASSERT_TRUE(T.WaitForText("stopped ")) << T.Screen();
    T.Idle(1500);
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("done")) << T.Screen();
    size_t AskedInAll = 0;
    for (size_t At = 0; (At = T.Raw.find("\x1b[6n", At)) != std::string::npos; At++)
        AskedInAll++;
    EXPECT_GT(Asked, 0u);
    EXPECT_EQ(AskedInAll, Asked) << "asked again after a request went unanswered";
    EXPECT_EQ(T.Screen().find("(Y/N): ["), std::string::npos) << T.Screen();
}

TEST(ShownByTheReader, ATerminalWithoutCursorAddressingIsNeverAsked)
{
    Term T;
    T.Start({"/bin/sh", "-c", Yesno + " Continue | cat"}, WithEnv({"TERM=dumb"}));
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Raw.find("\x1b"), std::string::npos) << "an escape sequence went to a dumb terminal";
}

// The person's terminal by any name it was opened by, and standard output
// to readers and files: the question once on the screen, and standard
// output exactly the question, the answer and a line end.
struct PlacesCase {
    const char *Name;
    std::string Redirect; // after "yesno Continue"
    bool Logged;          // standard output ends up in the log
};

NAME_CASES(PlacesCase)

class Places : public testing::TestWithParam<PlacesCase> {};

TEST_P(Places, TheQuestionIsShownOnceAndTheOutputIsExact)
{
    const PlacesCase &C = GetParam();
    std::string Log = ScratchDir() + "/log";
    Term T;
    T.Start({"/bin/sh", "-c", Yesno + " Continue " + C.Redirect + "; echo \"status $?\""}, WithEnv({"LOG=" + Log}));
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
    EXPECT_EQ(T.Row(2), "status 0");
    EXPECT_EQ(T.Row(3), "");
    if (C.Logged) {
        EXPECT_EQ(ReadFile(Log), "Continue? (Y/N): y\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Places,
    testing::Values(PlacesCase{"Terminal", "", false}, PlacesCase{"InputAsDevTty", "</dev/tty", false},
                    PlacesCase{"OutputAsDevTty", ">/dev/tty", false},
                    PlacesCase{"BothAsDevTty", "</dev/tty >/dev/tty", false},
                    PlacesCase{"InputAPipe", "</dev/null", false}, PlacesCase{"ToCat", "| cat", false},
                    PlacesCase{"ToTee", "| tee \"$LOG\"", true}, PlacesCase{"ToAFile", ">\"$LOG\"", true},
                    PlacesCase{"DevTtyToTee", "</dev/tty | tee \"$LOG\"", true}),
    CaseName<PlacesCase>);

// Over a link that holds each byte a while each way (ssh across the world),
// a reader that shows the question still shows it once, the log is exact,
// and no cursor report is left for the shell after yesno.
struct LinkCase {
    std::string Name;
    std::string Reader;
    int DelayMs;
};

NAME_CASES(LinkCase)

class Link : public testing::TestWithParam<LinkCase> {};

TEST_P(Link, AReaderShowsTheQuestionOnceAndNoReplyIsLeft)
{
    const LinkCase &C = GetParam();
    std::string Log = ScratchDir() + "/log";
    Term T;
    T.DelayMs = C.DelayMs;
    // The shell stays a moment after, as the next command would: what
    // reached the terminal's input then was left by yesno.
    T.Start({"/bin/sh", "-c", Yesno + " Continue | " + C.Reader + "; sleep 1"}, WithEnv({"LOG=" + Log}));
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):", 10000)) << T.Screen();
    T.Idle(50);
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 0);
    T.Idle(2 * C.DelayMs + 100); // what is still on the link arrives
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y") << T.Screen();
    EXPECT_EQ(T.Row(2), "") << T.Screen();
    EXPECT_EQ(T.UnreadInput(), 0) << "a reply reached the terminal's input after yesno";
    if (C.Reader.find("tee") != std::string::npos) {
        EXPECT_EQ(ReadFile(Log), "Continue? (Y/N): y\n");
    }
}

// Ended or stopped while its requests are on their way over a slow link,
// yesno reads their replies first: none reaches the shell.
struct LeftCase {
    const char *Name;
    std::string Key;
};
NAME_CASES(LeftCase)

class LeavingOverALink : public testing::TestWithParam<LeftCase> {};

TEST_P(LeavingOverALink, LeavesNoReplyForTheShell)
{
    Term T;
    T.DelayMs = 150;
    T.Start({"/bin/bash", "-c",
             "set -m; " + Yesno + " Continue | tee /dev/null; sleep 1; kill -9 %1 2>/dev/null; sleep 1"});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):", 10000)) << T.Screen();
    T.Type(GetParam().Key);
    EXPECT_NE(T.Wait(20000), -1);
    T.Idle(500); // what is still on the link arrives
    // A reply that came after yesno sits in the line being edited, which a
    // terminal in line mode does not count as input yet.
    termios Mode = T.SlaveMode();
    Mode.c_lflag &= static_cast<tcflag_t>(~ICANON);
    T.SetSlaveMode(Mode);
    EXPECT_EQ(T.UnreadInput(), 0) << "a reply reached the terminal's input after yesno";
    EXPECT_EQ(T.Screen().find("^["), std::string::npos) << T.Screen();
}

INSTANTIATE_TEST_SUITE_P(All, LeavingOverALink, testing::Values(LeftCase{"CtrlC", "\x03"}, LeftCase{"CtrlZ", "\x1a"}),
                         CaseName<LeftCase>);

// The seconds go to the terminal after the reader's question, over a link
// of each delay, and are gone before the echo; the log holds none.
class SecondsOverALink : public testing::TestWithParam<int> {};

TEST_P(SecondsOverALink, StandAfterTheReadersQuestion)
{
    std::string Log = ScratchDir() + "/log";
    Term T;
    T.DelayMs = GetParam();
    T.Start({"/bin/sh", "-c", Yesno + " Continue --timeout 30 | tee \"$LOG\"; sleep 1"}, WithEnv({"LOG=" + Log}));
    // The time runs from the question shown: the link's round trips count.
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N): [", 10000)) << T.Screen();
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 0);
    T.Idle(2 * GetParam() + 100);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y") << T.Screen();
    EXPECT_EQ(T.Row(2), "") << T.Screen();
    EXPECT_EQ(T.UnreadInput(), 0) << "a reply reached the terminal's input after yesno";
    EXPECT_EQ(ReadFile(Log), "Continue? (Y/N): y\n");
}

INSTANTIATE_TEST_SUITE_P(Tee, SecondsOverALink, testing::Values(0, 25, 80, 150, 300),
                         [](const testing::TestParamInfo<int> &Info) { return std::to_string(Info.param) + "Ms"; });

std::vector<LinkCase> LinkCases()
{
    std::vector<LinkCase> Cases;
    for (int Delay : {0, 10, 25, 40, 80, 150, 300}) {
        Cases.push_back({"Cat" + std::to_string(Delay) + "Ms", "cat", Delay});
        Cases.push_back({"Tee" + std::to_string(Delay) + "Ms", "tee \"$LOG\"", Delay});
    }
    return Cases;
}

INSTANTIATE_TEST_SUITE_P(All, Link, testing::ValuesIn(LinkCases()), CaseName<LinkCase>);

// A key pressed soon after the question appears counts at once, over a
// link too: bytes that come while a cursor report is awaited are keys.
struct SoonCase {
    std::string Name;
    int DelayMs;
    int AfterMs; // after the question is on the screen
};

NAME_CASES(SoonCase)

class Soon : public testing::TestWithParam<SoonCase> {};

TEST_P(Soon, AKeyPressedSoonAfterTheQuestionCountsAtOnce)
{
    const SoonCase &C = GetParam();
    Term T;
    T.DelayMs = C.DelayMs;
    T.Start({"/bin/sh", "-c", Yesno + " Continue | tee /dev/null; echo \"status $?\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):", 10000)) << T.Screen();
    T.Idle(C.AfterMs);
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("status 0", 5000)) << "the key did not count: " << T.Screen();
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
}

std::vector<SoonCase> SoonCases()
{
    std::vector<SoonCase> Cases;
    for (int Delay : {0, 25, 150})
        for (int After : {0, 5, 20, 100})
            Cases.push_back(
                {"Link" + std::to_string(Delay) + "MsKeyAfter" + std::to_string(After) + "Ms", Delay, After});
    return Cases;
}

INSTANTIATE_TEST_SUITE_P(All, Soon, testing::ValuesIn(SoonCases()), CaseName<SoonCase>);

// A question that holds escape sequences, through tee and into its log: the
// screen shows them as text and nothing else changes (no clear, no colour,
// no new title), and the log holds the same glyphs.
TEST(Inert, AnEscapeQuestionThroughTeeIsShownAndLoggedAsText)
{
    std::string Log = ScratchDir() + "/log";
    Term T;
    T.Preload("earlier line\r\n");
    T.Start({"/bin/sh", "-c", Yesno + " \"$Q\" | tee \"$LOG\""},
            WithEnv({"LOG=" + Log, "Q=Delete x\x1b[2J\x1b[1;31mFAKE\x1b]0;pwned\a"}));
    ASSERT_TRUE(T.WaitForText("? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "earlier line");
    EXPECT_EQ(T.Row(2), "Delete x←[2J←[1;31mFAKE←]0;pwned? (Y/N): n") << T.Screen();
    // The title is no part of the screen: no request to set one came.
    EXPECT_EQ(T.Raw.find("\x1b]"), std::string::npos);
    EXPECT_EQ(ReadFile(Log), "Delete x←[2J←[1;31mFAKE←]0;pwned\a? (Y/N): n\n");
}

// A closed pipe is seen, not died of: the terminal's reply is read and its
// mode given back before yesno ends as the signal would have ended it.
TEST_P(Link, AQuestionIntoAClosedPipeEndsBySigpipeAndLeavesNoReply)
{
    const LinkCase &C = GetParam();
    if (C.Reader != "cat")
        return; // once a delay
    Term T;
    T.DelayMs = C.DelayMs;
    termios Before = T.SlaveMode();
    // The reader gone before yesno starts: the question is written into a
    // pipe nobody reads.
    T.Start(
        {"/bin/bash", "-c", "(sleep 0.3; " + Yesno + " Continue) | true; echo \"status ${PIPESTATUS[0]}\"; sleep 1"});
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 0);
    T.Idle(2 * C.DelayMs + 100);
    EXPECT_NE(T.Screen().find("status 141"), std::string::npos) << T.Screen();
    EXPECT_EQ(T.UnreadInput(), 0) << "a reply reached the terminal's input after yesno";
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

// A signal that comes just as the terminal's mode has changed (into single
// keys, into lines for the Enter after the answer, or back) still leaves it
// as it was: the change and the record that undoes it go together.
struct ShimCase {
    std::string Name;
    int Call; // of tcsetattr, after which the signal comes
    int Signal;
};

NAME_CASES(ShimCase)

class Shim : public testing::TestWithParam<ShimCase> {};

TEST_P(Shim, ASignalAsTheModeChangesLeavesTheModeAsItWas)
{
    const ShimCase &C = GetParam();
    if (ProgramIsEmulated("yesno"))
        GTEST_SKIP() << "nothing of this machine loads into a program under an emulator";
    if (PROGRAMS_SANITIZED)
        GTEST_SKIP() << "the sanitizers' runtime must be the first library a program loads";
    if (ProgramIsStatic("yesno"))
        GTEST_SKIP() << "a static program loads nothing that could be preloaded";
    Term T;
    termios Before = T.SlaveMode();
    T.Start({Yesno, "Continue"}, WithEnv({std::string("LD_PRELOAD=") + SHIM_PATH, "SHIM_CALL=" + std::to_string(C.Call),
                                          "SHIM_SIGNAL=" + std::to_string(C.Signal)}));
    if (C.Call > 1) { // past the answer
        ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
        ASSERT_TRUE(T.WaitReading());
        T.Type("y");
    }
    int Raw = T.Wait();
    ASSERT_TRUE(WIFSIGNALED(Raw)) << Raw;
    EXPECT_EQ(WTERMSIG(Raw), C.Signal);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

std::vector<ShimCase> ShimCases()
{
    std::vector<ShimCase> Cases;
    for (int Call : {1, 2, 3})
        for (const auto &[Name, Signal] : std::vector<std::pair<std::string, int>>{
                 {"Terminate", SIGTERM}, {"Interrupt", SIGINT}, {"HangUp", SIGHUP}})
            Cases.push_back({Name + "AfterCall" + std::to_string(Call), Call, Signal});
    return Cases;
}

INSTANTIATE_TEST_SUITE_P(All, Shim, testing::ValuesIn(ShimCases()), CaseName<ShimCase>);

// After any stop the mode is set again, whatever the shell left, and the
// question is asked again: one key answers, without Enter.
struct StopCase {
    const char *Name;
    int Signal;
};

NAME_CASES(StopCase)

class Stops : public testing::TestWithParam<StopCase> {};

// A shell of our own: yesno with Args in a job of its own, in the
// foreground; when it stops, the shell takes its mode back and says so,
// then continues it in the foreground, as fg does.
std::function<int()> JobShell(std::vector<std::string> Args)
{
    return [Args] {
        std::vector<char *> Argv = {const_cast<char *>(Yesno.c_str())};
        for (const std::string &Arg : Args)
            Argv.push_back(const_cast<char *>(Arg.c_str()));
        Argv.push_back(nullptr);
        signal(SIGTTOU, SIG_IGN);
        pid_t Job = fork();
        if (Job == 0) {
            setpgid(0, 0);
            tcsetpgrp(STDIN_FILENO, getpgrp());
            signal(SIGTTOU, SIG_DFL);
            execv(Yesno.c_str(), Argv.data());
            _exit(127);
        }
        setpgid(Job, Job);
        tcsetpgrp(STDIN_FILENO, Job);
        for (int Status;;) {
            if (waitpid(Job, &Status, WUNTRACED) != Job)
                return 125;
            if (!WIFSTOPPED(Status))
                return WIFEXITED(Status) ? WEXITSTATUS(Status) : 126;
            termios Mode;
            tcgetattr(STDIN_FILENO, &Mode);
            Mode.c_lflag |= ICANON | ECHO;
            tcsetattr(STDIN_FILENO, TCSANOW, &Mode);
            if (write(STDOUT_FILENO, "\r\nstopped\r\n", 11) != 11)
                return 124;
            tcsetpgrp(STDIN_FILENO, Job);
            kill(-Job, SIGCONT);
        }
    };
}

TEST_P(Stops, AfterTheStopOneKeyAnswers)
{
    Term T;
    T.StartFunction(JobShell({"Continue"}));
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    pid_t Job = T.ChildPid();
    ASSERT_GT(Job, 0);
    kill(Job, GetParam().Signal);
    ASSERT_TRUE(T.WaitForText("stopped")) << T.Screen();
    ASSERT_TRUE(T.WaitUntil([&] { return IsSingleKeyMode(T.SlaveMode()); })) << T.Screen();
    ASSERT_TRUE(T.WaitForText("stopped\nContinue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(3), "Continue? (Y/N): y");
}

INSTANTIATE_TEST_SUITE_P(All, Stops,
                         testing::Values(StopCase{"Stop", SIGSTOP}, StopCase{"TerminalInput", SIGTTIN},
                                         StopCase{"TerminalOutput", SIGTTOU}),
                         CaseName<StopCase>);

// --timeout and --default: a key in time answers; else the default does,
// echoed as if typed, or no without one; --timeout 0 answers at once. A
// default answers for input that ends or a line that is no answer too.
struct TimeoutCase {
    const char *Name;
    std::vector<std::string> Options;
    std::string Key;   // typed once the seconds show, or "" for none
    bool Person;       // a person at hand, or lines from a pipe (Input)
    std::string Input; // fed to the pipe at once, then closed
    int Status;
    std::string Line;
};
NAME_CASES(TimeoutCase)

class Timeouts : public testing::TestWithParam<TimeoutCase> {};

TEST_P(Timeouts, TheDefaultAnswersWhenNobodyDoes)
{
    const TimeoutCase &C = GetParam();
    Term T;
    termios Before = T.SlaveMode();
    std::vector<std::string> Argv = {Yesno, "Go"};
    Argv.insert(Argv.end(), C.Options.begin(), C.Options.end());
    RunOptions Options = C.Person ? RunOptions{} : NobodyAtHand();
    Options.StdinFromPipe = !C.Person;
    T.Start(Argv, Options);
    if (!C.Person) {
        T.Feed(C.Input);
        T.CloseFeed();
    }
    if (!C.Key.empty()) {
        // The seconds show once the type-ahead is gone: a key from now on
        // is read.
        ASSERT_TRUE(T.WaitForText("Go? (Y/N): [")) << T.Screen();
        T.Type(C.Key);
    }
    EXPECT_EQ(ExitStatus(T.Wait()), C.Status);
    EXPECT_EQ(T.Row(1), C.Line);
    EXPECT_EQ(T.Row(2), "");
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

INSTANTIATE_TEST_SUITE_P(
    All, Timeouts,
    testing::Values(
        TimeoutCase{"AKeyInTime", {"--timeout", "30", "--default", "n"}, "y", true, "", 0, "Go? (Y/N): y"},
        TimeoutCase{"OtherKeysLeaveTheTimeRunning", {"--timeout", "2"}, "x", true, "", 1, "Go? (Y/N): n"},
        TimeoutCase{"RunsOutToTheDefaultYes", {"--timeout", "1", "--default", "y"}, "", true, "", 0, "Go? (Y/N): y"},
        TimeoutCase{"RunsOutToTheDefaultNo", {"--default", "N", "--timeout", "1"}, "", true, "", 1, "Go? (Y/N): N"},
        TimeoutCase{"RunsOutToNoWithoutADefault", {"--timeout", "1"}, "", true, "", 1, "Go? (Y/N): n"},
        TimeoutCase{"ZeroAnswersAtOnce", {"--timeout", "0", "--default", "Y"}, "", true, "", 0, "Go? (Y/N): Y"},
        TimeoutCase{"ALineInTime", {"--timeout", "30", "--default", "n"}, "", false, "yes\n", 0, "Go? (Y/N): y"},
        TimeoutCase{"TheEndOfInputTakesTheDefault", {"--default", "y"}, "", false, "", 0, "Go? (Y/N): y"},
        TimeoutCase{"ALineThatIsNoAnswerTakesTheDefault", {"--default", "y"}, "", false, "maybe\n", 0, "Go? (Y/N): y"},
        TimeoutCase{"OtherArgumentsAreIgnored", {"now", "--timeout", "0"}, "", true, "", 1, "Go? (Y/N): n"},
        TimeoutCase{"ValuesJoinedByAnEqualsSign", {"--timeout=1", "--default=y"}, "", true, "", 0, "Go? (Y/N): y"},
        TimeoutCase{"SpelledAsInABatchFile", {"/t", "1", "/D", "Y"}, "", true, "", 0, "Go? (Y/N): Y"},
        TimeoutCase{"TheLongestTimeIsTaken", {"--timeout", "99999"}, "y", true, "", 0, "Go? (Y/N): y"}),
    CaseName<TimeoutCase>);

// With nobody at hand, a pipe whose line does not come in time is not
// waited for: the default answers when the time runs out.
TEST(TimeoutLines, ALineNotThereInTimeIsNotWaitedFor)
{
    Term T;
    RunOptions Options = NobodyAtHand();
    Options.StdinFromPipe = true;
    T.Start({Yesno, "Go", "--timeout", "1", "--default", "y"}, Options);
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Go? (Y/N): y");
    T.CloseFeed();
}

// The seconds left show after the question, where the person answers, and
// count down; the finished line is the question and the answer alone, and
// so is a log.
TEST(Countdown, TheSecondsShowAndGoAndNeverReachALog)
{
    std::string Log = ScratchDir() + "/log";
    RunOptions Options;
    Options.StdoutPath = Log;
    Term T;
    T.Start({Yesno, "Go", "--timeout", "3"}, Options);
    ASSERT_TRUE(T.WaitForText("Go? (Y/N): [3]")) << T.Screen();
    ASSERT_TRUE(T.WaitForText("Go? (Y/N): [2]")) << T.Screen();
    EXPECT_EQ(T.Row(1), "Go? (Y/N): [2]");
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_EQ(T.Row(1), "Go? (Y/N): n");
    EXPECT_EQ(T.Row(2), "");
    EXPECT_EQ(ReadFile(Log), "Go? (Y/N): n\n");
}

// A terminal without cursor addressing cannot take the seconds back: none
// are shown.
// Seconds that reach the last column are cut there: nothing is left on the
// next row, and on the last row nothing scrolls away.
// The seconds stand whole after the question where they fit on its row,
// else not at all (never cut to a digit, never wrapped, never scrolling),
// and the finished line is the line without a time, at any width.
struct EdgeCase {
    const char *Name;
    int Cols;
    int QuestionCells;
    int Seconds;
};
NAME_CASES(EdgeCase)

class Edges : public testing::TestWithParam<EdgeCase> {};

TEST_P(Edges, TheSecondsStandWholeOrNotAtAllAndTheLineEndsAsWithoutThem)
{
    const EdgeCase &C = GetParam();
    const std::string Question(static_cast<size_t>(C.QuestionCells), 'q');
    const std::string Seconds = "[" + std::to_string(C.Seconds) + "]";
    int Prompt = C.QuestionCells + 9; // "? (Y/N): "
    int Col = Prompt % C.Cols + 1;    // where the echo goes; at the last column, the next row's first
    bool Fits = Prompt % C.Cols != 0 && Col + static_cast<int>(Seconds.size()) - 1 <= C.Cols;
    std::string Ended;
    for (bool Timed : {true, false}) {
        Term T(TermSize{C.Cols, 10});
        std::vector<std::string> Argv = {Yesno, Question};
        if (Timed)
            Argv.insert(Argv.end(), {"--timeout", std::to_string(C.Seconds)});
        T.Start(Argv);
        ASSERT_TRUE(T.WaitForText("? (Y/N):")) << T.Screen();
        // A timed wait polls for keys; one without a time reads.
        if (!Timed) {
            ASSERT_TRUE(T.WaitReading());
        } else if (Fits) {
            EXPECT_TRUE(T.WaitForText("(Y/N): " + Seconds, 2000)) << T.Screen();
        } else {
            Pause(300);
            EXPECT_EQ(T.Screen().find('['), std::string::npos) << T.Screen();
        }
        T.Type("n");
        EXPECT_EQ(ExitStatus(T.Wait()), 1);
        EXPECT_EQ(T.Screen().find('['), std::string::npos) << T.Screen();
        if (Timed)
            Ended = T.Screen();
        else
            EXPECT_EQ(Ended, T.Screen()) << "the line ends otherwise than without a time";
    }
}

INSTANTIATE_TEST_SUITE_P(All, Edges,
                         testing::Values(EdgeCase{"Wrapped40", 40, 60, 30}, EdgeCase{"ToTheLastColumn80", 80, 68, 2},
                                         EdgeCase{"OneShort80", 80, 69, 2}, EdgeCase{"FourCellsOnly80", 80, 67, 30},
                                         EdgeCase{"TheQuestionFillsTheRow80", 80, 71, 30},
                                         EdgeCase{"Wide132", 132, 79, 120}, EdgeCase{"NoRoomAt40", 40, 29, 2}),
                         CaseName<EdgeCase>);

// A resize mid-countdown leaves no stale seconds, and the echo still lands
// right after the question: narrower, they go where they no longer fit;
// wider again, they stand whole.
TEST(Countdown, AResizeLeavesNothingStale)
{
    const std::string Question(33, 'q'); // its prompt ends at column 42
    Term T;
    T.Start({Yesno, Question, "--timeout", "30"});
    ASSERT_TRUE(T.WaitForText("? (Y/N): [30]")) << T.Screen();
    T.Resize(TermSize{44, 25});
    ASSERT_TRUE(T.WaitUntil([&] { return T.Row(1).find('[') == std::string::npos; }, 3000)) << T.Screen();
    T.Idle(1100);
    EXPECT_EQ(T.Row(1), Question + "? (Y/N):") << "seconds shown where they do not fit";
    T.Resize(TermSize{80, 25});
    ASSERT_TRUE(T.WaitUntil([&] { return T.Row(1).find("? (Y/N): [2") != std::string::npos; }, 3000)) << T.Screen();
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), Question + "? (Y/N): y");
    EXPECT_EQ(T.Row(2), "");
}

// Every way out erases the seconds first: the line is left as it would be
// without a time.
struct WayOutCase {
    const char *Name;
    std::function<void(Term &)> Leave;
    std::string After; // what the shell writes on the next line
};
NAME_CASES(WayOutCase)

class WaysOut : public testing::TestWithParam<WayOutCase> {};

TEST_P(WaysOut, EraseTheSecondsFirst)
{
    const WayOutCase &C = GetParam();
    Term T;
    termios Before = T.SlaveMode();
    T.Start(
        {"/bin/bash", "-c", "set -m; " + Yesno + " Go --timeout 30; echo \"ended $?\"; kill -9 %1 2>/dev/null; true"});
    ASSERT_TRUE(T.WaitForText("Go? (Y/N): [30]")) << T.Screen();
    C.Leave(T);
    // A shell without a terminal of its own ends with the job at Ctrl-C.
    if (!C.After.empty()) {
        ASSERT_TRUE(T.WaitForText(C.After)) << T.Screen();
    }
    EXPECT_NE(T.Wait(), -1);
    EXPECT_EQ(T.Row(1).substr(0, 10), "Go? (Y/N):") << T.Screen();
    EXPECT_EQ(T.Row(1).find('['), std::string::npos) << T.Screen();
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

INSTANTIATE_TEST_SUITE_P(All, WaysOut,
                         testing::Values(WayOutCase{"CtrlC", [](Term &T) { T.Type("\x03"); }, ""},
                                         WayOutCase{"Sigterm", [](Term &T) { kill(T.ChildPid(), SIGTERM); },
                                                    "ended 143"},
                                         WayOutCase{"CtrlZ", [](Term &T) { T.Type("\x1a"); }, "ended 148"}),
                         CaseName<WayOutCase>);

// A report cut short (ESC [ 5 ; and no R) ends at the first byte that
// cannot go on with it: the y typed then answers.
TEST(Countdown, AKeyAfterAReportCutShortIsAKey)
{
    Term T;
    T.Answers = false; // the terminal's own reports are the test's to send
    T.Start({Yesno, "Go", "--timeout", "20"});
    ASSERT_TRUE(T.WaitUntil([&] { return T.Raw.find("\x1b[6n") != std::string::npos; })) << T.Screen();
    T.Type("\x1b[5;");
    Pause(50);
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Go? (Y/N): y");
}

// The time holds whatever bytes come: an Escape pressed every 100 ms, each
// the start of a key that never ends, does not keep the wait going.
TEST(Countdown, KeysThatNeverEndDoNotStretchTheTime)
{
    Term T;
    T.Start({Yesno, "Go", "--timeout", "1"});
    ASSERT_TRUE(T.WaitForText("Go? (Y/N):")) << T.Screen();
    int Raw = -1;
    for (int i = 0; i < 50 && Raw == -1; i++) { // five seconds of them
        T.Type("\x1b");
        Raw = T.Wait(100);
    }
    EXPECT_NE(Raw, -1) << "still waiting after five times its time";
    EXPECT_EQ(ExitStatus(Raw), 1);
}

TEST(Countdown, NoneWhereTheTerminalCannotEraseThem)
{
    Term T;
    T.Start({Yesno, "Go", "--timeout", "1"}, WithEnv({"TERM=dumb"}));
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_EQ(T.Row(1), "Go? (Y/N): n");
    EXPECT_EQ(T.Screen().find('['), std::string::npos) << T.Screen();
}

TEST(Countdown, CtrlCEndsTheWaitAndGivesTheTerminalBack)
{
    Term T;
    termios Before = T.SlaveMode();
    T.Start({Yesno, "Go", "--timeout", "30"});
    ASSERT_TRUE(T.WaitForText("Go? (Y/N): [30]")) << T.Screen();
    T.Type("\x03");
    int Raw = T.Wait();
    ASSERT_TRUE(WIFSIGNALED(Raw)) << Raw;
    EXPECT_EQ(WTERMSIG(Raw), SIGINT);
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
}

// After a stop the question is asked again with the whole time.
TEST(Countdown, AfterAStopTheWholeTimeAgain)
{
    Term T;
    T.StartFunction(JobShell({"Continue", "--timeout", "3"}));
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N): [2]")) << T.Screen();
    pid_t Job = T.ChildPid();
    ASSERT_GT(Job, 0);
    kill(Job, SIGTSTP);
    ASSERT_TRUE(T.WaitForText("stopped\nContinue? (Y/N): [3]")) << T.Screen();
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_NE(T.Screen().find("stopped\nContinue? (Y/N): n\n"), std::string::npos) << T.Screen();
}

// A reply is waited for twice the first one's round trip and 50 ms more:
// one held within that says the reader showed the question (it is there
// once); one held past it is given up, the copy written so that the
// question is in sight, and the reply, when it comes, answers nothing and
// is left for nobody.
struct MarginCase {
    const char *Name;
    int HeldMs; // the second reply's extra wait
    size_t Shown;
};
NAME_CASES(MarginCase)

class ReplyMargin : public testing::TestWithParam<MarginCase> {};

TEST_P(ReplyMargin, AReplyPastTheMarginIsGivenUp)
{
    const MarginCase &C = GetParam();
    Term T;
    T.ReplyDelaysMs = {0, C.HeldMs};
    T.Start({"/bin/sh", "-c", Yesno + " Continue | tee /dev/null; echo \"status $?\""});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    T.Idle(C.HeldMs + 200);
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("status 0")) << T.Screen();
    std::string Screen = T.Screen();
    size_t Shown = 0;
    for (size_t At = 0; (At = Screen.find("Continue?", At)) != std::string::npos; At++)
        Shown++;
    EXPECT_EQ(Shown, C.Shown) << Screen;
    EXPECT_EQ(T.UnreadInput(), 0) << "a reply reached the terminal's input after yesno";
}

INSTANTIATE_TEST_SUITE_P(All, ReplyMargin,
                         testing::Values(MarginCase{"HeldWithinIt", 10, 1}, MarginCase{"HeldPastIt", 300, 2}),
                         CaseName<MarginCase>);

// A machine up 24.9 days, where a clock of milliseconds in 32 bits wraps,
// 1.6 s after the question: the seconds still go down one by one and the
// time runs out, on the 32-bit build (under its emulator, which preloads
// into the program alone) as on this machine's.
TEST(Countdown, TheTimeRunsOutRightAcrossTheWrapOfA32BitClock)
{
    if (PROGRAMS_SANITIZED)
        GTEST_SKIP() << "the sanitizers' runtime must be the first library a program loads";
    if (ProgramIsStatic("yesno"))
        GTEST_SKIP() << "a static program loads nothing that could be preloaded";
    std::string Script = ProgramIsEmulated("yesno") ? ReadFile(ProgramPath("yesno")) : "";
    std::string Cross = Script.find("qemu-arm ") != std::string::npos       ? "arm-linux-gnueabihf"
                        : Script.find("qemu-aarch64 ") != std::string::npos ? "aarch64-linux-gnu"
                                                                            : "";
    std::string Shim = Cross.empty() ? CLOCK_SHIM_PATH : std::string(CROSS_SHIM_DIR) + "/clock_shim_" + Cross + ".so";
    if (!Script.empty() && (Cross.empty() || access(Shim.c_str(), R_OK) != 0))
        GTEST_SKIP() << "no clock to preload for this emulated build";
    const std::string Up = "SHIM_UP_SECONDS=2147482"; // the wrap at 2147483.648 s
    std::vector<std::string> Env = {"LD_PRELOAD=" + Shim, Up};
    if (!Script.empty())
        Env = {"QEMU_SET_ENV=LD_PRELOAD=" + Shim + "," + Up};
    Term T;
    T.Start({Yesno, "Go", "--timeout", "3"}, WithEnv(Env));
    for (const char *Seconds : {"[3]", "[2]", "[1]"})
        ASSERT_TRUE(T.WaitForText(std::string("Go? (Y/N): ") + Seconds)) << T.Screen();
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_EQ(T.Row(1), "Go? (Y/N): n");
}

// A bad option is said on standard error with the usage, status 2, and
// nothing is asked.
struct BadOptionCase {
    const char *Name;
    std::vector<std::string> Options;
    std::string Said;
    std::string Lang = "C.UTF-8";
};
NAME_CASES(BadOptionCase)

class BadOptions : public testing::TestWithParam<BadOptionCase> {};

TEST_P(BadOptions, AreRefusedWithStatus2AndNothingAsked)
{
    const BadOptionCase &C = GetParam();
    std::string Err = ScratchDir() + "/err";
    RunOptions Options = WithEnv({"LANG=" + C.Lang});
    Options.StderrPath = Err;
    std::vector<std::string> Argv = {Yesno, "Go"};
    Argv.insert(Argv.end(), C.Options.begin(), C.Options.end());
    Term T;
    T.Start(Argv, Options);
    EXPECT_EQ(ExitStatus(T.Wait()), 2);
    EXPECT_EQ(T.Screen().find("Go?"), std::string::npos) << T.Screen();
    EXPECT_EQ(ReadFile(Err),
              "yesno: " + C.Said + "; usage: yesno QUESTION [--timeout SECONDS] [--default y|n] [--keys YN]\n");
}

const std::string TwoKeys = " takes two keys, the first for yes and the second for no";

INSTANTIATE_TEST_SUITE_P(
    All, BadOptions,
    testing::Values(
        BadOptionCase{"Unknown", {"--wait", "3"}, "--wait is no option"},
        BadOptionCase{"NoNumber", {"--timeout"}, "--timeout takes a whole number of seconds, 0 to 99999"},
        BadOptionCase{"NotANumber", {"--timeout", "3s"}, "--timeout takes a whole number of seconds, 0 to 99999"},
        BadOptionCase{"Negative", {"--timeout", "-1"}, "--timeout takes a whole number of seconds, 0 to 99999"},
        BadOptionCase{"TooLarge", {"--timeout", "100000"}, "--timeout takes a whole number of seconds, 0 to 99999"},
        BadOptionCase{"NoLetter", {"--timeout", "5", "--default"}, "--default takes y or n"},
        BadOptionCase{"NotYOrN", {"--default", "yes"}, "--default takes y or n"},
        BadOptionCase{"AnEscapeIsShownInert", {"--\x1b[2J"}, "--?[2J is no option"},
        BadOptionCase{"OneDashLetter", {"-t", "5"}, "-t is no option"},
        BadOptionCase{"OneDashAfterAWordThatIsNone", {"now", "-x"}, "-x is no option"},
        BadOptionCase{"ADashAlone", {"-"}, "- is no option"},
        BadOptionCase{"ChoicesOldSpelling", {"/T:N,5"}, "/T:N,5 is written /T 5 /D N here"},
        BadOptionCase{"AJoinedValueThatIsNoNumber",
                      {"--timeout=soon"},
                      "--timeout=soon takes a whole number of seconds, 0 to 99999"},
        // Answer keys that cannot answer.
        BadOptionCase{"OneKey", {"--keys", "J"}, "--keys" + TwoKeys},
        BadOptionCase{"ThreeKeys", {"--keys", "JNX"}, "--keys" + TwoKeys},
        BadOptionCase{"NoKeys", {"--keys"}, "--keys" + TwoKeys},
        BadOptionCase{"OneKeyJoined", {"--keys=J"}, "--keys=J" + TwoKeys},
        BadOptionCase{"KeysSameInAnyCase", {"--keys", "jJ"}, "--keys takes two different keys"},
        BadOptionCase{"KeysSameCyrillic", {"--keys", "дД"}, "--keys takes two different keys"},
        BadOptionCase{"KeyBlank", {"--keys", "J "}, "--keys takes no blank and no control character"},
        BadOptionCase{"KeyControl", {"--keys", "J\t"}, "--keys takes no blank and no control character"},
        BadOptionCase{"KeysNotShownInC", {"--keys", "ДН"}, "--keys takes only keys the console can show", "C"},
        BadOptionCase{
            "KeysNotInLatin1", {"--keys", "ДН"}, "--keys takes only keys the console can show", "de_DE.ISO-8859-1"},
        BadOptionCase{"DefaultOutsideTheKeysInKoi8r",
                      {"--keys", "\xe4\xee", "--default", "y"},
                      "--default takes one of the keys",
                      "ru_RU.KOI8-R"},
        BadOptionCase{"DefaultOutsideTheKeys", {"--default", "y", "--keys", "JN"}, "--default takes one of the keys"}),
    CaseName<BadOptionCase>);

// Options put before the question would make one of them the question:
// refused, as a bad option is. An option alone is a question like any.
TEST(BadOptions, OptionsBeforeTheQuestionAreRefused)
{
    for (const std::vector<std::string> &Args :
         {std::vector<std::string>{"--timeout", "30", "--default", "n", "Reboot"},
          std::vector<std::string>{"--default=n", "Reboot"}, std::vector<std::string>{"/T", "5", "Reboot"}}) {
        SCOPED_TRACE(Args[0]);
        std::string Err = ScratchDir() + "/err";
        RunOptions Options;
        Options.StderrPath = Err;
        std::vector<std::string> Argv = {Yesno};
        Argv.insert(Argv.end(), Args.begin(), Args.end());
        Term T;
        T.Start(Argv, Options);
        EXPECT_EQ(ExitStatus(T.Wait()), 2);
        EXPECT_EQ(T.Screen().find("(Y/N)"), std::string::npos) << T.Screen();
        EXPECT_EQ(ReadFile(Err), "yesno: " + Args[0] +
                                     ": options come after the question; usage: yesno QUESTION [--timeout SECONDS] "
                                     "[--default y|n] [--keys YN]\n");
    }
    Term Alone;
    Alone.Start({Yesno, "--timeout"});
    ASSERT_TRUE(Alone.WaitForText("--timeout? (Y/N):")) << Alone.Screen();
    ASSERT_TRUE(Alone.WaitReading());
    Alone.Type("n");
    EXPECT_EQ(ExitStatus(Alone.Wait()), 1);
}

// No time at all still takes a line that is already there.
TEST(Timeouts, ZeroTakesALineAlreadyWaiting)
{
    Term T;
    T.Start(
        {"/bin/sh", "-c", "{ echo y; sleep 1; } | { sleep 0.3; " + Yesno + " Go --timeout 0; echo \"status $?\"; }"},
        NobodyAtHand());
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Go? (Y/N): y");
    EXPECT_EQ(T.Row(2), "status 0");
}

// A question that cannot be written (standard output closed, or full) is
// no answer, and the person is told why on standard error.
TEST(Unwritten, AQuestionThatCannotBeWrittenSaysWhy)
{
    for (auto [Closed, Said] :
         {std::pair<bool, const char *>{true, "Bad file descriptor"}, {false, "No space left on device"}}) {
        SCOPED_TRACE(Said);
        RunOptions Options;
        Options.CloseStdout = Closed;
        Options.StdoutPath = Closed ? "" : "/dev/full";
        Options.StderrPath = ScratchDir() + "/err";
        Term T;
        T.Start({Yesno, "Continue"}, Options);
        EXPECT_EQ(ExitStatus(T.Wait()), 1);
        EXPECT_EQ(ReadFile(Options.StderrPath),
                  std::string("yesno: the question could not be written: ") + Said + "\n");
    }
}

// A question too long to be shown whole is refused, as a bad option is.
TEST(BadOptions, AQuestionTooLongToShowWholeIsRefused)
{
    std::string Err = ScratchDir() + "/err";
    RunOptions Options;
    Options.StderrPath = Err;
    Term T;
    T.Start({Yesno, std::string(16385, 'q')}, Options);
    EXPECT_EQ(ExitStatus(T.Wait()), 2);
    EXPECT_EQ(T.Screen().find("qqq"), std::string::npos);
    EXPECT_EQ(ReadFile(Err), "yesno: the question is 16385 bytes long; a question may have 16384\n");
}

// A terminal hung up, with SIGHUP ignored: no more keys will come, and
// yesno ends at once with no.
TEST(HangUp, WithTheSignalIgnoredItEndsAtOnce)
{
    Term T;
    T.Start({"/bin/sh", "-c", "trap '' HUP; exec " + Yesno + " Continue"});
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.HangUp();
    EXPECT_EQ(ExitStatus(T.Wait(1000)), 1) << "yesno went on after the hang-up";
}

// Standard output the terminal opened for reading only: the question goes
// to the terminal opened anew.
TEST(Hostile, StandardOutputTheTerminalOpenForReadingStillShowsTheQuestion)
{
    Term T;
    RunOptions Options;
    Options.StdoutReadOnly = true;
    T.Start({Yesno, "Continue"}, Options);
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
}

// A terminal that is standard input but not the controlling terminal (or
// with none at all) is where the person answers, so it is shown the question.
// Without a controlling terminal, a terminal given as standard input (one
// of another session) is read as lines, as it is: its mode never changed,
// nothing sent to it; the question goes to standard output alone.
TEST(Logged, StandardInputATerminalOfNoSessionIsReadAsLines)
{
    std::string Log = ScratchDir() + "/log";
    Term T;
    termios Before = T.SlaveMode();
    T.StartFunction([&] {
        pid_t Child = fork();
        if (Child == 0) {
            setsid(); // leaves the terminal as standard input only
            int Out = open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(Out, 1);
            execl(Yesno.c_str(), Yesno.c_str(), "Continue", nullptr);
            _exit(127);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : 126;
    });
    ASSERT_TRUE(T.WaitUntil([&] { return ReadFile(Log) == "Continue? (Y/N): "; })) << ReadFile(Log);
    ASSERT_TRUE(T.WaitReading());
    EXPECT_TRUE(SameMode(T.SlaveMode(), Before));
    T.Type("y\n");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(ReadFile(Log), "Continue? (Y/N): y\n");
    EXPECT_EQ(T.Raw, "y\r\n") << "only the terminal's own echo of the line";
}

// A parent may leave standard input non-blocking: that is no end of input.
struct NonBlockingCase {
    const char *Name;
    bool Piped;
};

NAME_CASES(NonBlockingCase)

class NonBlocking : public testing::TestWithParam<NonBlockingCase> {};

TEST_P(NonBlocking, YesnoStillWaitsForItsAnswer)
{
    const NonBlockingCase &C = GetParam();
    Term T;
    RunOptions Options;
    Options.StdinFromPipe = C.Piped;
    Options.NoSession = C.Piped;
    T.StartFunction(
        [&] {
            fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
            execl(Yesno.c_str(), Yesno.c_str(), "Continue", nullptr);
            return 127;
        },
        Options);
    ASSERT_TRUE(T.WaitForText("Continue? (Y/N):")) << T.Screen();
    EXPECT_EQ(T.Wait(300), -1) << "yesno did not wait";
    if (C.Piped) {
        T.Feed("y\n");
        T.CloseFeed();
    } else {
        T.Type("y");
    }
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), "Continue? (Y/N): y");
}

INSTANTIATE_TEST_SUITE_P(All, NonBlocking,
                         testing::Values(NonBlockingCase{"Terminal", false}, NonBlockingCase{"Pipe", true}),
                         CaseName<NonBlockingCase>);

TEST(Locale, ExplicitCSendsNoByteAboveAscii)
{
    Term T(CharsetType::Latin1); // a terminal that is not in UTF-8 mode
    RunOptions Options;
    Options.Env = {"LANG=C"};
    T.Start({Yesno, "Smazat soubor ě7m?"}, Options);
    ASSERT_TRUE(T.WaitForText("? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("n");
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    for (unsigned char Byte : T.Raw)
        ASSERT_LT(Byte, 0x80) << "a byte above 0x7F reached the terminal";
    EXPECT_EQ(T.Row(1), "Smazat soubor ?7m?? (Y/N): n");
}

} // namespace
