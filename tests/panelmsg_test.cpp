// panelmsg as a person meets it: run on an 80 by 25 terminal, screen read
// through a terminal emulator.
#include "screens.h"
#include "term.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

const std::string Panelmsg = ProgramPath("panelmsg");

// What the terminal showed before the run, to see that it is left alone.
const std::string Earlier = "$ earlier output\r\n$ ";

struct Outcome {
    int Status = -1;
    std::string Screen;
    std::string Stdout;
    int CursorRow = 0;
    int CursorCol = 0;
    bool CursorVisible = true;
    int Bells = 0;
    std::string Raw;
};

Outcome RunPanelmsg(const std::vector<std::string> &Args, RunOptions Options = {})
{
    Term T;
    T.Preload(Earlier);
    std::vector<std::string> Argv = {Panelmsg};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    Options.StdoutToPipe = Options.StdoutToPipe || !Options.NoTerminal;
    T.Start(Argv, Options);
    Outcome R;
    int Raw = T.Wait();
    EXPECT_TRUE(Raw != -1 && WIFEXITED(Raw)) << "panelmsg did not end normally";
    R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    R.Screen = T.Screen();
    R.Stdout = T.Stdout;
    R.CursorRow = T.CursorRow();
    R.CursorCol = T.CursorCol();
    R.CursorVisible = T.CursorVisible();
    R.Bells = T.Bells();
    R.Raw = T.Raw;
    return R;
}

std::string FileWith(const std::string &Bytes)
{
    std::string Path = ScratchDir() + "/message.txt";
    WriteFile(Path, Bytes);
    return Path;
}

std::string Untouched()
{
    return "$ earlier output\n$\n" + std::string(23, '\n');
}

void ExpectParked(const Outcome &R)
{
    EXPECT_EQ(R.CursorRow, 24);
    EXPECT_EQ(R.CursorCol, 1);
    EXPECT_FALSE(R.CursorVisible);
}

TEST(Usage, WithoutArgumentsPrintsTheTwelveLinesAndLeavesTheScreen)
{
    Outcome R = RunPanelmsg({});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Stdout,
              "USAGE panelmsg (filename | \"con\") String [...]\n"
              "\n"
              "If the first argument is not \"con\" the argument is assumed to\n"
              "be a filename.  Up to 19 lines of text will be read from the\n"
              "file and centered in a dynamically sized double line box on\n"
              "the screen.  If any line in the file is too long to fit within\n"
              "the box on the screen the routine will not print.  \n"
              "\n"
              "If the first argument is \"con\" then the subsequent arguments\n"
              "are printed in the box with the same constraints as before \n"
              "except that you are restricted to what you can put on the \n"
              "command line (128 characters total).\n");
    EXPECT_EQ(R.Screen, Untouched());
    EXPECT_TRUE(R.CursorVisible);
}

struct BoxCase {
    const char *Name;
    std::vector<std::string> Args;
    int Col, Row, Width, Height;
    std::vector<Placed> Texts;
};

class Boxes : public testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, DrawsTheBoxWithItsLinesCentredAndParksTheCursor)
{
    const BoxCase &C = GetParam();
    Outcome R = RunPanelmsg(C.Args);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, BoxScreen(C.Col, C.Row, C.Width, C.Height, C.Texts));
    EXPECT_EQ(R.Stdout, "");
    ExpectParked(R);
}

std::vector<std::string> Numbered(int Count)
{
    std::vector<std::string> Args = {"con"};
    for (int i = 1; i <= Count; i++)
        Args.push_back("line " + std::to_string(i));
    return Args;
}

std::vector<Placed> NumberedAt(int Count, int FirstRow)
{
    std::vector<Placed> Texts;
    for (int i = 1; i <= Count; i++)
        Texts.push_back({FirstRow + i - 1, i < 10 ? 38 : 37, "line " + std::to_string(i)});
    return Texts;
}

INSTANTIATE_TEST_SUITE_P(
    Keyword, Boxes,
    testing::Values(
        BoxCase{"KeywordAloneGivesAnEmptyBox", {"con"}, 38, 11, 6, 4, {}},
        BoxCase{"CapitalsAndHello", {"CON", "Hello"}, 35, 10, 11, 5, {{12, 38, "Hello"}}},
        BoxCase{"MixedCaseIsTheKeyword", {"Con", "Hello"}, 35, 10, 11, 5, {{12, 38, "Hello"}}},
        BoxCase{"TwoLinesEachCentredOnItsOwn", {"con", "Insert disk", "OK"}, 32, 10, 17, 6,
                {{12, 35, "Insert disk"}, {13, 40, "OK"}}},
        BoxCase{"OddAndEvenLengths", {"con", "abc", "ab"}, 36, 10, 9, 6, {{12, 39, "abc"}, {13, 40, "ab"}}},
        BoxCase{"EmptyArgumentLeavesItsRowBlank", {"con", "top", "", "end"}, 36, 9, 9, 7,
                {{11, 39, "top"}, {13, 39, "end"}}},
        BoxCase{"NineteenLinesFillRowsOneToTwentyThree", Numbered(19), 34, 1, 13, 23, NumberedAt(19, 3)},
        BoxCase{"LineOf74FitsTheWholeWidth", {"con", std::string(74, 'x')}, 1, 10, 80, 5,
                {{12, 4, std::string(74, 'x')}}}),
    [](const testing::TestParamInfo<BoxCase> &Info) { return std::string(Info.param.Name); });

INSTANTIATE_TEST_SUITE_P(
    File, Boxes,
    testing::Values(
        BoxCase{"EmptyFileGivesAnEmptyBox", {FileWith("")}, 38, 11, 6, 4, {}},
        BoxCase{"OnlyTheFirstNineteenOfTwentyFive", {FileWith([] {
                    std::string S;
                    for (int i = 1; i <= 25; i++)
                        S += "line " + std::to_string(i) + "\n";
                    return S;
                }())},
                34, 1, 13, 23, NumberedAt(19, 3)},
        BoxCase{"CrLfAndCtrlZ", {FileWith("Insert disk\r\nOK\r\n\x1aNot this\r\n")}, 32, 10, 17, 6,
                {{12, 35, "Insert disk"}, {13, 40, "OK"}}},
        BoxCase{"CarriageReturnsDroppedWhereverTheyStand", {FileWith("In\rsert disk\nO\r\rK")}, 32, 10, 17, 6,
                {{12, 35, "Insert disk"}, {13, 40, "OK"}}},
        BoxCase{"LastLineWithoutNewline", {FileWith("first\nlast line")}, 33, 10, 15, 6,
                {{12, 38, "first"}, {13, 36, "last line"}}},
        BoxCase{"FileLineOf74Fits", {FileWith(std::string(74, 'y') + "\n")}, 1, 10, 80, 5,
                {{12, 4, std::string(74, 'y')}}},
        BoxCase{"Cp437FileShowsItsGlyphs", {FileWith("caf\x82 \x9c" "5 \xc9\xcd\xbb\r\n")}, 32, 10, 17, 5,
                {{12, 35, "café £5 ╔═╗"}}},
        BoxCase{"Utf8FileAsUtf8", {FileWith("café £5 ╔═╗\n")}, 32, 10, 17, 5, {{12, 35, "café £5 ╔═╗"}}}),
    [](const testing::TestParamInfo<BoxCase> &Info) { return std::string(Info.param.Name); });

struct RefusedCase {
    const char *Name;
    std::vector<std::string> Args;
    std::string Stdout;
    bool Parked; // the cursor still goes to row 24, hidden
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, EndsWithStatusOneAndNoBox)
{
    const RefusedCase &C = GetParam();
    Outcome R = RunPanelmsg(C.Args);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Stdout, C.Stdout);
    EXPECT_EQ(R.Screen, Untouched());
    if (C.Parked) {
        ExpectParked(R);
    } else {
        EXPECT_TRUE(R.CursorVisible);
        EXPECT_EQ(R.CursorRow, 2);
    }
}

std::string MissingPath()
{
    return ScratchDir() + "/nofile.txt";
}

std::string DirPath()
{
    return ScratchDir();
}

const std::string Missing = MissingPath();
const std::string Dir = DirPath();

INSTANTIATE_TEST_SUITE_P(
    All, Refused,
    testing::Values(
        RefusedCase{"TwentyLineArguments", Numbered(20), "", false},
        RefusedCase{"ArgumentOf75", {"con", "ok", std::string(75, 'x')}, "", true},
        RefusedCase{"FileLineOf75", {FileWith("ok\n" + std::string(75, 'x') + "\n")}, "", true},
        RefusedCase{"FileLineOf79IsTooWide", {FileWith(std::string(79, 'x') + "\n")}, "", true},
        RefusedCase{"MissingFile", {Missing}, "Unable to open file " + Missing + "\n", false},
        RefusedCase{"DirectoryCannotBeReadAsAFile", {Dir}, "Unable to open file " + Dir + "\n", false}),
    [](const testing::TestParamInfo<RefusedCase> &Info) { return std::string(Info.param.Name); });

TEST(Files, NameIsReportedExactlyAsTyped)
{
    RunOptions Options;
    Options.Dir = ScratchDir();
    Outcome R = RunPanelmsg({"nofile.txt"}, Options);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Stdout, "Unable to open file nofile.txt\n");
}

TEST(Files, TerminalAsTheFileEndsAtTheFirstEndOfInput)
{
    // The last line has no newline: the first Ctrl-D hands it over, the
    // second is the end of the file, and nothing more is read.
    Term T;
    T.Type("Hello\x04\x04");
    T.Start({Panelmsg, "/dev/tty"});
    int Raw = T.Wait(5000);
    ASSERT_NE(Raw, -1) << "panelmsg went on reading after the end of input";
    EXPECT_EQ(WEXITSTATUS(Raw), 0);
    EXPECT_EQ(T.Screen(), BoxScreen(35, 10, 11, 5, {{12, 38, "Hello"}}));
}

TEST(Files, MixedCaseKeywordOpensNoFileOfThatName)
{
    RunOptions Options;
    Options.Dir = ScratchDir();
    WriteFile(Options.Dir + "/Con", "from the file\n");
    Outcome R = RunPanelmsg({"Con", "Hello"}, Options);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, BoxScreen(35, 10, 11, 5, {{12, 38, "Hello"}}));
}

// Widths are in cells: a wide character takes two, a combining mark none.
struct WidthCase {
    const char *Name;
    std::string Line;
    int Cells;
};

class Widths : public testing::TestWithParam<WidthCase> {};

TEST_P(Widths, BoxIsSizedInCells)
{
    const WidthCase &C = GetParam();
    Term T;
    T.Start({Panelmsg, "con", C.Line, "|"});
    int Raw = T.Wait();
    ASSERT_TRUE(WIFEXITED(Raw));
    EXPECT_EQ(WEXITSTATUS(Raw), 0);
    int Width = C.Cells + 6;
    int Col = 40 - (Width - 1) / 2;
    std::string Edge = std::string(Col - 1, ' ') + "║";
    // The frame's edges land where the cells say, two blanks either side
    // of the longest line.
    EXPECT_EQ(T.Row(12), Edge + "  " + C.Line + "  ║");
}

INSTANTIATE_TEST_SUITE_P(
    Text, Widths,
    testing::Values(WidthCase{"Accented", "résumé", 6}, WidthCase{"WideCharacters", "日本語テキスト", 14},
                    WidthCase{"CombiningMarkTakesNoCell", "cafe\xcc\x81!", 5},
                    WidthCase{"WideAndNarrowMixed", "abc日本", 7}),
    [](const testing::TestParamInfo<WidthCase> &Info) { return std::string(Info.param.Name); });

TEST(Text, SeventyFourCellsOfWideCharactersFitAndSeventyFiveDoNot)
{
    std::string Wide;
    for (int i = 0; i < 37; i++)
        Wide += "日";
    Outcome Fits = RunPanelmsg({FileWith(Wide + "\n")});
    EXPECT_EQ(Fits.Status, 0);
    Outcome TooWide = RunPanelmsg({"con", Wide + "x"});
    EXPECT_EQ(TooWide.Status, 1);
    EXPECT_EQ(TooWide.Screen, Untouched());
}

TEST(Text, FrameStaysWholeOnATerminalThatSeesAWidthOtherwise)
{
    // U+06DE takes a cell by today's tables and none by the emulator's older
    // ones; the frame's right edge must still land on column 44.
    Outcome R = RunPanelmsg({"con", "1\u06de"});
    EXPECT_EQ(R.Status, 0);
    std::string Rows[25];
    std::string Screen = R.Screen;
    for (int i = 0, At = 0; i < 25; i++) {
        size_t End = Screen.find('\n', At);
        Rows[i] = Screen.substr(At, End - At);
        At = static_cast<int>(End) + 1;
    }
    EXPECT_EQ(Rows[9], std::string(36, ' ') + "╔══════╗");
    EXPECT_EQ(Rows[11], std::string(36, ' ') + "║  1\u06de   ║");
    EXPECT_EQ(Rows[12], std::string(36, ' ') + "║      ║");
}

TEST(Text, NoByteOfALineActsOnTheTerminal)
{
    // An escape sequence, a title change, a tab, DEL and a C1 control: all
    // shown, none obeyed.
    Outcome R = RunPanelmsg({"con", "\x1b[2J\x1b]0;x\x07|\t|\x7f|\xc2\x9b|"});
    EXPECT_EQ(R.Status, 0);
    // The BEL inside keeps its effect and its cell.
    EXPECT_EQ(R.Bells, 1);
    // 17 cells, BEL counted: a box of 23 at column 29, the text from 32.
    EXPECT_EQ(R.Screen, BoxScreen(29, 10, 23, 5, {{12, 32, "←[2J←]0;x|○|⌂|\xef\xbf\xbd|"}}));
    EXPECT_EQ(R.Raw.find("\x1b]"), std::string::npos);
    EXPECT_EQ(R.Raw.find("\x1b[2J"), R.Raw.rfind("\x1b[2J")) << "only the program's own clear";
}

TEST(Text, Cp437LineWithControlBytesShowsGlyphs)
{
    Outcome R = RunPanelmsg({FileWith("\x01\x1b\x09\x7f\xb0\n")});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, BoxScreen(35, 10, 11, 5, {{12, 38, "☺←○⌂░"}}));
}

TEST(Text, CarriageReturnAndLineFeedKeepTheirEffects)
{
    // CR goes back to column 1 of the row; LF goes down a row in the same column.
    Outcome R = RunPanelmsg({"con", "abc\rZ", "de\nf"});
    EXPECT_EQ(R.Status, 0);
    std::vector<std::string> Rows;
    std::string Screen = R.Screen;
    for (size_t At = 0; At < Screen.size();) {
        size_t End = Screen.find('\n', At);
        Rows.push_back(Screen.substr(At, End - At));
        At = End + 1;
    }
    // Longest is 5 cells: box 11 wide at column 35; "abc\rZ" starts at 38.
    EXPECT_EQ(Rows[11], "Z" + std::string(33, ' ') + "║  abc    ║");
    EXPECT_EQ(Rows[12], std::string(34, ' ') + "║   de    ║");
    EXPECT_EQ(Rows[13], std::string(34, ' ') + "║     f   ║");
}

TEST(Output, RedirectedStandardOutputStaysEmptyAndTheBoxIsOnTheTerminal)
{
    std::string Log = ScratchDir() + "/log";
    RunOptions Options;
    Options.StdoutPath = Log;
    Outcome R = RunPanelmsg({"con", "Hi"}, Options);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}}));
    EXPECT_EQ(ReadFile(Log), "");
}

const std::string PlainBox = std::string(34, ' ') + "╔═════════╗\n" + std::string(34, ' ') + "║         ║\n" +
                             std::string(34, ' ') + "║  Hello  ║\n" + std::string(34, ' ') + "║         ║\n" +
                             std::string(34, ' ') + "╚═════════╝\n";

TEST(Output, WithoutATerminalTheRowsGoToStandardOutputAsPlainLines)
{
    RunOptions Options;
    Options.NoTerminal = true;
    Outcome R = RunPanelmsg({"con", "Hello"}, Options);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Stdout, PlainBox);
}

TEST(Output, DumbTerminalGetsPlainLinesAndNoEscapes)
{
    RunOptions Options;
    Options.Env = {"TERM=dumb"};
    Outcome R = RunPanelmsg({"con", "Hello"}, Options);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Raw.find('\x1b'), std::string::npos);
    std::string Expected;
    for (char C : PlainBox)
        Expected += C == '\n' ? std::string("\r\n") : std::string(1, C);
    EXPECT_EQ(R.Raw, Expected);
}

TEST(Output, WithoutATerminalAFailedBoxWritesNothing)
{
    RunOptions Options;
    Options.NoTerminal = true;
    Outcome R = RunPanelmsg({"con", std::string(75, 'x')}, Options);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Stdout, "");
}

TEST(Output, AConsoleThatCannotTakeTheBoxIsAFailure)
{
    RunOptions Options;
    Options.NoTerminal = true;
    Options.StdoutPath = "/dev/full";
    Outcome R = RunPanelmsg({"con", "Hello"}, Options);
    EXPECT_EQ(R.Status, 1);
}

TEST(Output, TheWholeScreenGoesInOneWrite)
{
    if (system("command -v strace >/dev/null") != 0)
        GTEST_SKIP() << "strace is not installed";
    std::string Trace = ScratchDir() + "/trace";
    Term T;
    RunOptions Options;
    Options.Env = {"ASAN_OPTIONS=detect_leaks=0"}; // the leak checker cannot run under a tracer
    T.Start({"/usr/bin/strace", "-f", "-qq", "-e", "trace=write,writev", "-o", Trace, Panelmsg, "con",
             "Insert disk", "OK"},
            Options);
    int Raw = T.Wait();
    ASSERT_TRUE(WIFEXITED(Raw));
    EXPECT_EQ(WEXITSTATUS(Raw), 0);
    EXPECT_EQ(T.Screen(), BoxScreen(32, 10, 17, 6, {{12, 35, "Insert disk"}, {13, 40, "OK"}}));
    std::string Calls = ReadFile(Trace);
    size_t Count = 0;
    for (size_t At = 0; (At = Calls.find("write", At)) != std::string::npos; At++)
        Count++;
    EXPECT_EQ(Count, 1u) << Calls;
}

TEST(Output, OtherCharsetsGetTheFrameInTheLineDrawingSet)
{
    std::string Locales = ScratchDir();
    if (system(("localedef -f ISO-8859-1 -i en_US " + Locales + "/en_US.ISO-8859-1 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot build an ISO-8859-1 locale (package locales missing)";
    Term T(false); // a Latin-1 terminal
    RunOptions Options;
    Options.Env = {"LOCPATH=" + Locales, "LANG=en_US.ISO-8859-1"};
    T.Start({Panelmsg, "con", "café"}, Options);
    int Raw = T.Wait();
    ASSERT_TRUE(WIFEXITED(Raw));
    EXPECT_EQ(WEXITSTATUS(Raw), 0);
    EXPECT_EQ(T.Screen(), BoxScreen(36, 10, 10, 5, {{12, 39, "café"}}, "┌┐└┘─│"));
}

} // namespace
