// An answer given as a line of standard input, and answers waited for no
// longer than a time: the same on every platform.
#include "keybd.h"

#include "args.h"
#include "platform.h"

namespace {

enum : int32_t {
    BlockBytes = 512, // read at a time from a file, which is then put back to the line's end
    NoChar = -1
};

enum LineFormType : int16_t { LineInBytes, LineInUtf16Little, LineInUtf16Big };

struct InputType {
    char Buf[BlockBytes];
    int32_t Pos, Len;
    int64_t Start; // where the line starts in a file, or -1 for a pipe
    int64_t Taken; // bytes of the line taken so far
    bool Ended;
    LineFormType Form;
    bool Timed;     // the line is waited for until Deadline (ClockMs) alone
    long Deadline;
    bool TimedOut;
};

// The next byte of standard input, or NoChar at its end. A pipe is read a
// byte at a time, so that nothing after the line is taken from the next
// reader.
int32_t NextByte(InputType *In)
{
    if (In->Pos == In->Len && !In->Ended && In->Timed) {
        long Left = In->Deadline - ClockMs();
        if (Left <= 0 || !InputArrivesWithin(static_cast<int>(Left))) {
            In->TimedOut = In->Ended = true;
            return NoChar;
        }
    }
    if (In->Pos == In->Len && !In->Ended) {
        In->Pos = 0;
        In->Len = ReadInput(In->Buf, In->Start >= 0 ? BlockBytes : 1);
        if (In->Len <= 0) {
            In->Len = 0;
            In->Ended = true;
        }
    }
    if (In->Pos == In->Len)
        return NoChar;
    In->Taken++;
    return static_cast<unsigned char>(In->Buf[In->Pos++]);
}

// The next character of the line as ASCII (anything beyond it is 0x80,
// which no answer holds), or NoChar at the end of input.
int32_t NextChar(InputType *In)
{
    int32_t First = NextByte(In);
    if (In->Form == LineInBytes || First == NoChar)
        return First;
    int32_t Second = NextByte(In);
    if (Second == NoChar)
        return NoChar;
    int32_t Unit = In->Form == LineInUtf16Little ? First | Second << 8 : First << 8 | Second;
    return Unit < 0x80 ? Unit : 0x80;
}

// The byte-order mark Bytes (Count of them) start with: its length, and
// the form it gives in *Form; 0 for none.
int32_t MarkOf(const unsigned char *Bytes, int32_t Count, LineFormType *Form)
{
    *Form = LineInBytes;
    if (Count >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
        *Form = LineInUtf16Little;
    else if (Count >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF)
        *Form = LineInUtf16Big;
    else if (Count >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
        return 3;
    else
        return 0;
    return 2;
}

// The line's form, from the mark standard input starts with: a file's is
// read from its start wherever the line is (the lines after the first of a
// UTF-16 file have none), and skipped at the start. A pipe's first bytes
// are looked at as they come. FALSE when bytes were taken that make no
// mark: a line that starts so is no answer.
bool StartLine(InputType *In)
{
    unsigned char Mark[3];
    int32_t Count = 0;
    if (In->Start >= 0) {
        SeekInput(0);
        for (int32_t Got; Count < 3 && (Got = ReadInput(reinterpret_cast<char *>(Mark) + Count, 3 - Count)) > 0;)
            Count += Got;
        int32_t Length = MarkOf(Mark, Count, &In->Form);
        In->Start = In->Start > Length ? In->Start : Length;
        SeekInput(In->Start);
        return true;
    }
    // A pipe: a mark's bytes are none of an answer's, so those read while
    // they may still be one belong to a line that is no answer anyway.
    while (Count < 3) {
        int32_t Byte = NextByte(In);
        if (Byte == NoChar || (Byte != 0xFF && Byte != 0xFE && Byte != 0xEF && Byte != 0xBB && Byte != 0xBF)) {
            if (Byte != NoChar) { // read again, as the line's
                In->Pos--;
                In->Taken--;
            }
            break;
        }
        Mark[Count++] = static_cast<unsigned char>(Byte);
        LineFormType Form;
        if (MarkOf(Mark, Count, &Form) > 0) {
            In->Form = Form;
            return true;
        }
    }
    In->Form = LineInBytes;
    return Count == 0;
}

bool IsBlank(int32_t Char)
{
    return Char == ' ' || Char == '\t' || Char == '\r';
}

// The line's answer, or KeyEnd; waited for until *Deadline when given.
int ReadLine(const long *Deadline, bool *TimedOut)
{
    if (FindAnswerer() == NobodyAnswers)
        return KeyEnd;
    InputType In = {};
    In.Timed = Deadline != nullptr;
    In.Deadline = In.Timed ? *Deadline : 0;
    In.Start = InputPosition();
    bool NoAnswer = !StartLine(&In); // too long, or a NUL, which no answer holds
    char Word[5];          // the line after its leading blanks, as far as an answer goes, and a NUL
    int32_t Length = 0;    // up to the last character that is not a blank
    int32_t Seen = 0;      // characters after the leading blanks
    int32_t Count = 0;
    for (int32_t Char = NextChar(&In); Char != NoChar && Char != '\n'; Char = NextChar(&In)) {
        if (++Count > MostAnswerLine) {
            NoAnswer = true;
            break;
        }
        if (IsBlank(Char) && Seen == 0)
            continue;
        if (Char == 0 || (Seen >= static_cast<int32_t>(sizeof Word) - 1 && !IsBlank(Char)))
            NoAnswer = true;
        if (Seen < static_cast<int32_t>(sizeof Word) - 1)
            Word[Seen] = static_cast<char>(Char);
        Seen++;
        if (!IsBlank(Char))
            Length = Seen;
    }
    // A file goes on after the line, for the next reader.
    if (In.Start >= 0)
        SeekInput(In.Start + In.Taken);
    *TimedOut = In.TimedOut;
    if (NoAnswer || Length == 0 || Length > 3)
        return KeyEnd;
    Word[Length] = 0;
    bool Answers = IsWordInAnyCase(Word, "Y") || IsWordInAnyCase(Word, "YES") || IsWordInAnyCase(Word, "N") ||
                   IsWordInAnyCase(Word, "NO");
    if (!Answers)
        return KeyEnd;
    return Word[0];
}

// *MsLeft less the time since Start, never below 0.
void LessenByWait(int32_t *MsLeft, long Start)
{
    long Waited = ClockMs() - Start;
    *MsLeft = Waited >= *MsLeft ? 0 : static_cast<int32_t>(*MsLeft - Waited);
}

} // namespace

int ReadAnswerLine(void)
{
    bool TimedOut;
    return ReadLine(nullptr, &TimedOut);
}

int ReadAnswerLineWithin(int32_t *MsLeft)
{
    long Start = ClockMs(), Deadline = Start + *MsLeft;
    bool TimedOut = false;
    int Answer = ReadLine(&Deadline, &TimedOut);
    LessenByWait(MsLeft, Start);
    return TimedOut ? KeyTimedOut : Answer;
}

int ReadKeyWithin(int32_t *MsLeft)
{
    long Start = ClockMs();
    int Key = ReadKeyFor(*MsLeft);
    LessenByWait(MsLeft, Start);
    return Key;
}
