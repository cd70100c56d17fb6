// An answer given as a line of standard input, and answers waited for no
// longer than a time: the same on every platform.
#include "keybd.h"

#include "args.h"
#include "chars.h"
#include "platform.h"

#include <string.h>

namespace {

enum : int32_t {
    BlockBytes = 512, // read at a time from a file, which is then put back to the line's end
    NoChar = -1
};

struct InputType {
    char Buf[BlockBytes];
    int32_t Pos, Len;
    int64_t Start; // where the line starts in a file, or -1 for a pipe
    int64_t Taken; // bytes of the line taken so far
    bool Ended;
    UnicodeFormType Form;
    bool Timed; // the line is waited for until Deadline alone
    DeadlineType Deadline;
    bool TimedOut;
};

// The next byte of standard input, or NoChar at its end. A pipe is read a
// byte at a time, so that nothing after the line is taken from the next
// reader, and its bytes are kept in the buffer as far as it goes, so that
// those of the line's start can be read again.
int32_t NextByte(InputType *In)
{
    if (In->Pos == In->Len && !In->Ended && In->Timed) {
        // Once the time is out, what has come already is still read.
        if (!InputArrivesWithin(MsUntil(In->Deadline))) {
            In->TimedOut = In->Ended = true;
            return NoChar;
        }
    }
    if (In->Pos == In->Len && !In->Ended) {
        bool File = In->Start >= 0;
        if (File || In->Len == BlockBytes)
            In->Pos = In->Len = 0;
        int32_t Got = ReadInput(In->Buf + In->Len, File ? BlockBytes : 1);
        if (Got <= 0)
            In->Ended = true;
        else
            In->Len += Got;
    }
    if (In->Pos == In->Len)
        return NoChar;
    In->Taken++;
    return static_cast<unsigned char>(In->Buf[In->Pos++]);
}

// Gives back the last Count bytes taken, to be read again.
void Unread(InputType *In, int32_t Count)
{
    In->Pos -= Count;
    In->Taken -= Count;
}

// The next byte of the line, or in UTF-16 its next unit (half of a pair,
// or half a unit at the end, as U+FFFD, which no answer holds), or NoChar
// at the end of input.
int32_t NextLineChar(InputType *In)
{
    int32_t First = NextByte(In);
    if (In->Form == AsBytes || First == NoChar)
        return First;
    int32_t Second = NextByte(In);
    if (Second == NoChar)
        return 0xFFFD;
    int32_t Unit = Utf16Unit(In->Form, static_cast<unsigned char>(First), static_cast<unsigned char>(Second));
    return IsSurrogate(static_cast<uint32_t>(Unit)) ? 0xFFFD : Unit;
}

bool IsUtf8Mark(const unsigned char *Bytes)
{
    return Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF;
}

// The line's form, by the rule of chars.h, and a mark at its start skipped:
// a file's is read from its start wherever the line is (the lines after the
// first of a UTF-16 file have no mark), and skipped at the start, as is
// UTF-8's. A pipe's first bytes are looked at as they come: a line of a
// UTF-16 text copied through a pipe has no mark either, but an ASCII
// character and a NUL, which the rule reads as UTF-16 again.
void StartLine(InputType *In)
{
    unsigned char Mark[3] = {};
    int32_t Count = 0;
    bool Marked = false;
    In->Form = AsBytes;
    if (In->Start >= 0) {
        SeekInput(0);
        for (int32_t Got; Count < 3 && (Got = ReadInput(reinterpret_cast<char *>(Mark) + Count, 3 - Count)) > 0;)
            Count += Got;
        if (Count >= 2)
            In->Form = FormOfStart(Mark[0], Mark[1], &Marked);
        int32_t Length = Marked ? 2 : Count == 3 && IsUtf8Mark(Mark) ? 3 : 0;
        In->Start = In->Start > Length ? In->Start : Length;
        SeekInput(In->Start);
        return;
    }
    // Two bytes at most are taken before the form is known, and only from a
    // line that goes on after the first (a line end alone is read no
    // further); a third only after two of UTF-8's mark. Those that make no
    // mark are read again as the line's.
    while (Count < 2) {
        int32_t Byte = NextByte(In);
        if (Byte == NoChar)
            break;
        Mark[Count++] = static_cast<unsigned char>(Byte);
        if (Byte == '\n')
            break;
    }
    if (Count == 2) {
        In->Form = FormOfStart(Mark[0], Mark[1], &Marked);
        if (Marked)
            return;
        if (In->Form == AsBytes && Mark[0] == 0xEF && Mark[1] == 0xBB) {
            int32_t Byte = NextByte(In);
            if (Byte == 0xBF)
                return;
            if (Byte != NoChar)
                Count++;
        }
    }
    Unread(In, Count);
}

bool IsBlankChar(int32_t Char)
{
    return Char == ' ' || Char == '\t' || Char == '\r';
}

// The line's answer, or KeyEnd; waited for until *Deadline when given.
int ReadLine(const DeadlineType *Deadline, bool *TimedOut)
{
    if (FindAnswerer() == NobodyAnswers)
        return KeyEnd;
    InputType In = {};
    In.Timed = Deadline != nullptr;
    In.Deadline = In.Timed ? *Deadline : DeadlineType{0};
    In.Start = InputPosition();
    StartLine(&In);
    bool NoAnswer = false; // too long, or a NUL, which no answer holds
    char Word[KeyTextMax]; // the line after its leading blanks, as far as an answer goes, and a NUL
    int32_t Length = 0;    // bytes up to the last character that is not a blank
    int32_t Used = 0;      // bytes after the leading blanks
    int32_t Count = 0;
    int64_t Before = In.Taken;
    for (int32_t Char = NextLineChar(&In); Char != NoChar && Char != '\n';
         Before = In.Taken, Char = NextLineChar(&In)) {
        // The character past the most is left for the next reader of a
        // file (a pipe's cannot be given back).
        if (++Count > MostAnswerLine) {
            In.Taken = Before;
            NoAnswer = true;
            break;
        }
        if (IsBlankChar(Char) && Used == 0)
            continue;
        // UTF-16 is kept as UTF-8, bytes as they are.
        char Bytes[4] = {static_cast<char>(Char)};
        int32_t Size = In.Form == AsBytes ? 1 : EncodeUtf8(static_cast<uint32_t>(Char), Bytes);
        bool Fits = Used + Size < static_cast<int32_t>(sizeof Word);
        if (Char == 0 || (!Fits && !IsBlankChar(Char)))
            NoAnswer = true;
        if (Fits) {
            memcpy(Word + Used, Bytes, static_cast<size_t>(Size));
            Used += Size;
        }
        if (!IsBlankChar(Char))
            Length = Used;
    }
    // A file goes on after the line, for the next reader.
    if (In.Start >= 0)
        SeekInput(In.Start + In.Taken);
    *TimedOut = In.TimedOut;
    if (NoAnswer || Length == 0)
        return KeyEnd;
    Word[Length] = 0;
    return AnswerOfLine(Word);
}

} // namespace

int ReadAnswerLine(void)
{
    bool TimedOut;
    return ReadLine(nullptr, &TimedOut);
}

int ReadAnswerLineWithin(int32_t *MsLeft)
{
    DeadlineType Deadline = DeadlineIn(*MsLeft);
    bool TimedOut = false;
    int Answer = ReadLine(&Deadline, &TimedOut);
    *MsLeft = MsUntil(Deadline);
    return TimedOut ? KeyTimedOut : Answer;
}

int ReadKeyWithin(int32_t *MsLeft)
{
    DeadlineType Deadline = DeadlineIn(*MsLeft);
    int Key = ReadKeyFor(*MsLeft);
    *MsLeft = MsUntil(Deadline);
    return Key;
}
