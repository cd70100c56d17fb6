// panelmsg and yesno under legacy locales, on a terminal in that charset:
// the bytes sent are read back through a decoder of the charset, as the
// terminal itself reads them. The locales are made for the tests (see
// make_locales.sh); fr_FR.ISO-8859-15 is named but not installed.
#include "cases.h"
#include "screens.h"
#include "term.h"

#include <gtest/gtest.h>

namespace {

const std::string Panelmsg = ProgramPath("panelmsg");
const std::string Yesno = ProgramPath("yesno");

RunOptions InLocale(const std::string &Lang)
{
    return WithEnv({"LANG=" + Lang, std::string("LOCPATH=") + LOCALE_DIR});
}

// No byte a terminal obeys but the programs' own: escape sequences, CR, LF
// and the bell; nothing in 0x80-0x9F, a C1 control to a terminal in 8-bit
// mode, but an EUC charset's single shift leading a character of its own.
std::string ActingByte(const std::string &Raw, bool Euc = false)
{
    for (size_t i = 0; i < Raw.size(); i++) {
        unsigned char B = static_cast<unsigned char>(Raw[i]);
        unsigned char Next = i + 1 < Raw.size() ? static_cast<unsigned char>(Raw[i + 1]) : 0;
        if (Euc && (B == 0x8E || B == 0x8F) && Next >= 0xA1)
            continue;
        bool Own = B == 0x1B || B == '\r' || B == '\n' || B == 7;
        if ((B < 0x20 && !Own) || B == 0x7F || (B >= 0x80 && B <= 0x9F))
            return "byte " + std::to_string(B) + " at " + std::to_string(i);
    }
    return "";
}

struct LegacyCase {
    const char *Name;
    std::string Lang;
    CharsetType Terminal;
    bool FromFile;     // the text as a file's line, or as an argument
    std::string Bytes; // in the locale's charset, or UTF-8
    std::string Shown; // UTF-8, one cell a character
    const char *Frame; // the corner and edge glyphs the terminal shows
};
NAME_CASES(LegacyCase)

class Legacy : public testing::TestWithParam<LegacyCase> {};

const char *const LineDrawn = "┌┐└┘─│"; // the frame in the terminal's line-drawing set

TEST_P(Legacy, AMessageShowsAsCatShowsIt)
{
    const LegacyCase &C = GetParam();
    if (ProgramIsStatic("panelmsg") && C.Lang.find('.') == std::string::npos)
        GTEST_SKIP() << "musl, in the static program, reads none of the system's locales";
    std::vector<std::string> Argv = {Panelmsg};
    if (C.FromFile) {
        Argv.push_back(FileWith(C.Bytes + "\r\n"));
    } else {
        Argv.push_back("con");
        Argv.push_back(C.Bytes);
    }
    bool Ended = false;
    Outcome R = RunOnTerminal(Argv, InLocale(C.Lang), {}, C.Terminal, &Ended);
    ASSERT_TRUE(Ended);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, OneLineBox(C.Shown, C.Frame));
    EXPECT_EQ(ActingByte(R.Raw), "");
}

INSTANTIATE_TEST_SUITE_P(All, Legacy,
                         testing::Values(
                             // Latin-1 has no box-drawing characters: the frame is line-drawn.
                             LegacyCase{"Latin1Argument", "de_DE.ISO-8859-1", CharsetType::Latin1, false,
                                        "Gr\xfc\xdf"
                                        "e aus M\xfc"
                                        "nchen",
                                        "Grüße aus München", LineDrawn},
                             LegacyCase{"Latin1File", "de_DE.ISO-8859-1", CharsetType::Latin1, true, "Datei l\xf6schen",
                                        "Datei löschen", LineDrawn},
                             LegacyCase{"InstalledLocaleWithoutACharsetInItsName", "de_DE", CharsetType::Latin1, false,
                                        "M\xfc"
                                        "nchen",
                                        "München", LineDrawn},
                             LegacyCase{"Utf8LineUnderALegacyLocale", "de_DE.ISO-8859-1", CharsetType::Latin1, false,
                                        "Grüße", "Grüße", LineDrawn},
                             // KOI8-R has the double frame, outside 0x80-0x9F.
                             LegacyCase{"Koi8rFile", "ru_RU.KOI8-R", CharsetType::Koi8r, true,
                                        "\xf0\xd2\xc9\xd7\xc5\xd4 \xcd\xc9\xd2", "Привет мир", "╔╗╚╝═║"},
                             // BIG5-HKSCS's converter holds ê back for a mark that may follow,
                             // and its ê starts with 0x88, a C1 byte: each cell still gets one
                             // character, a '?' there, and the right edge keeps its place.
                             LegacyCase{"Big5HkscsLosesNoCell", "zh_HK.BIG5-HKSCS", CharsetType::Big5Hkscs, false,
                                        "Fête ê", "F?te ?", LineDrawn},
                             // Named, not installed: its charset all the same, never UTF-8.
                             LegacyCase{"NamedButNotInstalled", "fr_FR.ISO-8859-15", CharsetType::Latin9, false,
                                        "\xa4 5", "€ 5", LineDrawn}),
                         CaseName<LegacyCase>);

// EUC-JP's characters are whole characters, two cells wide; its own frame
// glyphs are wide too, so the frame is line-drawn and still closes.
TEST(Legacy, EucJpArgumentKeepsItsWidthAndTheFrame)
{
    bool Ended = false;
    Outcome R =
        RunOnTerminal({Panelmsg, "con", "\xc6\xfc\xcb\xdc"}, InLocale("ja_JP.EUC-JP"), {}, CharsetType::EucJp, &Ended);
    ASSERT_TRUE(Ended);
    EXPECT_EQ(R.Status, 0);
    // 日本 takes four cells: a box of ten from column 36, the text from 39.
    EXPECT_EQ(RowOf(R.Screen, 10), std::string(35, ' ') + "┌────────┐");
    EXPECT_EQ(RowOf(R.Screen, 12), std::string(35, ' ') + "│  日本  │");
    EXPECT_EQ(RowOf(R.Screen, 14), std::string(35, ' ') + "└────────┘");
    EXPECT_EQ(ActingByte(R.Raw), "");
}

// One message, one encoding: a file's lines are all read in the locale's
// charset as soon as one is not UTF-8, even where another happens to be
// (a Latin-1 "Ã©t" is the UTF-8 of "ét"); a file all in UTF-8 is UTF-8.
struct MessageCase {
    const char *Name;
    std::string Lang;
    CharsetType Terminal;
    std::string File;
    std::vector<std::string> Shown; // the two lines, as the terminal shows them
};
NAME_CASES(MessageCase)

class Messages : public testing::TestWithParam<MessageCase> {};

TEST_P(Messages, AllTheLinesOfAMessageAreReadInOneEncoding)
{
    const MessageCase &C = GetParam();
    bool Ended = false;
    Outcome R = RunOnTerminal({Panelmsg, FileWith(C.File)}, InLocale(C.Lang), {}, C.Terminal, &Ended);
    ASSERT_TRUE(Ended);
    EXPECT_EQ(R.Status, 0);
    int Width = std::max(Utf8Cells(C.Shown[0]), Utf8Cells(C.Shown[1])) + 6;
    EXPECT_EQ(R.Screen, BoxScreen(40 - (Width - 1) / 2, 10, Width, 6,
                                  {{12, 40 - (Utf8Cells(C.Shown[0]) - 1) / 2, C.Shown[0]},
                                   {13, 40 - (Utf8Cells(C.Shown[1]) - 1) / 2, C.Shown[1]}},
                                  LineDrawn));
    EXPECT_EQ(ActingByte(R.Raw), "");
}

INSTANTIATE_TEST_SUITE_P(All, Messages,
                         testing::Values(MessageCase{"Latin1WordsValidAsUtf8ByAccident",
                                                     "de_DE.ISO-8859-1",
                                                     CharsetType::Latin1,
                                                     "\xc3\xa9t\ncaf\xe9\n",
                                                     {"Ã©t", "café"}},
                                         MessageCase{"Utf8FileWithOneLineBeyondAscii",
                                                     "de_DE.ISO-8859-1",
                                                     CharsetType::Latin1,
                                                     "Hello\nGrüße\n",
                                                     {"Hello", "Grüße"}}),
                         CaseName<MessageCase>);

// EUC-JP's half-width katakana are a single shift (SS2) and a byte: the
// charset's own characters, one cell each, sent whole.
TEST(Legacy, EucJpHalfWidthKatakanaAreWhole)
{
    bool Ended = false;
    Outcome R = RunOnTerminal({Panelmsg, FileWith("\x8e\xb6\x8e\xc0\x8e\xb6\x8e\xc5\n")}, InLocale("ja_JP.EUC-JP"), {},
                              CharsetType::EucJp, &Ended);
    ASSERT_TRUE(Ended);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, OneLineBox("ｶﾀｶﾅ", LineDrawn));
    EXPECT_EQ(ActingByte(R.Raw, true), "");
}

// A charset that transliterates, and ones no terminal takes (UTF-7 writes
// é as "+AOk-", UTF-16 every character with a mark): a character the
// terminal cannot show is one '?' a cell, and the frame stays whole.
struct UnshownCase {
    const char *Name;
    std::string Lang;
    std::string Shown;
};
NAME_CASES(UnshownCase)

class Unshown : public testing::TestWithParam<UnshownCase> {};

TEST_P(Unshown, TheFrameStaysWholeWhateverTheCharsetMakesOfTheText)
{
    const UnshownCase &C = GetParam();
    bool Ended = false;
    Outcome R =
        RunOnTerminal({Panelmsg, "con", "Héllo ж ← ok"}, WithEnv({"LANG=" + C.Lang}), {}, CharsetType::Latin1, &Ended);
    ASSERT_TRUE(Ended);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(R.Screen, OneLineBox(C.Shown, LineDrawn));
    EXPECT_EQ(ActingByte(R.Raw), "");
}

INSTANTIATE_TEST_SUITE_P(All, Unshown,
                         testing::Values(UnshownCase{"Transliterated", "de_DE.ISO-8859-1//TRANSLIT", "Héllo ? ? ok"},
                                         UnshownCase{"Utf7", "xx.UTF-7", "H?llo ? ? ok"},
                                         UnshownCase{"Utf16", "xx.UTF-16", "H?llo ? ? ok"},
                                         UnshownCase{"Iso2022", "ja_JP.ISO-2022-JP", "H?llo ? ? ok"}),
                         CaseName<UnshownCase>);

struct QuestionCase {
    const char *Name;
    std::string Lang;
    CharsetType Terminal;
    std::string Question;
    std::string Shown;
};
NAME_CASES(QuestionCase)

class LegacyQuestions : public testing::TestWithParam<QuestionCase> {};

TEST_P(LegacyQuestions, AQuestionShowsAsCatShowsIt)
{
    const QuestionCase &C = GetParam();
    Term T(C.Terminal);
    T.Start({Yesno, C.Question}, InLocale(C.Lang));
    ASSERT_TRUE(T.WaitForText(C.Shown + "? (Y/N):")) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type("y");
    EXPECT_EQ(ExitStatus(T.Wait()), 0);
    EXPECT_EQ(T.Row(1), C.Shown + "? (Y/N): y");
    EXPECT_EQ(ActingByte(T.Raw), "");
}

INSTANTIATE_TEST_SUITE_P(All, LegacyQuestions,
                         testing::Values(QuestionCase{"Latin1", "de_DE.ISO-8859-1", CharsetType::Latin1,
                                                      "Datei l\xf6schen", "Datei löschen"},
                                         QuestionCase{"Koi8r", "ru_RU.KOI8-R", CharsetType::Koi8r,
                                                      "\xf5\xc4\xc1\xcc\xc9\xd4\xd8", "Удалить"},
                                         QuestionCase{"EucJp", "ja_JP.EUC-JP", CharsetType::EucJp, "\xba\xef\xbd\xfc",
                                                      "削除"}),
                         CaseName<QuestionCase>);

// Converted text never lands on a byte the terminal obeys: TCVN5712-1 puts
// letters on C0 controls (Ử on ENQ, which some terminals answer), KOI8-R
// puts ⌡ on 0x9B, CSI to a terminal in 8-bit mode.
struct AttackCase {
    const char *Name;
    std::string Lang;
    std::vector<std::string> Args;
};
NAME_CASES(AttackCase)

class Attacks : public testing::TestWithParam<AttackCase> {};

TEST_P(Attacks, NoConvertedByteActsOnTheTerminal)
{
    const AttackCase &C = GetParam();
    std::vector<std::string> Argv = {Panelmsg};
    Argv.insert(Argv.end(), C.Args.begin(), C.Args.end());
    bool Ended = false;
    Outcome R = RunOnTerminal(Argv, InLocale(C.Lang), {}, CharsetType::Latin1, &Ended);
    ASSERT_TRUE(Ended);
    EXPECT_EQ(R.Status, 0);
    EXPECT_EQ(ActingByte(R.Raw), "");
}

INSTANTIATE_TEST_SUITE_P(All, Attacks,
                         testing::Values(AttackCase{"TcvnLettersOnC0", "vi_VN.TCVN5712-1", {"con", "Ử Ứ Ỳ"}},
                                         AttackCase{"Koi8rLetterOnCsi",
                                                    "ru_RU.KOI8-R",
                                                    {FileWith("x\xf5"
                                                              "6n \xf5"
                                                              "2J\r\n")}},
                                         AttackCase{"Cp1251OnC1", "ru_RU.CP1251", {"con", "Ђ Ѓ ‚ ѓ"}}),
                         CaseName<AttackCase>);

} // namespace
