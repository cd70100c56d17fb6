// The fast paths (runs of printable ASCII read, drawn and sent as they are,
// a frame's characters looked up once, blanks passed without placing) against
// the general way through: the same message, size and locale must send the
// terminal the same bytes either way. Random messages mix every kind of text
// the rules tell apart, from a fixed seed so that a failure repeats.
#include "fastpaths.h"
#include "term.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

int16_t ShowMessage(int argc, char *argv[]);

namespace {

// Pieces of lines: each stands for something the reading, the widths, the
// encoding or the moves treat apart.
const char *const Pieces[] = {
    "Hello", " ", "   ", "a b c", "Line 01 of the message", "0123456789012345678901234567890123456789",
    "\xC3\xA9t\xC3\xA9",       // é, UTF-8
    "\xE9t\xE9",               // é in Latin-1 or code page 437: not UTF-8
    "\xE2\x95\x90\xE2\x95\x91\xE2\x95\x94", // box drawing, UTF-8
    "\xCD\xBA\xC9\xBB",        // box drawing, code page 437 bytes
    "\xE6\xBC\xA2\xE5\xAD\x97", // wide
    "e\xCC\x81",               // a base and its mark
    "\xCC\x81",                // a mark alone
    "\xE2\x80\x8B",            // takes no cell
    "\xF0\x9F\x98\x80",        // emoji
    "\a", "\b", "\r", "\t", "\x7F",
    "\x1B[31m",                // an escape sequence, shown not obeyed
    "\xC2\x9B" "2J",           // C1 CSI in UTF-8
    "\xA4\xA2",                // a double byte in EUC-JP
    "\xD0\xD2\xC9",            // KOI8-R letters
    "--==##", "~|}{",
};

struct CaseType {
    std::vector<std::string> Lines;
    TermSize Size;
    std::vector<std::string> Env;
    bool FromFile;
};

std::string Describe(const CaseType &Case)
{
    std::string Text = std::to_string(Case.Size.Cols) + "x" + std::to_string(Case.Size.Rows);
    for (const std::string &Entry : Case.Env)
        Text += " " + Entry;
    Text += Case.FromFile ? " file:" : " con:";
    for (const std::string &Line : Case.Lines) {
        Text += " [";
        for (unsigned char Byte : Line) {
            char Hex[8];
            snprintf(Hex, sizeof Hex, Byte >= 0x20 && Byte < 0x7F ? "%c" : "\\x%02X", Byte);
            Text += Hex;
        }
        Text += "]";
    }
    return Text;
}

std::vector<CaseType> RandomCases(int Count)
{
    static const TermSize Sizes[] = {{80, 25}, {80, 24}, {132, 43}, {40, 12}, {20, 6}, {79, 25}, {81, 26}, {200, 60}};
    static const std::vector<std::string> Envs[] = {
        {"LANG=C.UTF-8"},           {"LANG=C"},         {"LANG=fr_FR.ISO-8859-15"}, {"LANG=ja_JP.EUC-JP"},
        {"LANG=ru_RU.KOI8-R"},      {"TERM=dumb"},      {"LANG=", "LC_ALL="},
    };
    std::mt19937 Random(19);
    auto Pick = [&](size_t Bound) { return static_cast<size_t>(Random() % Bound); };
    std::vector<CaseType> Cases;
    for (int i = 0; i < Count; i++) {
        CaseType Case;
        size_t Lines = Pick(20); // 0 to 19
        for (size_t j = 0; j < Lines; j++) {
            std::string Line;
            for (size_t k = Pick(6); k > 0; k--)
                Line += Pieces[Pick(sizeof Pieces / sizeof Pieces[0])];
            Case.Lines.push_back(Line);
        }
        Case.Size = Sizes[Pick(sizeof Sizes / sizeof Sizes[0])];
        Case.Env = Envs[Pick(sizeof Envs / sizeof Envs[0])];
        Case.FromFile = Pick(2) == 0;
        Cases.push_back(Case);
    }
    return Cases;
}

// What the terminal received from panelmsg showing Case, the fast paths on
// or off.
std::string BytesSent(const CaseType &Case, bool Fast)
{
    std::vector<std::string> Args = {"panelmsg"};
    char Path[] = "/tmp/fastpaths-XXXXXX";
    if (Case.FromFile) {
        int Fd = mkstemp(Path);
        std::string Text;
        for (const std::string &Line : Case.Lines)
            Text += Line + "\n";
        EXPECT_EQ(write(Fd, Text.data(), Text.size()), static_cast<ssize_t>(Text.size()));
        close(Fd);
        Args.push_back(Path);
    } else {
        Args.push_back("con");
        Args.insert(Args.end(), Case.Lines.begin(), Case.Lines.end());
    }
    Term T(Case.Size);
    T.StartFunction(
        [&] {
            UseFastPaths = Fast;
            std::vector<char *> Argv;
            for (std::string &Arg : Args)
                Argv.push_back(Arg.data());
            Argv.push_back(nullptr);
            return static_cast<int>(ShowMessage(static_cast<int>(Args.size()), Argv.data()));
        },
        WithEnv(Case.Env));
    bool Ended = false;
    Outcome O = Finish(T, 10000, &Ended);
    EXPECT_TRUE(Ended) << Describe(Case);
    if (Case.FromFile)
        unlink(Path);
    return std::to_string(O.Status) + ":" + O.Raw;
}

TEST(FastPaths, SendWhatTheGeneralWaySends)
{
    int Differ = 0;
    for (const CaseType &Case : RandomCases(300)) {
        std::string Fast = BytesSent(Case, true);
        std::string General = BytesSent(Case, false);
        EXPECT_EQ(Fast, General) << Describe(Case);
        if (Fast != General && ++Differ == 5)
            break; // enough to go on
    }
}

} // namespace
