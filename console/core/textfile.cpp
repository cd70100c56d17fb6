#include "files.h"

#include "chars.h"
#include "platform.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace {

enum : int16_t {
    EndOfFile = 26 // Ctrl-Z: the file ends here, whatever follows
};

// Bytes the character led by Byte takes, so that a piece of a long line
// never ends inside a UTF-8 sequence; any byte that leads none is one.
int16_t PieceBytes(int Byte)
{
    int16_t Length = Utf8SequenceLength(static_cast<unsigned char>(Byte));
    if (Length > 0)
        return Length;
    return 1;
}

// Reads what comes next into the buffer from At on: the bytes read, or 0
// at the end of the file or after an error, which are then final.
int16_t ReadMore(TextFileType *TextFile, int16_t At)
{
    for (;;) {
        int32_t Got = ReadFromFile(TextFile->Fd, TextFile->Buf + At, static_cast<int32_t>(sizeof TextFile->Buf) - At);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0) {
            TextFile->Failed = true;
            TextFile->Error = errno;
        }
        if (Got == 0)
            TextFile->Ended = true;
        return static_cast<int16_t>(Got > 0 ? Got : 0);
    }
}

// The next byte of the file itself without taking it, or EOF at the end of
// the file or after an error.
int PeekRawByte(TextFileType *TextFile)
{
    while (TextFile->Pos == TextFile->Len && !TextFile->Failed && !TextFile->Ended) {
        int16_t Got = ReadMore(TextFile, 0);
        if (Got == 0)
            return EOF;
        TextFile->Pos = 0;
        TextFile->Len = Got;
    }
    if (TextFile->Pos == TextFile->Len)
        return EOF;
    return static_cast<unsigned char>(TextFile->Buf[TextFile->Pos]);
}

// Reads until the buffer holds Count bytes from Pos, or the file ends: a
// pipe may deliver the first byte of a byte-order mark alone.
void FillAtLeast(TextFileType *TextFile, int16_t Count)
{
    if (TextFile->Pos > 0 && TextFile->Len - TextFile->Pos < Count) {
        memmove(TextFile->Buf, TextFile->Buf + TextFile->Pos, static_cast<size_t>(TextFile->Len - TextFile->Pos));
        TextFile->Len = static_cast<int16_t>(TextFile->Len - TextFile->Pos);
        TextFile->Pos = 0;
    }
    while (TextFile->Len - TextFile->Pos < Count && !TextFile->Failed && !TextFile->Ended)
        TextFile->Len = static_cast<int16_t>(TextFile->Len + ReadMore(TextFile, TextFile->Len));
}

// The next UTF-16 unit, taken, or EOF (an odd byte at the end is dropped).
int32_t TakeUnit(TextFileType *TextFile)
{
    if (TextFile->Pending >= 0) {
        int32_t Unit = TextFile->Pending;
        TextFile->Pending = -1;
        return Unit;
    }
    int First = PeekRawByte(TextFile);
    if (First == EOF)
        return EOF;
    TextFile->Pos++;
    int Second = PeekRawByte(TextFile);
    if (Second == EOF)
        return EOF;
    TextFile->Pos++;
    return Utf16Unit(TextFile->Form, static_cast<unsigned char>(First), static_cast<unsigned char>(Second));
}

// Decodes the next character of a UTF-16 file into Decoded; false at its end.
// A surrogate without its partner is U+FFFD, and only it: the unit after a
// lone high surrogate is read again as the start of what follows.
bool DecodeUtf16(TextFileType *TextFile)
{
    int32_t Unit = TakeUnit(TextFile);
    if (Unit == EOF)
        return false;
    TextFile->DecodedPos = 0;
    TextFile->DecodedLen = 0;
    uint32_t Char = static_cast<uint32_t>(Unit);
    if (IsHighSurrogate(Char)) {
        int32_t Low = TakeUnit(TextFile);
        if (Low != EOF && IsLowSurrogate(static_cast<uint32_t>(Low))) {
            Char = JoinSurrogates(Char, static_cast<uint32_t>(Low));
        } else {
            TextFile->Pending = Low == EOF ? -1 : Low;
            Char = 0xFFFD;
        }
    }
    if (IsSurrogate(Char))
        Char = 0xFFFD;
    TextFile->DecodedLen =
        static_cast<int16_t>(TextFile->DecodedLen + EncodeUtf8(Char, TextFile->Decoded + TextFile->DecodedLen));
    return true;
}

// The next byte of the text without taking it, or EOF.
int PeekByte(TextFileType *TextFile)
{
    if (TextFile->Form == AsBytes)
        return PeekRawByte(TextFile);
    if (TextFile->DecodedPos == TextFile->DecodedLen && !DecodeUtf16(TextFile))
        return EOF;
    return static_cast<unsigned char>(TextFile->Decoded[TextFile->DecodedPos]);
}

void TakeByte(TextFileType *TextFile)
{
    if (TextFile->Form == AsBytes)
        TextFile->Pos++;
    else
        TextFile->DecodedPos++;
}

// Finds how the file is read from its first two bytes, and skips a mark.
void ReadByteOrderMark(TextFileType *TextFile)
{
    TextFile->Form = AsBytes;
    TextFile->DecodedPos = 0;
    TextFile->DecodedLen = 0;
    TextFile->Pending = -1;
    FillAtLeast(TextFile, 2);
    if (TextFile->Len - TextFile->Pos < 2)
        return;
    bool Marked;
    TextFile->Form = FormOfStart(static_cast<unsigned char>(TextFile->Buf[TextFile->Pos]),
                                 static_cast<unsigned char>(TextFile->Buf[TextFile->Pos + 1]), &Marked);
    if (Marked)
        TextFile->Pos = static_cast<int16_t>(TextFile->Pos + 2);
}

} // namespace

int OpenText(TextFileType *TextFile, const char *Name)
{
    // "-" is standard input, as for most tools; a file of that name is ./-.
    TextFile->Fd = strcmp(Name, "-") == 0 ? OpenStandardInput() : OpenFileForReading(Name);
    if (TextFile->Fd < 0)
        return -1;
    TextFile->Failed = false;
    TextFile->Error = 0;
    TextFile->Ended = false;
    TextFile->Pos = 0;
    TextFile->Len = 0;
    ReadByteOrderMark(TextFile);
    return 0;
}

bool ReadText(char *Buf, int16_t Size, TextFileType *TextFile)
{
    int16_t Stored = 0;
    while (Stored < Size - 1) {
        int Byte = PeekByte(TextFile);
        if (Byte == EOF) {
            if (TextFile->Failed)
                return false;
            break;
        }
        // Ctrl-Z is left unread, so the file ends there for every later read;
        // a character that does not fit starts the next piece.
        if (Byte == EndOfFile || Stored + PieceBytes(Byte) > Size - 1)
            break;
        TakeByte(TextFile);
        if (Byte == '\r')
            continue;
        Buf[Stored++] = static_cast<char>(Byte);
        if (Byte == '\n')
            break;
    }
    Buf[Stored] = 0;
    return Stored > 0;
}

bool TextFailed(const TextFileType *TextFile)
{
    return TextFile->Failed;
}

void SkipTypedRest(TextFileType *TextFile)
{
    if (!IsTypedInput(TextFile->Fd))
        return;
    while (!TextFile->Ended && !TextFile->Failed)
        (void)ReadMore(TextFile, 0);
    TextFile->Pos = TextFile->Len = 0;
}

void CloseText(TextFileType *TextFile)
{
    CloseFile(TextFile->Fd);
    TextFile->Fd = -1;
}
