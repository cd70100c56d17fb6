// How bytes become characters and cells, and how terminal bytes become keys.
#include "chars.h"
#include "keys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Tables and loops of byte strings pin down the text decoder and the key decoder. The text tests
// pass NUL-terminated strings to IsUtf8, TextWidth and NextChar, naming the form in which the last
// two read the bytes. The key tests go through Keys, which carries one KeyStateType across a
// script and collects finished keys for comparison with a list. Expectations do not stop a test,
// so one run reports each row that fails.
struct Utf8Case {
    const char *Bytes;
    bool Valid;
};

TEST(IsUtf8, AcceptsWellFormedTextOnly)
{
    for (const Utf8Case &C : std::vector<Utf8Case>{
             {"", true},
             {"plain ASCII", true},
             {"caf\xc3\xa9", true},
             {"\xe6\x97\xa5\xf0\x9f\x98\x80", true}, // 日 and an emoji
             {"\xf4\x8f\xbf\xbf", true},             // U+10FFFF
             {"caf\x82", false},                     // code page 437 é
             {"\xc9\xcd\xbb", false},                // code page 437 ╔═╗
             {"\xc0\xaf", false},                    // overlong /
             {"\xe0\x80\xaf", false},                // overlong /
             {"\xed\xa0\x80", false},                // surrogate
             {"\xf4\x90\x80\x80", false},            // above U+10FFFF
             {"\xe6\x97", false},                    // cut short
             {"\xa9", false},                        // lone continuation
         })
        EXPECT_EQ(IsUtf8(C.Bytes), C.Valid) << testing::PrintToString(std::string(C.Bytes));
}

struct WidthCase {
    const char *Bytes;
    TextFormType Form;
    int16_t Cells;
};

TEST(TextWidth, CountsCells)
{
    // Form decides the count: the three bytes of 日 are 2 cells as UTF-8 but 3 as code page 437,
    // one for each byte. The literal with the zero-width space is split because a hex escape takes
    // in any hex digits that follow, and b is one.
    for (const WidthCase &C : std::vector<WidthCase>{
             {"Hello", FormUtf8, 5},
             {"\xe6\x97\xa5\xe6\x9c\xac", FormUtf8, 4}, // 日本
             {"e\xcc\x81", FormUtf8, 1},                // e and a combining acute
             {"a\xe2\x80\x8b"
              "b",
              FormUtf8, 2},                         // a zero-width space between
             {"\x07\x0a", FormUtf8, 2},             // the obeyed controls count one each
             {"\x1b\x09\x7f\x08\x0d", FormUtf8, 5}, // shown as glyphs
             {"\xc2\x9b", FormUtf8, 1},             // C1, shown as U+FFFD
             {"\xe6\x97\xa5", FormCp437, 3},        // the same bytes as code page 437
         })
        EXPECT_EQ(TextWidth(C.Bytes, C.Form), C.Cells) << testing::PrintToString(std::string(C.Bytes));
}

// Printable ASCII reads as itself in every form, which the screen takes
// without decoding it.
TEST(NextChar, PrintableAsciiReadsAsItselfInEveryForm)
{
    for (TextFormType Form : {FormUtf8, FormCp437, FormCodePage})
        for (int Byte = 0x20; Byte < 0x7F; Byte++) {
            char S[2] = {static_cast<char>(Byte), 0};
            // NextChar reads at Pos and moves it on, so each one-byte string starts again at 0.
            int32_t Pos = 0;
            EXPECT_EQ(NextChar(S, &Pos, Form), static_cast<uint32_t>(Byte));
        }
}

TEST(TextWidth, SaturatesInsteadOfOverflowing)
{
    // 40000 is above 32767, the most an int16_t holds; wrapped to 16 bits it would be -25536.
    std::string Long(40000, 'x');
    EXPECT_EQ(TextWidth(Long.c_str(), FormUtf8), WidthCap);
}

TEST(NextChar, NothingThatActsOnATerminalComesOut)
{
    for (TextFormType Form : {FormUtf8, FormCp437})
        for (int Byte = 1; Byte < 0x100; Byte++) {
            // A lone byte from 0x80 up is no whole UTF-8 character; the C1 controls get their
            // two-byte form in the loop below.
            if (Form == FormUtf8 && Byte >= 0x80)
                continue;
            char S[2] = {static_cast<char>(Byte), 0};
            int32_t Pos = 0;
            uint32_t Char = NextChar(S, &Pos, Form);
            // Bell and line feed must come out unchanged. Any other byte must become something
            // printable, which rules out 0x7F and 0x80 to 0x9F as results too.
            bool Obeyed = Byte == 7 || Byte == 10;
            if (Obeyed)
                EXPECT_EQ(Char, static_cast<uint32_t>(Byte));
            else
                EXPECT_TRUE(Char >= 0xA0 || (Char >= 0x20 && Char < 0x7F)) << Byte << " became " << Char;
        }
    for (uint32_t C1 = 0x80; C1 <= 0x9F; C1++) {
        // Builds the two-byte UTF-8 form: 0x9B gives 0xC0 | 2 = 0xC2, then 0x80 | 0x1B = 0x9B.
        char S[3] = {static_cast<char>(0xC0 | (C1 >> 6)), static_cast<char>(0x80 | (C1 & 0x3F)), 0};
        int32_t Pos = 0;
        EXPECT_EQ(NextChar(S, &Pos, FormUtf8), 0xFFFDu);
        // Both bytes must be used up, or the second would be read again as a character.
        EXPECT_EQ(Pos, 2);
    }
}

// Feeds bytes to the decoder; a '|' in the script stands for a pause longer
// than a key's bytes are ever apart.
std::vector<int> Keys(const std::string &Script)
{
    std::vector<int> Out;
    KeyStateType State = {};
    // True while the last byte left a key unfinished. A pause then ends that key through
    // KeyTimeout; with nothing unfinished it adds no entry.
    bool Pending = false;
    for (char C : Script) {
        if (C == '|') {
            if (Pending)
                Out.push_back(KeyTimeout(&State));
            Pending = false;
            continue;
        }
        // Where char is signed, 0xC3 would reach the decoder as -61 without the cast.
        int32_t Key = KeyStep(&State, static_cast<unsigned char>(C));
        Pending = Key == KeyMore;
        if (!Pending)
            Out.push_back(Key);
    }
    // The end of the script counts as a pause, so an unfinished key still shows in the result.
    if (Pending)
        Out.push_back(KeyTimeout(&State));
    return Out;
}

// Expected holds one entry for each key, with 0 for one that gives no character.
struct KeyCase {
    const char *Name;
    std::string Bytes;
    std::vector<int> Expected;
};

TEST(Keys, EachKeyIsReadWholeAndOnlyCharactersComeOut)
{
    for (const KeyCase &C : std::vector<KeyCase>{
             {"letters", "yYnN", {'y', 'Y', 'n', 'N'}},
             {"space and enter", " \r", {' ', '\r'}},
             {"cursor up",
              "\x1b[A"
              "y",
              {0, 'y'}},
             {"F1 as SS3",
              "\x1bOP"
              "n",
              {0, 'n'}},
             {"keypad key ending in y", "\x1bOy", {0}},
             {"F5 with parameters", "\x1b[15~", {0}},
             {"modified cursor key", "\x1b[1;5Y", {0}},
             {"Alt and y", "\x1by", {0}},
             {"Alt and a cursor key", "\x1b\x1b[A", {0}},
             {"lone Escape then y after a pause", "\x1b|y", {0, 'y'}},
             {"two-byte character", "\xc3\xa9n", {0xE9, 'n'}},
             {"Cyrillic letter", "\xd0\x94", {0x414}},
             {"four-byte character", "\xf0\x9f\x98\x80Y", {0x1F600, 'Y'}},
             {"Alt and a letter beyond ASCII", "\x1b\xd0\x94y", {0, 'y'}},
             {"C1 control in UTF-8", "\xc2\x9by", {0, 'y'}},
             {"broken character takes the byte that broke it", "\xc3y", {0}},
             {"stray continuation byte", "\xa9y", {0, 'y'}},
         }) {
        // The whole list is compared, so a sequence's last byte leaking out as a letter fails:
        // Escape, O, y must give {0}, not {0, 'y'}.
        EXPECT_EQ(Keys(C.Bytes), C.Expected) << C.Name;
    }
}

} // namespace
