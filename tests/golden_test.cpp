// The exact bytes panelmsg sends the terminal, for a table of messages,
// terminal sizes and locales, against the bytes kept in tests/golden/: any
// change to what a picture is sent as shows here, byte for byte, whatever
// the screen would look like. A change meant to alter the bytes rewrites
// the kept ones with PANELMSG_UPDATE_GOLDEN=1 set for this test, and the
// diff of tests/golden/ is then part of the change, to be read.
#include "cases.h"
#include "term.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The 19 lines of a full box, the tenth the longest (70 cells).
std::vector<std::string> NineteenLines()
{
    std::vector<std::string> Lines;
    for (int i = 1; i <= 19; i++) {
        char Line[64];
        snprintf(Line, sizeof Line, "Line %02d of the message, of a common length", i);
        Lines.push_back(Line);
    }
    Lines[9] = "The tenth line is the longest of them all, with seventy characters";
    Lines[9].resize(70, '.');
    return Lines;
}

std::string JoinLines(const std::vector<std::string> &Lines, const std::string &End)
{
    std::string Text;
    for (const std::string &Line : Lines)
        Text += Line + End;
    return Text;
}

// Lines that exercise every rule of the text: ASCII, Latin letters, wide
// characters, a base with its mark, an emoji, controls, an escape sequence
// shown and not obeyed, box drawing in UTF-8.
const std::vector<std::string> Mixed = {
    "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e",
    "\xE6\xBC\xA2\xE5\xAD\x97 wide, e\xCC\x81 marked",
    "emoji \xF0\x9F\x98\x80 and \xE2\x86\x90"
    " arrow",
    "bell\a tab\t esc\x1B[31m red? del\x7F",
    "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 frame pieces \xE2\x94\x80\xE2\x94\x82",
};

// Code page 437 as the old files hold it: accents, frame pieces, DOS line ends.
const std::string Cp437File = "Willkommen, Fran\x87ois!\r\n\xC9\xCD\xCD\xBB \xB0\xB1\xB2 \x9B\x9C\r\n"
                              "caf\x82 na\x8Bve \xE1\r\n";

struct GoldenCase {
    const char *Name;
    std::vector<std::string> Args; // after the program's name; "@" is the case's file
    std::string File;              // the file's bytes, when an argument names it
    TermSize Size;
    std::vector<std::string> Env;
};

NAME_CASES(GoldenCase)

std::vector<std::string> Con(std::vector<std::string> Lines)
{
    Lines.insert(Lines.begin(), "con");
    return Lines;
}

const std::vector<std::string> Utf8 = {"LANG=C.UTF-8"};
const std::vector<std::string> NoLocale = {"LANG=", "LC_ALL=", "LC_CTYPE="};
const std::vector<std::string> CLocale = {"LC_ALL=C"};
const std::vector<std::string> Latin1 = {"LANG=de_DE.ISO-8859-1"};
const std::vector<std::string> Koi8r = {"LANG=ru_RU.KOI8-R"};
const std::vector<std::string> EucJp = {"LANG=ja_JP.EUC-JP"};
const std::vector<std::string> Dumb = {"TERM=dumb"};

const GoldenCase Cases[] = {
    {"HelloAt80x25", Con({"Hello"}), "", {80, 25}, Utf8},
    {"HelloAt80x24", Con({"Hello"}), "", {80, 24}, Utf8},
    {"HelloAt132x43", Con({"Hello"}), "", {132, 43}, Utf8},
    {"HelloAt40x12", Con({"Hello"}), "", {40, 12}, Utf8},
    {"HelloInC", Con({"Hello"}), "", {80, 25}, CLocale},
    {"HelloInLatin1", Con({"Hello"}), "", {80, 25}, Latin1},
    {"HelloInEucJp", Con({"Hello"}), "", {80, 25}, EucJp},
    {"HelloOnDumb", Con({"Hello"}), "", {80, 25}, Dumb},
    {"EmptyBox", Con({}), "", {80, 25}, Utf8},
    {"TwoLines", Con({"Insert disk", "OK"}), "", {80, 25}, Utf8},
    {"EmptyLineBetween", Con({"Above", "", "Below"}), "", {80, 25}, Utf8},
    {"TooWide", Con({std::string(75, 'x')}), "", {80, 25}, Utf8},
    {"Widest", Con({std::string(74, 'x')}), "", {80, 25}, Utf8},
    {"NineteenAt80x25", Con(NineteenLines()), "", {80, 25}, Utf8},
    {"NineteenFromFile", {"@"}, JoinLines(NineteenLines(), "\n"), {80, 25}, Utf8},
    {"NineteenAt60x20", Con(NineteenLines()), "", {60, 20}, Utf8},
    {"NineteenAt200x60", Con(NineteenLines()), "", {200, 60}, Utf8},
    {"NineteenInC", Con(NineteenLines()), "", {80, 25}, CLocale},
    {"NineteenOnDumb", Con(NineteenLines()), "", {80, 25}, Dumb},
    {"MixedAt80x25", Con(Mixed), "", {80, 25}, Utf8},
    {"MixedAt132x43", Con(Mixed), "", {132, 43}, Utf8},
    {"MixedAt30x10", Con(Mixed), "", {30, 10}, Utf8},
    {"MixedInNoLocale", Con(Mixed), "", {80, 25}, NoLocale},
    {"MixedInC", Con(Mixed), "", {80, 25}, CLocale},
    {"MixedInLatin1", Con(Mixed), "", {80, 25}, Latin1},
    {"MixedInKoi8r", Con(Mixed), "", {80, 25}, Koi8r},
    {"MixedInEucJp", Con(Mixed), "", {80, 25}, EucJp},
    {"MixedOnDumb", Con(Mixed), "", {80, 25}, Dumb},
    // Wide as in every terminal's tables: sent with no move between them.
    {"WideAt80x25", Con({"日本語のメッセージ", "한국어 메시지", "ＡＢＣ１２３　全角"}), "", {80, 25}, Utf8},
    // Wide only in newer tables (an ideograph of Unicode 3.1, an emoji): the
    // cell after each is placed anew.
    {"NewerWideAt80x25", Con({"\xf0\xa0\x80\x80 and \xf0\x9f\x98\x80 and \xe9\xbf\xaa"}), "", {80, 25}, Utf8},
    {"Cp437File", {"@"}, Cp437File, {80, 25}, Utf8},
    {"Cp437FileInC", {"@"}, Cp437File, {80, 25}, CLocale},
    {"Cp437FileInLatin1", {"@"}, Cp437File, {80, 25}, Latin1},
    {"Cp437FileAt40x12", {"@"}, Cp437File, {40, 12}, Utf8},
    {"Koi8rFileInKoi8r", {"@"}, "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2!\n", {80, 25}, Koi8r},
    {"EucJpFileInEucJp", {"@"}, "\xC6\xFC\xCB\xDC\xB8\xEC \xA4\xC7\xA4\xB9\n", {80, 25}, EucJp},
};

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, SendsTheKeptBytes)
{
    const GoldenCase &Case = GetParam();
    if (ProgramIsStatic("panelmsg") && std::string(Case.Name) == "MixedInEucJp")
        GTEST_SKIP() << "musl's EUC-JP, in the static program, has no JIS X 0212: é is a '?' there";
    std::vector<std::string> Argv = {ProgramPath("panelmsg")};
    for (const std::string &Arg : Case.Args)
        Argv.push_back(Arg == "@" ? FileWith(Case.File) : Arg);
    bool Ended = false;
    RunOptions Options = WithEnv(Case.Env);
    Options.StdoutToPipe = true;
    // The reason for a refusal goes to standard error, not into these bytes.
    Options.StderrPath = ScratchDir() + "/err";
    Outcome R = RunOnTerminal(Argv, Options, Case.Size, CharsetType::Utf8, &Ended);
    ASSERT_TRUE(Ended);
    std::string Sent = "status " + std::to_string(R.Status) + "\n" + R.Raw;
    std::string Kept = std::string(SOURCE_DIR) + "/tests/golden/" + Case.Name;
    const char *Update = getenv("PANELMSG_UPDATE_GOLDEN");
    if (Update != nullptr && *Update != 0)
        WriteFile(Kept, Sent);
    EXPECT_EQ(Sent, ReadFile(Kept)) << "tests/golden/" << Case.Name;
}

INSTANTIATE_TEST_SUITE_P(All, Golden, testing::ValuesIn(Cases), CaseName<GoldenCase>);

} // namespace
