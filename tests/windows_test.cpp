// panelmsg.exe and yesno.exe as a person meets them in a Windows console,
// under wine: wine runs its own console on the pseudo-terminal and mirrors
// it there, so the screen is read as for the other programs. What the
// mirror cannot show (a hidden cursor, the console's input mode) a probe
// run after the program in the same console reads.
#include "screens.h"
#include "cases.h"
#include "term.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <tuple>
#include <functional>

namespace {

const std::string Programs = WINDOWS_DIR;
const std::string Examples = std::string(SOURCE_DIR) + "/examples";

// A path as Windows programs under wine see it.
std::string WinPath(const std::string &Path)
{
    std::string Out = "Z:" + Path;
    for (char &C : Out)
        if (C == '/')
            C = '\\';
    return Out;
}

RunOptions Wine(RunOptions Options = {})
{
    for (const char *Entry :
         {"WINEARCH=win64", "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"})
        Options.Env.push_back(Entry);
    Options.Env.push_back("WINEPREFIX=" + std::string(WINE_PREFIX));
    // Newer wines want a folder of their own for the session's sockets, and
    // write to the console when there is none.
    Options.Env.push_back("XDG_RUNTIME_DIR=" + std::string(WINE_PREFIX) + "/run");
    Options.Env.push_back("WINEPATH=" + WinPath(Programs));
    return Options;
}

std::vector<std::string> Exe(const std::string &Name, const std::vector<std::string> &Args = {})
{
    std::vector<std::string> Argv = {"/usr/bin/wine", Programs + "/" + Name + ".exe"};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    return Argv;
}

std::vector<std::string> Cmd(const std::string &Line)
{
    return {"/usr/bin/wine", "cmd", "/c", Line};
}

// Types Key once the question is in sight, as a person does, and waits for
// the program to end: a key pressed from then on counts at once.
int AnswerUntilDone(Term &T, const std::string &Key)
{
    T.Type(Key);
    return T.Wait(20000);
}

struct WinBoxCase {
    const char *Name;
    TermSize Size;
    std::vector<std::string> Args;
    std::function<std::string()> Expected;
};

NAME_CASES(WinBoxCase)

class WinBoxes : public testing::TestWithParam<WinBoxCase> {};

TEST_P(WinBoxes, TheWindowShowsTheBoxMovedToItsMiddleOrTheLinesWhole)
{
    const WinBoxCase &C = GetParam();
    Term T(C.Size);
    T.Start(Exe("panelmsg", C.Args), Wine());
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 0);
    EXPECT_EQ(T.Screen(), C.Expected());
}

INSTANTIATE_TEST_SUITE_P(
    All, WinBoxes,
    testing::Values(WinBoxCase{"HelloAt80x25",
                               {80, 25},
                               {"con", "Hello"},
                               [] {
                                   return BoxScreen(35, 10, 11, 5, {{12, 38, "Hello"}});
                               }},
                    WinBoxCase{"HelloAt132x43",
                               {132, 43},
                               {"CON", "Hello"},
                               [] {
                                   return BoxScreen(61, 19, 11, 5, {{21, 64, "Hello"}}, "╔╗╚╝═║", {132, 43});
                               }},
                    // Larger than the cells drawn in one call: still its middle.
                    WinBoxCase{"HelloAt600x300",
                               {600, 300},
                               {"con", "Hello"},
                               [] {
                                   return BoxScreen(295, 147, 11, 5, {{149, 298, "Hello"}}, "╔╗╚╝═║", {600, 300});
                               }},
                    // Odd heights over 256 rows: moved by (rows - 25) / 2, rounded once.
                    WinBoxCase{"HelloAt512x257",
                               {512, 257},
                               {"con", "Hello"},
                               [] {
                                   return BoxScreen(251, 126, 11, 5, {{128, 254, "Hello"}}, "╔╗╚╝═║", {512, 257});
                               }},
                    WinBoxCase{"HelloAt600x301",
                               {600, 301},
                               {"con", "Hello"},
                               [] {
                                   return BoxScreen(295, 148, 11, 5, {{150, 298, "Hello"}}, "╔╗╚╝═║", {600, 301});
                               }},
                    WinBoxCase{"HelloAt1000x401",
                               {1000, 401},
                               {"con", "Hello"},
                               [] {
                                   return BoxScreen(495, 198, 11, 5, {{200, 498, "Hello"}}, "╔╗╚╝═║", {1000, 401});
                               }},
                    WinBoxCase{"HelloAt60x20",
                               {60, 20},
                               {"Con", "Hello"},
                               [] {
                                   return BoxScreen(25, 8, 11, 5, {{10, 28, "Hello"}}, "╔╗╚╝═║", {60, 20});
                               }},
                    WinBoxCase{"LinesAloneAt40x12",
                               {40, 12},
                               {"con", std::string(50, 'w'), "", "end"},
                               [] {
                                   return LinesScreen({std::string(50, 'w'), "", "end"}, {40, 12}).Screen;
                               }},
                    // The command line comes as UTF-16 and is read as UTF-8 text.
                    WinBoxCase{"NonAsciiArguments",
                               {80, 25},
                               {"con", "Grüße", "café £5"},
                               [] {
                                   return BoxScreen(34, 10, 13, 6, {{12, 38, "Grüße"}, {13, 37, "café £5"}});
                               }},
                    // Beyond U+FFFF the console holds no character: U+FFFD and a blank
                    // keep the frame; a base and its mark are the precomposed letter.
                    WinBoxCase{"EmojiAndComposedAccent",
                               {80, 25},
                               {"con", "\xf0\x9f\x98\x80 Cafe\xcc\x81"},
                               [] {
                                   return BoxScreen(34, 10, 13, 5, {{12, 37, "\xef\xbf\xbd  Café"}});
                               }},
                    WinBoxCase{"Utf16File",
                               {80, 25},
                               {WinPath(FileWith(std::string("\xff\xfeH\0i\0\r\0\n\0\x1a\0x\0", 14)))},
                               [] {
                                   return BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}});
                               }},
                    WinBoxCase{"Cp437FileShowsItsGlyphs",
                               {80, 25},
                               {WinPath(FileWith("caf\x82 \x9c"
                                                 "5 \xc9\xcd\xbb\r\n"))},
                               [] {
                                   return BoxScreen(32, 10, 17, 5, {{12, 35, "café £5 ╔═╗"}});
                               }}),
    CaseName<WinBoxCase>);

TEST(WinPanelmsg, RedirectedOutputStaysEmptyAndTheBoxIsInTheConsole)
{
    std::string Log = ScratchDir() + "/out.txt";
    RunOptions Options = Wine();
    Options.StdoutPath = Log;
    Term T;
    T.Start(Exe("panelmsg", {"con", "Hi"}), Options);
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 0);
    EXPECT_EQ(T.Screen(), BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}}));
    EXPECT_EQ(ReadFile(Log), "");
}

// In the system's OEM code page (437 under wine), as `type` would show them.
TEST(WinPanelmsg, WithoutAConsoleThePlainLinesGoToStandardOutput)
{
    RunOptions Options = Wine();
    Options.NoTerminal = true;
    Term T;
    T.Start(Exe("panelmsg", {"con", "Hello"}), Options);
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 0);
    std::string Margin(34, ' ');
    std::string Edge(9, '\xcd');
    EXPECT_EQ(T.Stdout, Margin + "\xc9" + Edge + "\xbb\r\n" + Margin + "\xba         \xba\r\n" + Margin +
                            "\xba  Hello  \xba\r\n" + Margin + "\xba         \xba\r\n" + Margin + "\xc8" + Edge +
                            "\xbc\r\n");
}

TEST(WinPanelmsg, UsageAndRefusalsKeepTheirStatus)
{
    struct {
        std::vector<std::string> Args;
        std::string Stdout; // its start
        std::string Said;   // on standard error
    } Cases[] = {{{}, "USAGE panelmsg (filename | \"con\") String [...]\r\n", ""},
                 // Standard output a pipe: the person is told on standard error too.
                 {{"nofile.txt"},
                  "Unable to open file nofile.txt\r\n",
                  "panelmsg: Unable to open file nofile.txt: No such file or directory\r\n"},
                 {{"con", std::string(75, 'x')}, "", "panelmsg: line 1 is 75 cells wide; a line may have 74\r\n"}};
    for (const auto &C : Cases) {
        RunOptions Options = Wine();
        Options.StdoutToPipe = true;
        Options.StderrPath = ScratchDir() + "/err";
        Term T;
        T.Start(Exe("panelmsg", C.Args), Options);
        EXPECT_EQ(ExitStatus(T.Wait(20000)), 1) << T.Stdout;
        EXPECT_EQ(T.Stdout.substr(0, C.Stdout.size()), C.Stdout);
        EXPECT_EQ(ReadFile(Options.StderrPath), C.Said);
    }
}

// - is standard input, piped by type or redirected from a file.
TEST(WinPanelmsg, DashReadsStandardInput)
{
    std::string Text = WinPath(FileWith("Insert disk\r\nOK\r\n"));
    for (const std::string &Line : {"type " + Text + " | panelmsg.exe -", "panelmsg.exe - < " + Text}) {
        SCOPED_TRACE(Line);
        Term T;
        T.Start(Cmd(Line), Wine());
        EXPECT_EQ(ExitStatus(T.Wait(20000)), 0);
        EXPECT_EQ(T.Row(12), std::string(31, ' ') + "║  Insert disk  ║") << T.Screen();
        EXPECT_EQ(T.Row(13), std::string(31, ' ') + "║       OK      ║") << T.Screen();
    }
}

// A file in the console's code page shows as `type` shows it there.
struct CodePageCase {
    const char *Name;
    std::string CodePage;
    std::string Bytes;
    std::string Shown;
};
NAME_CASES(CodePageCase)

class CodePages : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePages, AFileInTheConsolesCodePageShowsAsTypeShowsIt)
{
    const CodePageCase &C = GetParam();
    std::string File = FileWith(C.Bytes + "\r\n");
    Term T;
    T.Start(Cmd("chcp " + C.CodePage + " >nul & panelmsg.exe " + WinPath(File)), Wine());
    EXPECT_NE(T.Wait(20000), -1);
    EXPECT_EQ(T.Screen(), OneLineBox(C.Shown));
}

INSTANTIATE_TEST_SUITE_P(All, CodePages,
                         testing::Values(CodePageCase{"Cp850", "850",
                                                      "\xb5NGEL ma\xa4"
                                                      "ana S\xc6o Tom\x82",
                                                      "ÁNGEL mañana São Tomé"},
                                         CodePageCase{"Cp866", "866", "\x8f\xe0\xa8\xa2\xa5\xe2, \xac\xa8\xe0",
                                                      "Привет, мир"},
                                         CodePageCase{"Cp1252", "1252",
                                                      "Gr\xfc\xdf"
                                                      "e aus K\xf6ln",
                                                      "Grüße aus Köln"},
                                         // Code page 437 reads as it always did.
                                         CodePageCase{"Cp437", "437",
                                                      "caf\x82 \x9c"
                                                      "5",
                                                      "café £5"}),
                         CaseName<CodePageCase>);

// One message, one encoding: a short word that happens to be valid UTF-8
// (code page 866's "уже", 1252's "Ã©t") is read in the code page as its
// neighbours are.
TEST_P(CodePages, WordsValidAsUtf8ByAccidentAreReadInTheCodePage)
{
    const CodePageCase &C = GetParam();
    if (C.Name != std::string("Cp866") && C.Name != std::string("Cp1252"))
        return; // the two whose short words are valid UTF-8 so often
    bool Cyrillic = C.CodePage == "866";
    std::string First = Cyrillic ? "\xe3\xa6\xa5" : "\xc3\xa9t", FirstShown = Cyrillic ? "уже" : "Ã©t";
    std::string File = FileWith(First + "\r\n" + C.Bytes + "\r\n");
    Term T;
    T.Start(Cmd("chcp " + C.CodePage + " >nul & panelmsg.exe " + WinPath(File)), Wine());
    EXPECT_NE(T.Wait(20000), -1);
    int Width = Utf8Cells(C.Shown) + 6;
    EXPECT_EQ(T.Screen(), BoxScreen(40 - (Width - 1) / 2, 10, Width, 6,
                                    {{12, 40 - (Utf8Cells(FirstShown) - 1) / 2, FirstShown},
                                     {13, 40 - (Utf8Cells(C.Shown) - 1) / 2, C.Shown}}));
}

// Every Windows user types /? first; --help and --version as everywhere.
TEST(WinSwitches, HelpAndVersionAnswerWithoutAQuestion)
{
    struct {
        std::string Program, Switch, Start;
    } Cases[] = {{"panelmsg", "/?", "USAGE panelmsg (filename | \"con\") String [...]\r\n"},
                 {"yesno", "/?", "Usage: yesno QUESTION [/T SECONDS] [/D Y|N] [/C YN]\r\n"},
                 {"yesno", "--help", "Usage: yesno QUESTION [/T SECONDS] [/D Y|N] [/C YN]\r\n"},
                 {"panelmsg", "--version", "panelmsg 1.0.0\r\n"}};
    for (const auto &C : Cases) {
        RunOptions Options = Wine();
        Options.StdoutToPipe = true;
        Term T;
        T.Start(Exe(C.Program, {C.Switch}), Options);
        EXPECT_EQ(ExitStatus(T.Wait(20000)), 0) << C.Program << " " << C.Switch;
        EXPECT_EQ(T.Stdout.substr(0, C.Start.size()), C.Start) << C.Program << " " << C.Switch;
        // The rules of this console, and no limit that is not one.
        for (const char *Unix : {"cron", "setsid", "128 + n", "128 characters"})
            EXPECT_EQ(T.Stdout.find(Unix), std::string::npos) << C.Program << " " << C.Switch << ": " << T.Stdout;
        if (C.Program == "yesno" && C.Switch != "--version") {
            EXPECT_NE(T.Stdout.find("130 for Ctrl-C or Ctrl-Break"), std::string::npos) << T.Stdout;
        }
    }
}

TEST(WinPanelmsg, AnUnopenedNameShowsAsTyped)
{
    Term T;
    T.Start(Exe("panelmsg", {"nofile-é€.txt"}), Wine());
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 1);
    EXPECT_EQ(T.Row(1), "Unable to open file nofile-é€.txt");
}

// The probe's report of the console after a command line.
std::string Probe(const std::string &Before, TermSize Size = {})
{
    std::string Report = ScratchDir() + "/probe.txt";
    Term T(Size);
    T.Start(Cmd(Before + " & winprobe.exe " + WinPath(Report)), Wine());
    EXPECT_NE(T.Wait(20000), -1);
    return ReadFile(Report);
}

TEST(WinPanelmsg, CursorIsParkedHiddenOnRowTwentyFourMoved)
{
    EXPECT_EQ(RowOf(Probe("panelmsg.exe con Hello"), 1), "cursor 1 24 hidden");
    EXPECT_EQ(RowOf(Probe("panelmsg.exe con Hello", {132, 43}), 1), "cursor 1 33 hidden");
}

TEST(WinYesno, OnlyYOrNAnswersAndOtherKeysAreDropped)
{
    Term T;
    T.Start(Exe("yesno", {"Go on"}), Wine());
    ASSERT_TRUE(T.WaitForText("Go on? (Y/N):", 20000)) << T.Screen();
    // A letter, a function key, a cursor key and Alt with y: none answers.
    for (const char *Key : {"x", "\x1bOP", "\x1b[A", "\x1by"}) {
        Pause(300);
        T.Type(Key);
    }
    Pause(300);
    EXPECT_EQ(T.Row(1), "Go on? (Y/N):");
    int Raw = AnswerUntilDone(T, "N");
    EXPECT_EQ(ExitStatus(Raw), 1);
    EXPECT_EQ(T.Row(1), "Go on? (Y/N): N");
}

// A batch file's own answer keys, as choice takes them (/C JN), in any
// code page: the console gives the key's character whatever the page.
struct WinKeysCase {
    const char *Name;
    std::string CodePage, Keys, Ignored, Typed, Row;
    int Status;
};
NAME_CASES(WinKeysCase)

class WinKeys : public testing::TestWithParam<WinKeysCase> {};

TEST_P(WinKeys, TheKeysGivenAnswerInAnyCodePage)
{
    const WinKeysCase &C = GetParam();
    Term T;
    T.Start(Cmd("chcp " + C.CodePage + " >nul & yesno.exe Go /C " + C.Keys), Wine());
    std::string Prompt = C.Row.substr(0, C.Row.find("): ") + 2);
    ASSERT_TRUE(T.WaitForText(Prompt, 20000)) << T.Screen();
    Pause(300);
    T.Type(C.Ignored);
    Pause(300);
    EXPECT_EQ(T.Row(1), Prompt);
    EXPECT_EQ(ExitStatus(AnswerUntilDone(T, C.Typed)), C.Status);
    EXPECT_EQ(T.Row(1), C.Row);
}

INSTANTIATE_TEST_SUITE_P(All, WinKeys,
                         testing::Values(WinKeysCase{"LatinIn866", "866", "JN", "y", "j", "Go? (J/N): j", 0},
                                         WinKeysCase{"CyrillicIn866", "866", "ДН", "y", "Н", "Go? (Д/Н): Н", 1},
                                         WinKeysCase{"LatinIn65001", "65001", "JN", "y", "N", "Go? (J/N): N", 1},
                                         WinKeysCase{"CyrillicIn65001", "65001", "ДН", "n", "д", "Go? (Д/Н): д", 0}),
                         CaseName<WinKeysCase>);

TEST(WinYesno, YesAnswersZeroAndTheInputModeIsGivenBack)
{
    std::string Alone = Probe("cd .");
    std::string Report = ScratchDir() + "/probe.txt";
    Term T;
    T.Start(Cmd("yesno.exe Ready & winprobe.exe " + WinPath(Report)), Wine());
    ASSERT_TRUE(T.WaitForText("Ready? (Y/N):", 20000)) << T.Screen();
    EXPECT_EQ(ExitStatus(AnswerUntilDone(T, "y")), 0);
    EXPECT_NE(T.Screen().find("Ready? (Y/N): y"), std::string::npos) << T.Screen();
    std::string After = ReadFile(Report);
    ASSERT_FALSE(After.empty());
    // Line 2 of the report is the input mode; line 1 ends with the cursor's
    // visibility.
    EXPECT_EQ(RowOf(After, 2), RowOf(Alone, 2)) << "the console's input mode after yesno differs";
    std::string Cursor = RowOf(After, 1);
    EXPECT_EQ(Cursor.substr(Cursor.rfind(' ') + 1), "shown");
}

TEST(WinYesno, KeysTypedBeforeTheQuestionDoNotAnswer)
{
    Term T;
    T.Type("y"); // waiting in the terminal before yesno starts
    T.Start(Exe("yesno", {"Go on"}), Wine());
    ASSERT_TRUE(T.WaitForText("Go on? (Y/N):", 20000)) << T.Screen();
    Pause(500);
    EXPECT_EQ(ExitStatus(AnswerUntilDone(T, "n")), 1);
    EXPECT_NE(T.Screen().find("Go on? (Y/N): n"), std::string::npos) << T.Screen();
}

// A break is a no to a parent and to both batch idioms, which read a status
// above 0 as no. (Under wine a Ctrl-C ends the cmd session as well, so the
// batch side is seen here by the status alone.)
TEST(WinYesno, CtrlCEndsItWithStatus130)
{
    Term T;
    T.Start(Exe("yesno", {"Go on"}), Wine());
    ASSERT_TRUE(T.WaitForText("Go on? (Y/N):", 20000)) << T.Screen();
    Pause(300);
    T.Type("\x03");
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 130);
}

// With standard input a pipe that stays open, a break is 130 as well: the
// system's own ending would read as a yes to `if errorlevel 1`.
TEST(WinYesno, CtrlCWhileAPipeIsReadEndsItWithStatus130)
{
    RunOptions Options = Wine();
    Options.StdinFromPipe = true;
    Term T;
    T.Start(Exe("yesno", {"Go on"}), Options);
    ASSERT_TRUE(T.WaitForText("Go on? (Y/N):", 20000)) << T.Screen();
    Pause(300);
    T.Type("\x03");
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 130);
}

// The habit of line prompts: y, then Enter a moment later. The Enter is
// the answer's, and the pause after it still waits for a key of its own.
TEST(WinYesno, AnEnterJustAfterTheAnswerIsNotTheNextKey)
{
    Term T;
    T.Start(Cmd("yesno.exe Ready & pause & echo paused"), Wine());
    ASSERT_TRUE(T.WaitForText("Ready? (Y/N):", 20000)) << T.Screen();
    // Wine takes the terminal's keys one at a time once the program waits:
    // a key typed before then would be thrown away as typed ahead.
    ASSERT_TRUE(T.WaitUntil([&] { return (T.SlaveMode().c_lflag & (ICANON | ECHO)) == 0; }, 20000));
    Pause(300);
    T.Type("y");
    ASSERT_TRUE(T.WaitForText("Ready? (Y/N): y", 20000)) << T.Screen();
    Pause(150);
    T.Type("\r");
    ASSERT_TRUE(T.WaitForText("Press any key", 20000)) << T.Screen();
    Pause(1000);
    EXPECT_EQ(T.Screen().find("paused"), std::string::npos) << "the Enter went to pause: " << T.Screen();
    T.Type("x");
    EXPECT_TRUE(T.WaitForText("paused", 20000)) << T.Screen();
    EXPECT_NE(T.Wait(20000), -1);
}

TEST(WinYesno, PipedInputIsReadAsOneLine)
{
    for (const auto &[Input, Status] : std::vector<std::pair<std::string, int>>{{"YES\r\n", 0}, {"x y\r\ny\r\n", 1}}) {
        RunOptions Options = Wine();
        Options.StdinFromPipe = true;
        Term T;
        T.Start(Exe("yesno", {"Continue"}), Options);
        T.Feed(Input);
        T.CloseFeed();
        EXPECT_EQ(ExitStatus(T.Wait(20000)), Status) << Input;
        EXPECT_EQ(T.Row(1), Status == 0 ? "Continue? (Y/N): Y" : "Continue? (Y/N):") << Input;
    }
}

// A console left with VT input on would send Alt with y as Escape and y:
// yesno turns it off while it waits and gives the mode back as it was.
TEST(WinYesno, VirtualTerminalInputIsOffWhileWaitingAndGivenBack)
{
    std::string Alone = ScratchDir() + "/alone.txt";
    std::string Waiting = ScratchDir() + "/waiting.txt";
    std::string Report = ScratchDir() + "/probe.txt";
    Term T;
    T.Start(Cmd("winprobe.exe vt-input & winprobe.exe " + WinPath(Alone) + " & start /b " +
                WinPath(Programs + "/winprobe.exe") + " later " + WinPath(Waiting) +
                " & yesno.exe Ready & winprobe.exe " + WinPath(Report)),
            Wine());
    ASSERT_TRUE(T.WaitForText("Ready? (Y/N):", 20000)) << T.Screen();
    Pause(300);
    T.Type("\x1by");
    Pause(1200); // past the report made while yesno waits
    EXPECT_EQ(T.Row(1), "Ready? (Y/N):");
    EXPECT_EQ(ExitStatus(AnswerUntilDone(T, "n")), 0);
    EXPECT_NE(T.Screen().find("Ready? (Y/N): n"), std::string::npos) << T.Screen();
    std::string Mode = RowOf(ReadFile(Alone), 2);
    ASSERT_EQ(Mode.substr(0, 5), "mode ");
    EXPECT_NE(std::stoul(Mode.substr(5)) & 0x200, 0U) << "the probe could not turn VT input on";
    EXPECT_EQ(RowOf(ReadFile(Report), 2), Mode);
    std::string During = RowOf(ReadFile(Waiting), 2);
    ASSERT_EQ(During.substr(0, 5), "mode ") << "no report while yesno waited";
    EXPECT_EQ(std::stoul(During.substr(5)) & 0x200, 0U) << During << " " << Mode;
}

TEST(WinYesno, QuestionToAFileIsInTheConsolesCodePageWithCrLf)
{
    RunOptions Options = Wine();
    Options.StdinFromPipe = true;
    Options.StdoutPath = ScratchDir() + "/log";
    Term T;
    T.Start(Exe("yesno", {"Café"}), Options);
    T.Feed("n\r\n");
    T.CloseFeed();
    EXPECT_EQ(ExitStatus(T.Wait(20000)), 1);
    // In the console's code page, 437 here, as cmd's `echo >` writes a file.
    EXPECT_EQ(ReadFile(Options.StdoutPath), "Caf\x82? (Y/N): n\r\n");
}

TEST(WinYesno, LoggedQuestionIsOnTheConsoleAndTheLogExact)
{
    RunOptions Options = Wine();
    Options.StdoutPath = ScratchDir() + "/log";
    Term T;
    T.Start(Exe("yesno", {"Go on"}), Options);
    ASSERT_TRUE(T.WaitForText("Go on? (Y/N):", 20000)) << T.Screen();
    Pause(500); // past the first discard, which wine's terminal would echo
    EXPECT_EQ(ExitStatus(AnswerUntilDone(T, "y")), 0);
    EXPECT_EQ(T.Row(1), "Go on? (Y/N): y");
    EXPECT_EQ(ReadFile(Options.StdoutPath), "Go on? (Y/N): y\r\n");
}

// The zip as a user unpacks it: the programs at the top, the batch files
// in examples\, nothing on wine's PATH; each example is run from its own
// folder, as a double-click runs it, and finds the programs one folder up.
std::string Unpack(const std::string &Dir)
{
    std::string Copy = "mkdir -p '" + Dir + "/examples' && cp '" + Programs + "/panelmsg.exe' '" + Programs +
                       "/yesno.exe' '" + Dir + "/' && cp '" + Examples + "'/*.cmd '" + Dir + "/examples/'";
    if (system(Copy.c_str()) != 0)
        ADD_FAILURE() << "cannot unpack the programs and the examples";
    return Dir;
}

std::string Unpacked()
{
    static std::string Dir = Unpack(ScratchDir());
    return Dir;
}

// The options as a batch file gives them, and the branch its errorlevel
// takes.
struct WinTimeoutCase {
    const char *Name;
    std::string Options;
    std::string Key;  // typed once the seconds show; "" for nobody
    std::string Line; // "" for no question
    std::string Branch;
};
NAME_CASES(WinTimeoutCase)

class WinTimeouts : public testing::TestWithParam<WinTimeoutCase> {};

TEST_P(WinTimeouts, TheBatchFileBranchesOnWhatAnswered)
{
    const WinTimeoutCase &C = GetParam();
    std::string Batch = ScratchDir() + "/ask.cmd";
    WriteFile(Batch, "@yesno.exe Go " + C.Options +
                         "\r\n@if errorlevel 2 (echo status two) else if errorlevel 1 (echo status one) else echo "
                         "status zero\r\n");
    Term T;
    T.Start(Cmd(WinPath(Batch)), Wine());
    if (!C.Key.empty()) {
        ASSERT_TRUE(T.WaitForText("Go? (Y/N): [", 20000)) << T.Screen();
        EXPECT_NE(AnswerUntilDone(T, C.Key), -1);
    } else {
        EXPECT_NE(T.Wait(20000), -1);
    }
    // With no question, the branch is the first line.
    EXPECT_EQ(T.Row(1), C.Line.empty() ? C.Branch : C.Line);
    EXPECT_EQ(T.Row(2), C.Line.empty() ? "" : C.Branch);
}

INSTANTIATE_TEST_SUITE_P(
    All, WinTimeouts,
    testing::Values(WinTimeoutCase{"RunsOutToTheDefaultYes", "/T 2 /D Y", "", "Go? (Y/N): Y", "status zero"},
                    WinTimeoutCase{"RunsOutToTheDefaultNo", "/t 1 /d n", "", "Go? (Y/N): n", "status one"},
                    WinTimeoutCase{"RunsOutToNoWithoutADefault", "--timeout 1", "", "Go? (Y/N): n", "status one"},
                    WinTimeoutCase{"AKeyInTime", "/T 60 /D N", "y", "Go? (Y/N): y", "status zero"},
                    WinTimeoutCase{"ABadOptionAsksNothing", "/T soon 2>nul", "", "", "status two"}),
    CaseName<WinTimeoutCase>);

// Every word after the question that looks like a switch and is none is
// refused as a bad option is (status 2, the reason on standard error,
// nothing asked), so that a batch file written for choice never waits on;
// choice's older /T:c,nn is told how it is written here.
TEST(WinYesno, SwitchesItDoesNotTakeAreRefused)
{
    const std::string Usage = "; usage: yesno QUESTION [/T SECONDS] [/D Y|N] [/C YN]\r\n";
    struct {
        std::vector<std::string> Args;
        std::string Said;
    } Cases[] = {{{"/T:N,5"}, "yesno: /T:N,5 is written /T 5 /D N here"},
                 {{"/t:5"}, "yesno: /t:5 is written /T 5 here"},
                 {{"/N"}, "yesno: /N is no option"},
                 {{"/M", "text"}, "yesno: /M is no option"},
                 {{"/X"}, "yesno: /X is no option"},
                 {{"/C", "J"}, "yesno: /C takes two keys, the first for yes and the second for no"},
                 {{"-T", "5"}, "yesno: -T is no option"}};
    for (const auto &C : Cases) {
        std::vector<std::string> Args = {"Continue"};
        Args.insert(Args.end(), C.Args.begin(), C.Args.end());
        SCOPED_TRACE(C.Args[0]);
        RunOptions Options = Wine();
        Options.StderrPath = ScratchDir() + "/err";
        Term T;
        T.Start(Exe("yesno", Args), Options);
        int Raw = T.Wait(20000);
        if (Raw == -1 && T.Screen().find("(Y/N)") != std::string::npos)
            Raw = AnswerUntilDone(T, "n");
        EXPECT_EQ(ExitStatus(Raw), 2);
        EXPECT_EQ(T.Screen().find("Continue?"), std::string::npos) << T.Screen();
        EXPECT_EQ(ReadFile(Options.StderrPath), C.Said + Usage);
    }
}

// UTF-16 without a byte-order mark, as `cmd /u /c echo y> file` writes it,
// reads the same in both programs: shown in the box, and an answer.
TEST(WinUtf16, AFileWithoutAMarkIsReadAlikeByBoth)
{
    std::string File = WinPath(FileWith(std::string("y\0\r\0\n\0", 6)));
    Term Box;
    Box.Start(Exe("panelmsg", {File}), Wine());
    EXPECT_EQ(ExitStatus(Box.Wait(20000)), 0);
    EXPECT_EQ(Box.Row(12), std::string(36, ' ') + "║  y  ║") << Box.Screen();
    Term Answer;
    Answer.Start(Cmd("yesno.exe Go < " + File), Wine());
    EXPECT_EQ(ExitStatus(Answer.Wait(20000)), 0);
    EXPECT_EQ(Answer.Row(1), "Go? (Y/N): y");
}

RunOptions WineWithoutPath()
{
    RunOptions Options = Wine();
    Options.Env.push_back("WINEPATH=");
    return Options;
}

// Runs Script with Args from the unpacked examples folder. The command line
// is a batch file's, so that its quotes reach cmd as typed (wine would
// escape those of an argument of its own).
void RunExample(Term &T, const std::string &Script, const std::string &Args = "", const std::string &Root = Unpacked())
{
    std::string Runner = ScratchDir() + "/run.cmd";
    WriteFile(Runner, "@cd /d \"" + WinPath(Root + "/examples") + "\"\r\n@" + Script +
                          (Args.empty() ? "" : " " + Args) + "\r\n");
    T.Start(Cmd(WinPath(Runner)), WineWithoutPath());
}

struct BatchCase {
    const char *Name;
    std::string Script;
    std::string Key;
    std::string Branch; // a line the batch file writes on the branch taken
};
NAME_CASES(BatchCase)

class Batches : public testing::TestWithParam<BatchCase> {};

TEST_P(Batches, BranchOnTheAnswer)
{
    const BatchCase &C = GetParam();
    Term T;
    RunExample(T, C.Script);
    ASSERT_TRUE(T.WaitForText("? (Y/N):", 20000)) << T.Screen();
    EXPECT_NE(T.Screen().find("╔"), std::string::npos) << "no box before the question";
    EXPECT_NE(AnswerUntilDone(T, C.Key), -1);
    EXPECT_NE(T.Screen().find(C.Branch), std::string::npos) << T.Screen();
    EXPECT_EQ(T.Screen().find("Press any key"), std::string::npos) << "run from cmd, it waited for a key";
}

// Logged, the examples' output holds what they say and no escape: the one
// that shows the cursor again goes to the console alone.
TEST(Batches, ALogOfTheOutputHoldsNoEscape)
{
    std::string Log = ScratchDir() + "/log.txt";
    Term T;
    RunExample(T, "demo.cmd > \"" + WinPath(Log) + "\"");
    ASSERT_TRUE(T.WaitForText("? (Y/N):", 20000)) << T.Screen();
    EXPECT_NE(AnswerUntilDone(T, "y"), -1);
    std::string Logged = ReadFile(Log);
    EXPECT_NE(Logged.find("Answer was yes: the batch file takes its yes branch.\r\n"), std::string::npos) << Logged;
    EXPECT_EQ(Logged.find('\x1b'), std::string::npos) << Logged;
}

// Explorer starts a double-clicked batch file as cmd /c with its name: the
// window then stays open until a key, wherever the zip was unpacked.
class DoubleClicks : public testing::TestWithParam<const char *> {};

TEST_P(DoubleClicks, ADoubleClickedExampleWaitsForAKey)
{
    std::string Root = *GetParam() == 0 ? Unpacked() : Unpack(ScratchDir() + "/" + GetParam());
    Term T;
    RunExample(T,
               "set \"cmdcmdline=C:\\windows\\system32\\cmd.exe /c \"\"" + WinPath(Root) +
                   "\\examples\\demo.cmd\" \"\" & demo.cmd",
               "", Root);
    ASSERT_TRUE(T.WaitForText("? (Y/N):", 20000)) << T.Screen();
    // The key counts once the question is in sight.
    T.Type("n");
    EXPECT_TRUE(T.WaitForText("Press any key", 20000)) << T.Screen();
    EXPECT_NE(T.Screen().find("Answer was no"), std::string::npos) << T.Screen();
    EXPECT_NE(AnswerUntilDone(T, "x"), -1);
}

INSTANTIATE_TEST_SUITE_P(Zips, DoubleClicks, testing::Values("", "Tom & Jerry (copy)"),
                         [](const testing::TestParamInfo<const char *> &Info) {
                             return *Info.param == 0 ? std::string("AsUnpacked") : std::string("AmpersandInThePath");
                         });

INSTANTIATE_TEST_SUITE_P(
    All, Batches,
    testing::Values(BatchCase{"ErrorlevelYes", "demo.cmd", "y", "Answer was yes: the batch file takes its yes branch."},
                    BatchCase{"ErrorlevelNo", "demo.cmd", "n", "Answer was no: the batch file takes its no branch."}),
    CaseName<BatchCase>);

// confirm-delete.cmd shows the folder's whole name whatever it ends in, and
// deletes only after a yes to that warning.
struct FolderCase {
    const char *Name;
    std::string Folder; // below a scratch folder; "" for the drive's root
    std::string Ending; // typed after the name
    std::string Key;
};
NAME_CASES(FolderCase)

class Folders : public testing::TestWithParam<FolderCase> {};

TEST_P(Folders, TheWarningShowsTheWholeNameAndOnlyYesDeletes)
{
    const FolderCase &C = GetParam();
    std::string Dir = ScratchDir() + "/" + C.Folder;
    ASSERT_EQ(system(("mkdir -p '" + Dir + "'").c_str()), 0);
    WriteFile(Dir + "/a.txt", "a");
    std::string Shown = WinPath(Dir) + C.Ending;
    Term T;
    RunExample(T, "confirm-delete.cmd", "\"" + Shown + "\"");
    ASSERT_TRUE(T.WaitForText("Delete them? (Y/N):", 20000)) << T.Screen();
    std::string Screen = T.Screen();
    // The whole name on a row of its own, between blanks, centred.
    EXPECT_NE(Screen.find("  " + WinPath(Dir) + (C.Ending.empty() ? "" : "\\") + "  "), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("There is no undo."), std::string::npos) << Screen;
    EXPECT_NE(AnswerUntilDone(T, C.Key), -1);
    bool Yes = C.Key == "y";
    EXPECT_NE(T.Screen().find(Yes ? "Deleted." : "Nothing was deleted."), std::string::npos) << T.Screen();
    EXPECT_EQ(ReadFile(Dir + "/a.txt"), Yes ? "" : "a");
}

INSTANTIATE_TEST_SUITE_P(All, Folders,
                         testing::Values(FolderCase{"EndingInABackslash", "old", "\\", "y"},
                                         FolderCase{"SpacesAndAnAmpersand", "a b & c", "", "y"},
                                         FolderCase{"NoIsNo", "kept", "\\", "n"}),
                         CaseName<FolderCase>);

// What is in a folder, seen from outside wine: every name but . and ..
std::string Listing(const std::string &Dir)
{
    std::string List = ScratchDir() + "/listing";
    if (system(("cd '" + Dir + "' && find . -mindepth 1 | sort > '" + List + "'").c_str()) != 0)
        return "(no folder)";
    return ReadFile(List);
}

// Answers yes to confirm-delete.cmd run by Line (after Setup, run first in
// the same console); returns what the screen shows at the end.
std::string ConfirmYes(const std::string &Setup, const std::string &Line)
{
    Term T;
    RunExample(T, Setup + "\r\n@" + Line);
    if (!T.WaitForText("Delete them? (Y/N):", 20000))
        return "no question: " + T.Screen();
    EXPECT_NE(AnswerUntilDone(T, "y"), -1);
    return T.Screen();
}

// Files of every attribute and the subfolders, hidden ones too, go; the
// folder stays.
TEST(Folders, EverythingInTheFolderIsDeleted)
{
    std::string Dir = ScratchDir() + "/full";
    ASSERT_EQ(system(("mkdir -p '" + Dir + "/sub/deeper' '" + Dir + "/empty'").c_str()), 0);
    for (const char *Name : {"plain.txt", "readonly.txt", "hidden.txt", "system.txt", "sub/inner.txt", "sub/deeper/x"})
        WriteFile(Dir + "/" + Name, "x");
    std::string W = WinPath(Dir);
    std::string Setup = "@attrib +r \"" + W + "\\readonly.txt\"\r\n@attrib +h \"" + W + "\\hidden.txt\"\r\n" +
                        "@attrib +s \"" + W + "\\system.txt\"\r\n@attrib +r \"" + W + "\\sub\\inner.txt\"\r\n" +
                        "@attrib +h \"" + W + "\\sub\"";
    std::string Screen = ConfirmYes(Setup, "confirm-delete.cmd \"" + W + "\"");
    EXPECT_NE(Screen.find("Deleted."), std::string::npos) << Screen;
    EXPECT_EQ(Listing(Dir), "");
}

// A file that cannot go is said, with what is left, and the status is 1.
TEST(Folders, WhatCannotBeDeletedIsSaid)
{
    std::string Dir = ScratchDir() + "/stuck";
    ASSERT_EQ(system(("mkdir -p '" + Dir + "'").c_str()), 0);
    WriteFile(Dir + "/gone.txt", "x");
    WriteFile(Dir + "/stays.txt", "x");
    // An immutable file, which not even root may delete, stands for one
    // that Windows keeps (held open, or denied).
    if (system(("chattr +i '" + Dir + "/stays.txt' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no immutable files here (chattr +i) to stand for one that cannot be deleted";
    std::string Screen =
        // cmd /c, not call: wine 8's call makes every status but 0 a 1.
        ConfirmYes("@rem", "cmd /c confirm-delete.cmd \"" + WinPath(Dir) + "\"\r\n@echo status %ERRORLEVEL%");
    EXPECT_EQ(system(("chattr -i '" + Dir + "/stays.txt'").c_str()), 0);
    EXPECT_EQ(Screen.find("Deleted."), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("Not everything was deleted."), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("stays.txt"), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("status 1"), std::string::npos) << Screen;
    EXPECT_EQ(Listing(Dir), "./stays.txt\n");
}

// Under delayed expansion a ! in the name is still the name: wow! is
// emptied, wow beside it is not.
TEST(Folders, AnExclamationMarkUnderDelayedExpansionIsKept)
{
    std::string Parent = ScratchDir();
    ASSERT_EQ(system(("mkdir -p '" + Parent + "/wow!' '" + Parent + "/wow'").c_str()), 0);
    WriteFile(Parent + "/wow!/a.txt", "a");
    WriteFile(Parent + "/wow/b.txt", "b");
    std::string Screen = ConfirmYes("@rem", "cmd /v:on /c confirm-delete.cmd \"" + WinPath(Parent) + "\\wow!\"");
    EXPECT_NE(Screen.find(WinPath(Parent) + "\\wow!"), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("Deleted."), std::string::npos) << Screen;
    EXPECT_EQ(Listing(Parent + "/wow!"), "");
    EXPECT_EQ(Listing(Parent + "/wow"), "./b.txt\n");
}

// A name longer than a line of the box is shown whole, over two lines
// broken after a backslash.
TEST(Folders, ALongNameIsShownOverTwoLines)
{
    std::string Parent = ScratchDir();
    std::string Name = "a folder with a long name";
    Name += std::string(83 - WinPath(Parent).size() - 1 - Name.size(), 'x');
    std::string Full = WinPath(Parent + "/" + Name);
    ASSERT_EQ(Full.size(), 83u);
    ASSERT_EQ(system(("mkdir -p '" + Parent + "/" + Name + "'").c_str()), 0);
    Term T;
    RunExample(T, "confirm-delete.cmd", "\"" + Full + "\"");
    ASSERT_TRUE(T.WaitForText("Delete them? (Y/N):", 20000)) << T.Screen();
    std::string Screen = T.Screen();
    EXPECT_NE(Screen.find("  " + WinPath(Parent) + "\\  "), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("  " + Name + "  "), std::string::npos) << Screen;
    EXPECT_NE(AnswerUntilDone(T, "n"), -1);
}

TEST(Folders, TheDrivesRootShowsWhole)
{
    Term T;
    RunExample(T, "confirm-delete.cmd", "C:\\");
    ASSERT_TRUE(T.WaitForText("Delete them? (Y/N):", 20000)) << T.Screen();
    EXPECT_NE(T.Screen().find("   C:\\   "), std::string::npos) << T.Screen();
    EXPECT_NE(AnswerUntilDone(T, "n"), -1);
    EXPECT_NE(T.Screen().find("Nothing was deleted."), std::string::npos) << T.Screen();
}

TEST(Folders, AMissingFolderIsRefusedWithoutAQuestion)
{
    Term T;
    RunExample(T, "confirm-delete.cmd", WinPath(ScratchDir() + "/missing"));
    ASSERT_TRUE(T.WaitForText("not a folder", 20000)) << T.Screen();
    EXPECT_EQ(T.Screen().find("(Y/N)"), std::string::npos) << T.Screen();
    AnswerUntilDone(T, "x"); // the pause a double-click would need
}

// A drive letter of wine's, mapped for one test to a scratch folder that
// holds a file and a folder at its root, so that a script that went astray
// would reach no real root; unmapped at the end. Each test takes a letter
// of its own, as tests run side by side in one prefix.
class ScratchDrive {
  public:
    explicit ScratchDrive(char Letter) : Letter(Letter), Dir(ScratchDir()), Link(DriveLink(Letter))
    {
        EXPECT_EQ(system(("mkdir -p '" + Dir + "/work/here'").c_str()), 0);
        WriteFile(Dir + "/root.txt", "r");
        WriteFile(Dir + "/work/here/here.txt", "h");
        (void)unlink(Link.c_str());
        EXPECT_EQ(symlink(Dir.c_str(), Link.c_str()), 0) << Link;
    }
    ~ScratchDrive() { (void)unlink(Link.c_str()); }
    ScratchDrive(const ScratchDrive &) = delete;
    ScratchDrive &operator=(const ScratchDrive &) = delete;

    // The drive's name as Windows spells a path on it: "S:" + Path.
    std::string Path(const std::string &Path) const { return std::string(1, Letter) + ":" + Path; }
    // What the drive holds, as at the start unless something touched it.
    std::string Contents() const { return Listing(Dir); }

    const char Letter;
    const std::string Dir;

  private:
    static std::string DriveLink(char Letter)
    {
        return std::string(WINE_PREFIX) + "/dosdevices/" + static_cast<char>(tolower(Letter)) + ":";
    }
    const std::string Link;
};

// Runs Line in the console, then says its status; answers no to any
// question that appears. Returns the screen at the end.
std::string RunAnsweringNo(const std::string &Line, const RunOptions &Options, const std::string &Root = Unpacked())
{
    std::string Runner = ScratchDir() + "/run.cmd";
    WriteFile(Runner,
              "@cd /d \"" + WinPath(Root + "/examples") + "\"\r\n@" + Line + "\r\n@echo status %ERRORLEVEL%\r\n");
    Term T;
    T.Start(Cmd(WinPath(Runner)), Options);
    int Raw = T.Wait(20000);
    if (Raw == -1 && T.Screen().find("(Y/N):") != std::string::npos) {
        ADD_FAILURE() << "it asked:\n" << T.Screen();
        AnswerUntilDone(T, "n");
    }
    return T.Screen();
}

// confirm-delete.cmd refuses, with its reason, status 3 and nothing asked,
// what it cannot show whole: then nothing anywhere is deleted, the current
// drive's root least of all.
struct WinRefusalCase {
    const char *Name;
    char Letter;      // the scratch drive's, one a case
    std::string From; // the folder it is run from, on that drive
    std::function<std::string(const ScratchDrive &)> Arg;
    std::string Said;
};
NAME_CASES(WinRefusalCase)

class WinRefusals : public testing::TestWithParam<WinRefusalCase> {};

TEST_P(WinRefusals, SayWhyAndDeleteNothing)
{
    const WinRefusalCase &C = GetParam();
    ScratchDrive Drive(C.Letter);
    std::string Arg = C.Arg(Drive);
    std::string Before = Drive.Contents();
    std::string Screen =
        RunAnsweringNo("cd /d " + Drive.Path(C.From) + "\r\n@set \"PATH=" + WinPath(Unpacked() + "/examples") +
                           ";%PATH%\"\r\n@cmd /c confirm-delete.cmd " + Arg,
                       WineWithoutPath());
    EXPECT_NE(Screen.find(C.Said), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("status 3"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("╔"), std::string::npos) << Screen;
    EXPECT_EQ(Drive.Contents(), Before);
}

// A folder whose full name is about 300 characters, longer than cmd takes.
std::string DeepFolder(const ScratchDrive &Drive)
{
    std::string Path = "/deep";
    for (int i = 1; i <= 7; i++)
        Path += "/" + std::string(40, 'x') + std::to_string(i);
    EXPECT_EQ(system(("mkdir -p '" + Drive.Dir + Path + "'").c_str()), 0);
    std::string Shown = Drive.Path(Path);
    for (char &Ch : Shown)
        if (Ch == '/')
            Ch = '\\';
    return "\"" + Shown + "\"";
}

INSTANTIATE_TEST_SUITE_P(
    All, WinRefusals,
    testing::Values(
        WinRefusalCase{"ABlankArgument", 'S', "\\work\\here", [](const ScratchDrive &) { return std::string("\" \""); },
                       "usage: confirm-delete.cmd FOLDER"},
        WinRefusalCase{"ABlankArgumentAtTheRoot", 'T', "\\", [](const ScratchDrive &) { return std::string("\" \""); },
                       "usage: confirm-delete.cmd FOLDER"},
        WinRefusalCase{"ANameLongerThanCmdTakes", 'U', "\\", DeepFolder,
                       "cannot tell the folder's full name (too long for cmd?); nothing deleted"},
        WinRefusalCase{"TheRootNotNamedSo", 'V', "\\work\\here", [](const ScratchDrive &) { return std::string("\\"); },
                       "\"\\\" is the drive's root \"V:\\\"; name it so to empty it; nothing deleted"}),
    CaseName<WinRefusalCase>);

// Copied alone, without the programs beside it or on PATH, it says which
// is missing, and asks nothing.
TEST(WinRefusals, WithoutPanelmsgItSaysSo)
{
    std::string Alone = ScratchDir();
    ASSERT_EQ(system(("mkdir -p '" + Alone + "/examples' && cp '" + Examples + "/confirm-delete.cmd' '" + Alone +
                      "/examples/'")
                         .c_str()),
              0);
    ScratchDrive Drive('W');
    std::string Before = Drive.Contents();
    std::string Screen = RunAnsweringNo("cmd /c confirm-delete.cmd " + Drive.Path("\\work"), WineWithoutPath(), Alone);
    EXPECT_NE(Screen.find("panelmsg not found beside this file or on PATH; nothing deleted"), std::string::npos)
        << Screen;
    EXPECT_NE(Screen.find("status 3"), std::string::npos) << Screen;
    EXPECT_EQ(Drive.Contents(), Before);
}

// The four outcomes, each with its own status: deleted, not all deleted
// (Folders.WhatCannotBeDeletedIsSaid), no, refused.
TEST(WinRefusals, EachOutcomeHasItsStatus)
{
    ScratchDrive Drive('X');
    std::string Folder = Drive.Path("\\work\\here");
    for (auto [Key, Status, Said] :
         {std::tuple<const char *, const char *, const char *>{"n", "status 2", "Nothing was deleted."},
          {"y", "status 0", "Deleted."}}) {
        SCOPED_TRACE(Key);
        std::string Runner = ScratchDir() + "/run.cmd";
        WriteFile(Runner, "@cd /d \"" + WinPath(Unpacked() + "/examples") + "\"\r\n@cmd /c confirm-delete.cmd " +
                              Folder + "\r\n@echo status %ERRORLEVEL%\r\n");
        Term T;
        T.Start(Cmd(WinPath(Runner)), WineWithoutPath());
        ASSERT_TRUE(T.WaitForText("Delete them? (Y/N):", 20000)) << T.Screen();
        EXPECT_NE(AnswerUntilDone(T, Key), -1);
        EXPECT_NE(T.Screen().find(std::string(Said) + "\n" + Status), std::string::npos) << T.Screen();
    }
    EXPECT_EQ(ReadFile(Drive.Dir + "/root.txt"), "r");
    EXPECT_EQ(Drive.Contents(), "./root.txt\n./work\n./work/here\n");
}

} // namespace
