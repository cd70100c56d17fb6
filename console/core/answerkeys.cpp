// The two keys that answer a question: Y and N, or a script's own (J and
// N, Д and Н), each in either case where it has one. The same on every
// platform; the console's charset is the platform's.
#include "keybd.h"

#include "args.h"
#include "chars.h"
#include "platform.h"

#include <string.h>

namespace {

enum : int { KeyCount = 2 };

struct AnswerKeysType {
    uint32_t Keys[KeyCount]; // yes and no, folded to one case
    uint32_t No;             // the key for no as given
    char Tail[2 * KeyTextMax + 8];
};

AnswerKeysType AnswerKeys = {{'y', 'n'}, 'n', "? (Y/N): "};

// The characters of Text, read as a question is (chars.h): up to Most of
// them into Chars, and where each starts into Starts; the count, or -1
// when there are more.
int ReadChars(const char *Text, uint32_t *Chars, int32_t *Starts, int Most)
{
    TextFormType Form = FormOf(Text);
    int Count = 0;
    for (int32_t Pos = 0; Text[Pos] != 0; Count++) {
        if (Count == Most)
            return -1;
        Starts[Count] = Pos;
        Chars[Count] = NextChar(Text, &Pos, Form);
    }
    Starts[Count] = static_cast<int32_t>(strlen(Text));
    return Count;
}

// Y and N, as they are unless set, or given so: the words yes and no are
// theirs too.
bool AreYesAndNo(void)
{
    return AnswerKeys.Keys[0] == 'y' && AnswerKeys.Keys[1] == 'n';
}

} // namespace

const char *SetAnswerKeys(const char *Text)
{
    uint32_t Chars[KeyCount];
    int32_t Starts[KeyCount + 1];
    if (ReadChars(Text, Chars, Starts, KeyCount) != KeyCount)
        return " takes two keys, the first for yes and the second for no";
    // A control byte is read as the glyph it shows as: it is looked for
    // among the bytes.
    for (const char *Byte = Text; *Byte != 0; Byte++)
        if (IsAsciiControl(static_cast<unsigned char>(*Byte)))
            return " takes no blank and no control character";
    for (uint32_t Char : Chars) {
        // C1 controls read as U+FFFD, below.
        CharKindType Kind = KindOfChar(Char);
        if (Char == ' ' || Char == 0xA0 || (Kind != CharNarrow && Kind != CharWide))
            return " takes no blank and no control character";
        if (Char == 0xFFFD || !ConsoleShowsChar(Char))
            return " takes only keys the console can show";
    }
    if (LowerLetter(Chars[0]) == LowerLetter(Chars[1]))
        return " takes two different keys";
    // The prompt shows the keys as given.
    char *Tail = AnswerKeys.Tail;
    size_t Yes = static_cast<size_t>(Starts[1]), No = static_cast<size_t>(Starts[2] - Starts[1]);
    (void)strcpy(Tail, "? (");
    (void)strncat(Tail, Text, Yes);
    (void)strcat(Tail, "/");
    (void)strncat(Tail, Text + Yes, No);
    (void)strcat(Tail, "): ");
    AnswerKeys.Keys[0] = LowerLetter(Chars[0]);
    AnswerKeys.Keys[1] = LowerLetter(Chars[1]);
    AnswerKeys.No = Chars[1];
    return nullptr;
}

const char *AnswerTail(void)
{
    return AnswerKeys.Tail;
}

AnswerType AnswerOf(int Key)
{
    if (Key <= 0)
        return NotAnAnswer;
    uint32_t Folded = LowerLetter(static_cast<uint32_t>(Key));
    return Folded == AnswerKeys.Keys[0] ? AnswerYes : Folded == AnswerKeys.Keys[1] ? AnswerNo : NotAnAnswer;
}

int NoKey(void)
{
    return static_cast<int>(AnswerKeys.No);
}

void KeyAsTyped(int Key, char *Out)
{
    uint32_t Char = static_cast<uint32_t>(Key);
    int16_t Length = ArgumentsInCodePage() && HasOwnCodePage() ? EncodeToCodePage(Char, Out) : EncodeUtf8(Char, Out);
    Out[Length] = 0;
}

int AnswerOfLine(const char *Word)
{
    if (AreYesAndNo()) {
        bool Answers = IsWordInAnyCase(Word, "Y") || IsWordInAnyCase(Word, "YES") || IsWordInAnyCase(Word, "N") ||
                       IsWordInAnyCase(Word, "NO");
        return Answers ? static_cast<int>(static_cast<unsigned char>(Word[0])) : static_cast<int>(KeyEnd);
    }
    uint32_t Chars[1];
    int32_t Starts[2];
    if (ReadChars(Word, Chars, Starts, 1) != 1 || AnswerOf(static_cast<int>(Chars[0])) == NotAnAnswer)
        return KeyEnd;
    return static_cast<int>(Chars[0]);
}
