// panelmsg as a person meets it: run on a terminal (80 by 25 and others),
// screen read through a terminal emulator.
#include "screens.h"
#include "cases.h"
#include "term.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

const std::string Panelmsg = ProgramPath("panelmsg");

Outcome RunPanelmsg(const std::vector<std::string> &Args, RunOptions Options = {}, TermSize Size = {},
                    CharsetType Charset = CharsetType::Utf8)
{
    std::vector<std::string> Argv = {Panelmsg};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    Options.StdoutToPipe = Options.StdoutToPipe || !Options.NoTerminal;
    bool Ended = false;
    Outcome R = RunOnTerminal(Argv, Options, Size, Charset, &Ended);
    EXPECT_TRUE(Ended) << "panelmsg did not end normally";
    return R;
}

void ExpectParked(const Outcome &R, int Row = 24, int Col = 1)
{
    EXPECT_EQ(R.CursorRow, Row);
    EXPECT_EQ(R.CursorCol, Col);
    EXPECT_FALSE(R.CursorVisible);
}

// Terminals of other sizes, and where the 80 by 25 drawing lands on each.
struct SizeCase {
    const char *Name;
    TermSize Size;
    int ColOffset, RowOffset;
};

NAME_CASES(SizeCase)

const SizeCase Sizes[] = {
    {"At80x25", {80, 25}, 0, 0},    {"At80x24", {80, 24}, 0, 0},    {"At132x43", {132, 43}, 26, 9},
    {"At60x20", {60, 20}, -10, -2}, {"At40x12", {40, 12}, -20, -6}, {"At80x12", {80, 12}, 0, -6},
};

TEST(Usage, WithoutArgumentsPrintsTheTwelveLinesAndLeavesTheScreen)
{
    Outcome R = RunPanelmsg({});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Stdout, "USAGE panelmsg (filename | \"con\") String [...]\n"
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

NAME_CASES(BoxCase)

class Boxes : public testing::TestWithParam<std::tuple<BoxCase, SizeCase>> {};

// The message's lines, as the box shows them: the first two rows below its top.
std::vector<std::string> LinesOf(const BoxCase &C)
{
    std::vector<std::string> Lines(C.Height - 4);
    for (const Placed &T : C.Texts)
        Lines[T.Row - C.Row - 2] = T.Text;
    return Lines;
}

// On a terminal that holds the box, moved, with a row below it, the box
// shows there; on any other, the lines alone from the top left.
TEST_P(Boxes, DrawsTheBoxWithItsLinesCentredOrTheLinesWhole)
{
    const BoxCase &C = std::get<0>(GetParam());
    const SizeCase &S = std::get<1>(GetParam());
    Outcome R = RunPanelmsg(C.Args, {}, S.Size);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Stdout, "");
    int Col = C.Col + S.ColOffset;
    int Row = C.Row + S.RowOffset;
    if (Col >= 1 && Col + C.Width - 1 <= S.Size.Cols && Row >= 1 && Row + C.Height - 1 < S.Size.Rows) {
        EXPECT_EQ(R.Screen,
                  BoxScreen(Col, Row, C.Width, C.Height, Moved(C.Texts, S.ColOffset, S.RowOffset), "╔╗╚╝═║", S.Size));
        ExpectParked(R, std::min(24 + S.RowOffset, S.Size.Rows));
    } else {
        FlowedScreen Expected = LinesScreen(LinesOf(C), S.Size);
        EXPECT_EQ(R.Screen, Expected.Screen);
        ExpectParked(R, Expected.CursorRow, Expected.CursorCol);
    }
}

std::string PairName(const testing::TestParamInfo<std::tuple<BoxCase, SizeCase>> &Info)
{
    return std::string(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name;
}

// Args[From..To), joined by line feeds.
std::string Joined(const std::vector<std::string> &Args, size_t From, size_t To)
{
    std::string Out;
    for (size_t i = From; i < To; i++)
        Out += (i > From ? "\n" : "") + Args[i];
    return Out;
}

std::vector<std::string> Numbered(int Count)
{
    std::vector<std::string> Args = {"con"};
    for (int i = 1; i <= Count; i++)
        Args.push_back("line " + std::to_string(i));
    return Args;
}

// Text as Notepad saves "Unicode": a byte-order mark, then UTF-16, little-
// or big-endian. Each character of Text is below U+0100; Extra units follow.
std::string Utf16(const std::string &Text, bool Little, const std::vector<uint16_t> &Extra = {})
{
    std::string Out = Little ? "\xff\xfe" : "\xfe\xff";
    std::vector<uint16_t> Units;
    for (unsigned char C : Text)
        Units.push_back(C);
    Units.insert(Units.end(), Extra.begin(), Extra.end());
    for (uint16_t Unit : Units) {
        char Low = static_cast<char>(Unit & 0xFF), High = static_cast<char>(Unit >> 8);
        Out += Little ? std::string{Low, High} : std::string{High, Low};
    }
    return Out;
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
    testing::Combine(
        testing::Values(
            BoxCase{"KeywordAloneGivesAnEmptyBox", {"con"}, 38, 11, 6, 4, {}},
            BoxCase{"CapitalsAndHello", {"CON", "Hello"}, 35, 10, 11, 5, {{12, 38, "Hello"}}},
            BoxCase{"TwoLinesEachCentredOnItsOwn",
                    {"con", "Insert disk", "OK"},
                    32,
                    10,
                    17,
                    6,
                    {{12, 35, "Insert disk"}, {13, 40, "OK"}}},
            BoxCase{"OddAndEvenLengths", {"con", "abc", "ab"}, 36, 10, 9, 6, {{12, 39, "abc"}, {13, 40, "ab"}}},
            BoxCase{"EmptyArgumentLeavesItsRowBlank",
                    {"con", "top", "", "end"},
                    36,
                    9,
                    9,
                    7,
                    {{11, 39, "top"}, {13, 39, "end"}}},
            BoxCase{"NineteenLinesFillRowsOneToTwentyThree", Numbered(19), 34, 1, 13, 23, NumberedAt(19, 3)},
            // "$(cat notes.txt)": each line feed ends a line, a CR LF pair too.
            BoxCase{"LineFeedsInAnArgumentEndLines",
                    {"con", "Line one\nLine two", "third"},
                    34,
                    9,
                    14,
                    7,
                    {{11, 37, "Line one"}, {12, 37, "Line two"}, {13, 38, "third"}}},
            // A backspace and a carriage return keep the line in its place, in
            // the box and in the lines alone.
            BoxCase{"BackspaceAndCarriageReturnAsGlyphs", {"con", "a\bb\rc"}, 35, 10, 11, 5, {{12, 38, "a◘b♪c"}}},
            BoxCase{"CrLfIsOneBreak", {"con", "ab\r\ncd\n"}, 37, 9, 8, 7, {{11, 40, "ab"}, {12, 40, "cd"}}},
            BoxCase{"NineteenLinesAfterSplitting",
                    {"con", Joined(Numbered(19), 1, 10), Joined(Numbered(19), 10, 20)},
                    34,
                    1,
                    13,
                    23,
                    NumberedAt(19, 3)},
            BoxCase{"LineOf74FitsTheWholeWidth",
                    {"con", std::string(74, 'x')},
                    1,
                    10,
                    80,
                    5,
                    {{12, 4, std::string(74, 'x')}}}),
        testing::ValuesIn(Sizes)),
    PairName);

INSTANTIATE_TEST_SUITE_P(
    File, Boxes,
    testing::Combine(
        testing::Values(BoxCase{"EmptyFileGivesAnEmptyBox", {FileWith("")}, 38, 11, 6, 4, {}},
                        BoxCase{"OnlyTheFirstNineteenOfTwentyFive",
                                {FileWith([] {
                                    std::string S;
                                    for (int i = 1; i <= 25; i++)
                                        S += "line " + std::to_string(i) + "\n";
                                    return S;
                                }())},
                                34,
                                1,
                                13,
                                23,
                                NumberedAt(19, 3)},
                        BoxCase{"CrLfAndCtrlZ",
                                {FileWith("Insert disk\r\nOK\r\n\x1aNot this\r\n")},
                                32,
                                10,
                                17,
                                6,
                                {{12, 35, "Insert disk"}, {13, 40, "OK"}}},
                        BoxCase{"CarriageReturnsDroppedWhereverTheyStand",
                                {FileWith("In\rsert disk\nO\r\rK")},
                                32,
                                10,
                                17,
                                6,
                                {{12, 35, "Insert disk"}, {13, 40, "OK"}}},
                        BoxCase{"LastLineWithoutNewline",
                                {FileWith("first\nlast line")},
                                33,
                                10,
                                15,
                                6,
                                {{12, 38, "first"}, {13, 36, "last line"}}},
                        // A NUL ends its line, as a C string ends; the next line is whole.
                        BoxCase{"NulEndsItsLine",
                                {FileWith(std::string("ab\0cd\nnext\n", 10))},
                                36,
                                10,
                                10,
                                6,
                                {{12, 40, "ab"}, {13, 39, "next"}}},
                        BoxCase{"FileLineOf74Fits",
                                {FileWith(std::string(74, 'y') + "\n")},
                                1,
                                10,
                                80,
                                5,
                                {{12, 4, std::string(74, 'y')}}},
                        BoxCase{"Cp437FileShowsItsGlyphs",
                                {FileWith("caf\x82 \x9c"
                                          "5 \xc9\xcd\xbb\r\n")},
                                32,
                                10,
                                17,
                                5,
                                {{12, 35, "café £5 ╔═╗"}}},
                        BoxCase{
                            "Utf8FileAsUtf8", {FileWith("café £5 ╔═╗\n")}, 32, 10, 17, 5, {{12, 35, "café £5 ╔═╗"}}},
                        // Its rules apply to the characters: CR dropped, Ctrl-Z the end.
                        BoxCase{"Utf16LittleEndianFile",
                                {FileWith(Utf16("Insert disk\r\nOK\r\n\x1aNot this", true))},
                                32,
                                10,
                                17,
                                6,
                                {{12, 35, "Insert disk"}, {13, 40, "OK"}}},
                        // Big-endian, with a pair of surrogates (U+10400) and one without
                        // its partner, which shows as U+FFFD.
                        BoxCase{"Utf16BigEndianFile",
                                {FileWith(Utf16("caf\xe9 ", false, {0x263A, 0xD801, 0xDC00, 0xD800, 0x0021}))},
                                33,
                                10,
                                15,
                                5,
                                {{12, 36, "café ☺\xf0\x90\x90\x80\xef\xbf\xbd!"}}},
                        // A lone high surrogate before a pair loses itself alone.
                        BoxCase{"Utf16LoneSurrogateBeforeAPair",
                                {FileWith(Utf16("a", true, {0xD800, 0xD801, 0xDC00}))},
                                36,
                                10,
                                9,
                                5,
                                {{12, 39, "a\xef\xbf\xbd\xf0\x90\x90\x80"}}},
                        // As `cmd /u` writes a file: UTF-16 with no mark, an ASCII character
                        // and a NUL first (or a NUL and one, big-endian).
                        BoxCase{"Utf16WithoutAMarkLittleEndian",
                                {FileWith(Utf16("Hi\r\nOK", true).substr(2))},
                                37,
                                10,
                                8,
                                6,
                                {{12, 40, "Hi"}, {13, 40, "OK"}}},
                        BoxCase{"Utf16WithoutAMarkBigEndian",
                                {FileWith(Utf16("Hi", false).substr(2))},
                                37,
                                10,
                                8,
                                5,
                                {{12, 40, "Hi"}}}),
        testing::ValuesIn(Sizes)),
    PairName);

struct RefusedCase {
    const char *Name;
    std::vector<std::string> Args;
    std::string Stdout;
    int ParkRow;      // the row the cursor still goes to, hidden; 0 when it does not move
    std::string Said; // on standard error, which is a file here
    TermSize Size = {};
};

NAME_CASES(RefusedCase)

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, EndsWithStatusOneAndNoBox)
{
    const RefusedCase &C = GetParam();
    RunOptions Options;
    Options.StderrPath = ScratchDir() + "/err";
    Outcome R = RunPanelmsg(C.Args, Options, C.Size);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Stdout, C.Stdout);
    EXPECT_EQ(ReadFile(Options.StderrPath), C.Said);
    EXPECT_EQ(R.Screen, Untouched(C.Size.Rows));
    if (C.ParkRow != 0) {
        ExpectParked(R, C.ParkRow);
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

std::string TooMany(int Count)
{
    return "panelmsg: " + std::to_string(Count) + " lines given; a message may have 19\n";
}

std::string TooWide(int Line, int Cells)
{
    return "panelmsg: line " + std::to_string(Line) + " is " + std::to_string(Cells) +
           " cells wide; a line may have 74\n";
}

std::string Repeated(const std::string &Text, int Times)
{
    std::string Out;
    for (int i = 0; i < Times; i++)
        Out += Text;
    return Out;
}

const std::string Missing = MissingPath();
const std::string Dir = DirPath();

INSTANTIATE_TEST_SUITE_P(
    All, Refused,
    testing::Values(
        RefusedCase{"TwentyLineArguments", Numbered(20), "", 0, TooMany(20)},
        RefusedCase{"TwentyLinesAfterSplitting", {"con", Joined(Numbered(20), 1, 21)}, "", 0, TooMany(20)},
        // Every line given is counted, not just the first twenty.
        RefusedCase{"TwentyLineArgumentsOnASmallTerminal", Numbered(25), "", 0, TooMany(25), {40, 12}},
        RefusedCase{"ArgumentOf75", {"con", "ok", std::string(75, 'x')}, "", 24, TooWide(2, 75)},
        // Too wide for the box is still a failure where the lines alone
        // would have fitted; the cursor parks on the moved row 24.
        RefusedCase{
            "ArgumentOf75OnALargeTerminal", {"con", "ok", std::string(75, 'x')}, "", 33, TooWide(2, 75), {132, 43}},
        RefusedCase{
            "ArgumentOf75OnASmallTerminal", {"con", "ok", std::string(75, 'x')}, "", 12, TooWide(2, 75), {40, 12}},
        // Wide characters are counted in cells.
        RefusedCase{
            "WideCharactersCountTwice", {"con", "ok", "ok", Repeated("\xe6\xbc\xa2", 38)}, "", 24, TooWide(3, 76)},
        RefusedCase{"FileLineOf75", {FileWith("ok\n" + std::string(75, 'x') + "\n")}, "", 24, TooWide(2, 75)},
        RefusedCase{"FileLineOf79IsTooWide", {FileWith(std::string(79, 'x') + "\n")}, "", 24, TooWide(1, 79)},
        // The name said on standard output is the reason; nothing more.
        // Standard output is a pipe here: the person is told on standard
        // error too, with the system's reason.
        RefusedCase{"MissingFile",
                    {Missing},
                    "Unable to open file " + Missing + "\n",
                    0,
                    "panelmsg: Unable to open file " + Missing + ": No such file or directory\n"},
        RefusedCase{"DirectoryCannotBeReadAsAFile",
                    {Dir},
                    "Unable to open file " + Dir + "\n",
                    0,
                    "panelmsg: Unable to open file " + Dir + ": Is a directory\n"}),
    CaseName<RefusedCase>);

TEST(Files, NameIsReportedExactlyAsTyped)
{
    RunOptions Options;
    Options.Dir = ScratchDir();
    Outcome R = RunPanelmsg({"nofile.txt"}, Options);
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Stdout, "Unable to open file nofile.txt\n");
}

// A name is any bytes: on the terminal it is shown, never obeyed (no title
// set, no report typed into the shell); to a pipe it goes as given.
TEST(Files, AnUnopenedNameIsShownNeverObeyed)
{
    const std::string Name = "/nofile\x1b[6n\x1b]2;owned\x07";
    Term T;
    T.Preload(Earlier);
    T.Start({Panelmsg, Name});
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_EQ(T.Raw.find("\x1b[6n"), std::string::npos);
    EXPECT_EQ(T.Raw.find("\x1b]"), std::string::npos);
    EXPECT_EQ(T.Row(2), "$ Unable to open file /nofile←[6n←]2;owned");
    EXPECT_EQ(T.Row(3), "") << "said twice where standard error is the same terminal";
    Outcome Piped = RunPanelmsg({Name});
    EXPECT_EQ(Piped.Stdout, "Unable to open file " + Name + "\n");
}

TEST(Files, TerminalAsTheFileEndsAtTheFirstEndOfInput)
{
    // The last line has no newline: the first Ctrl-D hands it over, the
    // second is the end of the file, and nothing more is read. The
    // terminal as standard input is the same.
    for (const char *Name : {"/dev/tty", "-"}) {
        SCOPED_TRACE(Name);
        Term T;
        T.Type("Hello\x04\x04");
        T.Start({Panelmsg, Name});
        int Raw = T.Wait(5000);
        ASSERT_NE(Raw, -1) << "panelmsg went on reading after the end of input";
        EXPECT_EQ(WEXITSTATUS(Raw), 0);
        EXPECT_EQ(T.Screen(), BoxScreen(35, 10, 11, 5, {{12, 38, "Hello"}}));
    }
}

// At a terminal the message is read to the end of input: what is typed or
// pasted after the 19th line, and the Ctrl-D that ends it, go to panelmsg,
// never to the shell after it.
TEST(Files, TerminalAsTheFileIsReadToTheEndOfInput)
{
    std::string Typed;
    for (int i = 1; i <= 21; i++)
        Typed += "line " + std::to_string(i) + "\n";
    Term T;
    T.Type(Typed + "\x04" + "after\n");
    T.Start({"/bin/sh", "-c", Panelmsg + " -; echo \"status $?\"; read -r NEXT; echo \"next: [$NEXT]\""});
    ASSERT_NE(T.Wait(5000), -1) << T.Screen();
    std::string Screen = T.Screen();
    EXPECT_NE(Screen.find("line 19"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("line 20  "), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("status 0\nnext: [after]"), std::string::npos) << Screen;
}

// The name - is standard input, read by every rule of a file, from a pipe
// or from a file; the screen is the one the file by its name gives.
struct StdinCase {
    const char *Name;
    std::string Bytes;
};
NAME_CASES(StdinCase)

class StandardInput : public testing::TestWithParam<StdinCase> {};

TEST_P(StandardInput, DashReadsItAsAFile)
{
    const StdinCase &C = GetParam();
    Outcome ByName = RunPanelmsg({FileWith(C.Bytes)});
    ASSERT_EQ(ByName.Status, 0);
    for (bool Piped : {true, false}) {
        SCOPED_TRACE(Piped ? "from a pipe" : "from a file");
        RunOptions Options;
        Options.StdinFromPipe = Piped;
        Options.StdinPath = Piped ? "" : FileWith(C.Bytes);
        Term T;
        T.Preload(Earlier);
        T.Start({Panelmsg, "-"}, Options);
        if (Piped) {
            T.Feed(C.Bytes);
            T.CloseFeed();
        }
        Outcome R = Finish(T);
        EXPECT_EQ(R.Status, 0);
        EXPECT_EQ(R.Screen, ByName.Screen);
    }
}

INSTANTIATE_TEST_SUITE_P(All, StandardInput,
                         testing::Values(StdinCase{"Lines", "first\nlast line"},
                                         StdinCase{"CrLfAndCtrlZ", "Insert disk\r\nOK\r\n\x1aNot this\r\n"},
                                         StdinCase{"Cp437", "caf\x82 \x9c"
                                                            "5 \xc9\xcd\xbb\r\n"},
                                         StdinCase{"Utf16WithAMark", Utf16("Insert disk\r\nOK", true)},
                                         StdinCase{"OnlyTheFirstNineteen", Joined(Numbered(25), 1, 26)}),
                         CaseName<StdinCase>);

// A file of that name is ./-; - is standard input even beside it.
TEST(Files, AFileNamedDashIsDotSlashDash)
{
    RunOptions Options;
    Options.Dir = ScratchDir();
    WriteFile(Options.Dir + "/-", "from the file\n");
    Outcome R = RunPanelmsg({"./-"}, Options);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, BoxScreen(31, 10, 19, 5, {{12, 34, "from the file"}}));
    Options.StdinPath = FileWith("from input\n");
    R = RunPanelmsg({"-"}, Options);
    EXPECT_EQ(R.Screen, BoxScreen(33, 10, 16, 5, {{12, 36, "from input"}}));
}

// Standard output that takes nothing: the reason on standard error.
TEST(Output, AnOutputThatTakesNothingIsTheReasonSaid)
{
    RunOptions Options;
    Options.NoTerminal = true;
    Options.StdoutPath = "/dev/full";
    Options.StderrPath = ScratchDir() + "/err";
    Term T;
    T.Start({Panelmsg, "con", "Hello"}, Options);
    EXPECT_EQ(ExitStatus(T.Wait()), 1);
    EXPECT_EQ(ReadFile(Options.StderrPath), "panelmsg: the box could not be written: No space left on device\n");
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

NAME_CASES(WidthCase)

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

INSTANTIATE_TEST_SUITE_P(Text, Widths,
                         testing::Values(WidthCase{"Accented", "résumé", 6},
                                         WidthCase{"WideCharacters", "日本語テキスト", 14},
                                         WidthCase{"CombiningMarkTakesNoCell", "cafe\xcc\x81!", 5},
                                         WidthCase{"WideAndNarrowMixed", "abc日本", 7},
                                         WidthCase{"Hangul", "한국어 메시지", 13},
                                         WidthCase{"FullwidthForms", "ＡＢＣ１２３", 12},
                                         WidthCase{"KanaAndIdeographicSpace", "カナ　かな", 10},
                                         // Wide where the terminal's tables say so: the cells
                                         // after them are placed anew.
                                         WidthCase{"NewerIdeographAndEmoji", "\xf0\xa0\x80\x80\xf0\x9f\x98\x80x", 5}),
                         CaseName<WidthCase>);

TEST(Text, SeventyFourCellsOfWideCharactersFitAndSeventyFiveDoNot)
{
    std::string Wide;
    for (int i = 0; i < 37; i++)
        Wide += "日";
    Outcome Fits = RunPanelmsg({FileWith(Wide + "\n")});
    EXPECT_EQ(Fits.Status, 0);
    RunOptions Options;
    Options.StderrPath = ScratchDir() + "/err";
    Outcome TooWide = RunPanelmsg({"con", Wide + "x"}, Options);
    EXPECT_EQ(TooWide.Status, 1);
    EXPECT_EQ(TooWide.Screen, Untouched());
    EXPECT_EQ(ReadFile(Options.StderrPath), "panelmsg: line 1 is 75 cells wide; a line may have 74\n");
}

TEST(Text, FrameStaysWholeOnATerminalThatSeesAWidthOtherwise)
{
    // U+06DE takes a cell by today's tables and none by the emulator's older
    // ones; the frame's right edge must still land on column 44.
    Outcome R = RunPanelmsg({"con", "1\u06de"});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(RowOf(R.Screen, 10), std::string(36, ' ') + "╔══════╗");
    EXPECT_EQ(RowOf(R.Screen, 12), std::string(36, ' ') + "║  1\u06de   ║");
    EXPECT_EQ(RowOf(R.Screen, 13), std::string(36, ' ') + "║      ║");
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

// A pipe may deliver a byte-order mark in two reads; it is still one.
TEST(Text, AByteOrderMarkSplitOverTwoReadsIsStillOne)
{
    std::string Path = ScratchDir() + "/fifo";
    ASSERT_EQ(mkfifo(Path.c_str(), 0644), 0);
    std::string Writer = "sh -c \"{ printf '\\377'; sleep 0.2; printf '\\376H\\0i\\0'; } > " + Path + "\" &";
    ASSERT_EQ(system(Writer.c_str()), 0);
    Outcome R = RunPanelmsg({Path});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, BoxScreen(37, 10, 8, 5, {{12, 40, "Hi"}}));
}

// A backspace or a carriage return in a line would move text out of its
// place, into its neighbour or the frame: they show as their glyphs, as
// every other control does; the bell still rings.
TEST(Text, ControlsInALineKeepItInItsPlace)
{
    Outcome R = RunPanelmsg({"con", "abc\rZ", "de\bf", "bell\a"});
    EXPECT_EQ(R.Status, 0);
    // Longest is 5 cells: box 11 wide at column 35.
    EXPECT_EQ(RowOf(R.Screen, 11), std::string(34, ' ') + "║  abc♪Z  ║");
    EXPECT_EQ(RowOf(R.Screen, 12), std::string(34, ' ') + "║   de◘f  ║");
    // The bell is counted as a cell, as DOS counted its byte.
    EXPECT_EQ(RowOf(R.Screen, 13), std::string(34, ' ') + "║  bell   ║");
    EXPECT_EQ(R.Bells, 1);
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

// Without a controlling terminal the box goes to standard output as plain
// lines (no escape sequence may go to a log); what it cannot take is a
// failure.
struct NoTerminalCase {
    const char *Name;
    std::vector<std::string> Args;
    std::vector<std::string> Env;
    std::string StdoutPath; // standard output there instead of a pipe
    int Status;
    std::function<std::string()> Stdout;
};
NAME_CASES(NoTerminalCase)

class NoTerminal : public testing::TestWithParam<NoTerminalCase> {};

TEST_P(NoTerminal, TheRowsGoToStandardOutputAsPlainLines)
{
    const NoTerminalCase &C = GetParam();
    RunOptions Options;
    Options.NoTerminal = true;
    Options.Env = C.Env;
    Options.StdoutPath = C.StdoutPath;
    Outcome R = RunPanelmsg(C.Args, Options);
    EXPECT_EQ(R.Status, C.Status);
    if (C.StdoutPath.empty()) {
        EXPECT_EQ(R.Stdout, C.Stdout());
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, NoTerminal,
    testing::Values(
        NoTerminalCase{"Utf8", {"con", "Hello"}, {}, "", 0, [] { return PlainBox; }},
        NoTerminalCase{"UnderCTheFrameIsAsciiStandIns",
                       {"con", "Héllo"},
                       {"LANG=C"},
                       "",
                       0,
                       [] {
                           std::string Margin(34, ' ');
                           return Margin + "+=========+\n" + Margin + "|         |\n" + Margin + "|  H?llo  |\n" +
                                  Margin + "|         |\n" + Margin + "+=========+\n";
                       }},
        NoTerminalCase{
            "AFailedBoxWritesNothing", {"con", std::string(75, 'x')}, {}, "", 1, [] { return std::string(); }},
        NoTerminalCase{"AnOutputThatCannotTakeTheBoxIsAFailure",
                       {"con", "Hello"},
                       {},
                       "/dev/full",
                       1,
                       [] { return std::string(); }}),
    CaseName<NoTerminalCase>);

TEST(Output, AMarkStartingALineOfTheLinesAloneTakesNoRowOfItsOwn)
{
    // The mark has nothing drawn before it in its line: it is dropped, and
    // never stretches the line above out to the screen's width, which a
    // small terminal would wrap onto a row of blanks.
    Outcome R = RunPanelmsg({"con", "top", "\xCC\x81next"}, {}, {20, 6});
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, LinesScreen({"top", "next"}, {20, 6}).Screen);
}

TEST(Output, TerminalsWithoutCursorAddressingGetPlainLinesAndNoEscapes)
{
    std::string Expected;
    for (char C : PlainBox)
        Expected += C == '\n' ? std::string("\r\n") : std::string(1, C);
    for (const char *Name : {"dumb", "vt52"}) {
        RunOptions Options;
        Options.Env = {std::string("TERM=") + Name};
        // Their size means nothing to a plain line.
        Outcome R = RunPanelmsg({"con", "Hello"}, Options, {40, 12});
        EXPECT_EQ(R.Status, 0) << Name;
        EXPECT_EQ(R.Raw, Expected) << Name;
    }
}

// Which encoding the locale's variables give, seen on the terminal.
struct LocaleCase {
    const char *Name;
    std::vector<std::string> Env;
    bool Ascii; // nothing above 0x7F may reach the terminal
};

NAME_CASES(LocaleCase)

class Locales : public testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, FrameAndTextInTheTerminalsEncoding)
{
    const LocaleCase &C = GetParam();
    RunOptions Options;
    Options.Env = C.Env;
    // In a terminal that is not in UTF-8 mode, ě's second byte (0x9B) is a
    // C1 CSI, which would turn the rest of the line, and the shell after
    // it, to reverse video.
    Outcome R =
        RunPanelmsg({"con", "Czech: ě7mREVERSED 日"}, Options, {}, C.Ascii ? CharsetType::Latin1 : CharsetType::Utf8);
    EXPECT_EQ(R.Status, 0);
    // 21 cells either way: a box of 27 from column 27, the text from 30.
    if (C.Ascii) {
        for (unsigned char Byte : R.Raw)
            ASSERT_LT(Byte, 0x80) << "a byte above 0x7F reached the terminal";
        EXPECT_EQ(R.Screen, BoxScreen(27, 10, 27, 5, {{12, 30, "Czech: ?7mREVERSED ??"}}, "┌┐└┘─│"));
    } else {
        // 日 takes two cells, which BoxScreen cannot place: row 12 on its own.
        EXPECT_EQ(RowOf(R.Screen, 10), RowOf(BoxScreen(27, 10, 27, 5, {}), 10));
        EXPECT_EQ(RowOf(R.Screen, 12), std::string(26, ' ') + "║  Czech: ě7mREVERSED 日  ║");
    }
    ExpectParked(R);
}

INSTANTIATE_TEST_SUITE_P(All, Locales,
                         testing::Values(LocaleCase{"ExplicitCIsAscii", {"LANG=C"}, true},
                                         LocaleCase{"PosixIsAscii", {"LANG=", "LC_CTYPE=POSIX"}, true},
                                         LocaleCase{"LcAllCOutranksAUtf8Lang", {"LC_ALL=C", "LANG=C.UTF-8"}, true},
                                         LocaleCase{"NoLocaleAtAllIsUtf8", {"LANG="}, false},
                                         LocaleCase{"LocaleNotInstalledIsUtf8", {"LANG=xx_YY"}, false}),
                         CaseName<LocaleCase>);

TEST(Output, TheWholeScreenGoesInOneWrite)
{
    if (system("command -v strace >/dev/null") != 0)
        GTEST_SKIP() << "strace is not installed";
    std::string Trace = ScratchDir() + "/trace";
    Term T;
    RunOptions Options;
    Options.Env = {"ASAN_OPTIONS=detect_leaks=0"}; // the leak checker cannot run under a tracer
    T.Start(
        {"/usr/bin/strace", "-f", "-qq", "-e", "trace=write,writev", "-o", Trace, Panelmsg, "con", "Insert disk", "OK"},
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
    Term T(CharsetType::Latin1); // a terminal that is not in UTF-8 mode
    RunOptions Options;
    Options.Env = {"LOCPATH=" + Locales, "LANG=en_US.ISO-8859-1"};
    T.Start({Panelmsg, "con", "café"}, Options);
    int Raw = T.Wait();
    ASSERT_TRUE(WIFEXITED(Raw));
    EXPECT_EQ(WEXITSTATUS(Raw), 0);
    EXPECT_EQ(T.Screen(), BoxScreen(36, 10, 10, 5, {{12, 39, "café"}}, "┌┐└┘─│"));
}

} // namespace
