// yesno's answer keys in the user's language (--keys JN): typed at the
// terminal in its charset, given as a line, and given as the default.
// Keys that cannot answer are refused with the other bad options
// (yesno_test.cpp). The terminal decodes what it is sent in the
// locale's charset.
#include "cases.h"
#include "term.h"

#include <gtest/gtest.h>

namespace {

const std::string Yesno = ProgramPath("yesno");

RunOptions InLocale(const std::string &Lang, RunOptions Options = {})
{
    Options.Env.push_back("LANG=" + Lang);
    Options.Env.push_back(std::string("LOCPATH=") + LOCALE_DIR);
    return Options;
}

// A person types: the keys that are none (another letter, y, a cursor
// key) are dropped, and the first of the keys given answers, in either
// case, echoed as typed.
struct TypedCase {
    const char *Name;
    std::string Lang;
    CharsetType Terminal;
    std::string Question, Keys; // in the locale's charset
    std::string Typed;          // in the terminal's charset
    std::string Row;            // as the terminal shows it
    int Status;
};
NAME_CASES(TypedCase)

class TypedKeys : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeys, TheKeysGivenAnswerAndNoOther)
{
    const TypedCase &C = GetParam();
    Term T(C.Terminal);
    T.Start({Yesno, C.Question, "--keys", C.Keys}, InLocale(C.Lang));
    std::string Prompt = C.Row.substr(0, C.Row.find("): ") + 2);
    ASSERT_TRUE(T.WaitForText(Prompt)) << T.Screen();
    ASSERT_TRUE(T.WaitReading());
    T.Type(C.Typed);
    EXPECT_EQ(ExitStatus(T.Wait()), C.Status);
    EXPECT_EQ(T.Row(1), C.Row);
}

INSTANTIATE_TEST_SUITE_P(All, TypedKeys,
                         testing::Values(TypedCase{"GermanJ", "C.UTF-8", CharsetType::Utf8, "Fortfahren", "JN",
                                                   "y\x1b[Ax"
                                                   "J",
                                                   "Fortfahren? (J/N): J", 0},
                                         TypedCase{"SmallLetterOfAKeyGiven", "C.UTF-8", CharsetType::Utf8, "Fortfahren",
                                                   "JN", "n", "Fortfahren? (J/N): n", 1},
                                         TypedCase{"FrenchO", "fr_FR.UTF-8", CharsetType::Utf8, "Continuer", "ON", "o",
                                                   "Continuer? (O/N): o", 0},
                                         TypedCase{"CyrillicUtf8", "ru_RU.UTF-8", CharsetType::Utf8, "Удалить", "ДН",
                                                   "yа\xd0\xb4", "Удалить? (Д/Н): д", 0},
                                         TypedCase{"CyrillicKoi8r", "ru_RU.KOI8-R", CharsetType::Koi8r,
                                                   "\xf5\xc4\xc1\xcc\xc9\xd4\xd8", "\xe4\xee", "y\xc1\xce",
                                                   "Удалить? (Д/Н): н", 1},
                                         TypedCase{"GreekUtf8", "el_GR.UTF-8", CharsetType::Utf8, "Συνέχεια", "ΝΟ", "ο",
                                                   "Συνέχεια? (Ν/Ο): ο", 1},
                                         TypedCase{"AltWithAKeyIsNone", "ru_RU.UTF-8", CharsetType::Utf8, "Удалить",
                                                   "ДН", "\x1b\xd0\xb4н", "Удалить? (Д/Н): н", 1}),
                         CaseName<TypedCase>);

// Without a person at hand: one of the keys alone answers, in either case,
// blanks around it ignored; the words yes and no are the keys Y and N's
// alone.
struct LineCase {
    const char *Name;
    std::string Keys, Line, Row;
    int Status;
};
NAME_CASES(LineCase)

class KeyLines : public testing::TestWithParam<LineCase> {};

TEST_P(KeyLines, OneOfTheKeysAloneAnswers)
{
    const LineCase &C = GetParam();
    RunOptions Options = InLocale("C.UTF-8");
    Options.NoSession = true;
    Options.StdinFromPipe = true;
    Term T;
    T.Start({Yesno, "Q", "--keys", C.Keys}, Options);
    T.Feed(C.Line);
    T.CloseFeed();
    EXPECT_EQ(ExitStatus(T.Wait()), C.Status);
    EXPECT_EQ(T.Row(1), C.Row);
}

INSTANTIATE_TEST_SUITE_P(All, KeyLines,
                         testing::Values(LineCase{"Key", "JN", "j\n", "Q? (J/N): j", 0},
                                         LineCase{"BlanksAround", "JN", " N \r\n", "Q? (J/N): N", 1},
                                         LineCase{"YIsNoKeyHere", "JN", "y\n", "Q? (J/N):", 1},
                                         LineCase{"WordsAreNoKeys", "JN", "ja\n", "Q? (J/N):", 1},
                                         LineCase{"Cyrillic", "ДН", "Д\n", "Q? (Д/Н): Д", 0},
                                         LineCase{"CyrillicInUtf16", "ДН", std::string("\xff\xfe\x34\x04\r\0\n\0", 8),
                                                  "Q? (Д/Н): д", 0},
                                         LineCase{"YesWithTheKeysYN", "yn", "yes\n", "Q? (y/n): y", 0}),
                         CaseName<LineCase>);

// The default is one of the keys: it answers when the time runs out, as
// given; with none, the key for no does, as given.
struct DefaultCase {
    const char *Name;
    std::vector<std::string> Options;
    std::string Row;
    int Status;
};
NAME_CASES(DefaultCase)

class KeyDefaults : public testing::TestWithParam<DefaultCase> {};

TEST_P(KeyDefaults, TheTimeRunOutAnswersWithAKey)
{
    const DefaultCase &C = GetParam();
    std::vector<std::string> Argv = {Yesno, "Q", "--timeout", "0"};
    Argv.insert(Argv.end(), C.Options.begin(), C.Options.end());
    Term T;
    T.Start(Argv, InLocale("C.UTF-8"));
    EXPECT_EQ(ExitStatus(T.Wait()), C.Status);
    EXPECT_EQ(T.Row(1), C.Row);
}

INSTANTIATE_TEST_SUITE_P(All, KeyDefaults,
                         testing::Values(DefaultCase{"Given", {"--keys", "JN", "--default", "j"}, "Q? (J/N): j", 0},
                                         DefaultCase{"GivenBeforeTheKeys", {"/D", "J", "/C", "JN"}, "Q? (J/N): J", 0},
                                         DefaultCase{"NoneIsTheKeyForNo", {"--keys", "ДН"}, "Q? (Д/Н): Н", 1},
                                         DefaultCase{"Cyrillic", {"--keys=ДН", "--default=д"}, "Q? (Д/Н): д", 0}),
                         CaseName<DefaultCase>);

} // namespace
