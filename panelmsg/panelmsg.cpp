// panelmsg: shows a message, from a text file or from the command line,
// centred in a double-line box on a cleared screen.
//
// main hands its arguments to ShowMessage, which the fuzz target calls too.
#include "paneldrw.h"

#include "chars.h"
#include "files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

enum : int16_t {
    MaxLines = 19,
    // Bytes held per line. A line that fits the box (74 cells) fits here
    // however many bytes its characters take, marks and all; a longer one
    // arrives in pieces, each read as a line of its own.
    LineBytes = 2048,
    EndOfFile = 26 // Ctrl-Z: the file ends here, whatever follows
};

// True when Arg is the keyword "CON" in any case of its ASCII letters.
bool IsKeyword(const char *Arg)
{
    static const char Keyword[] = "CON";
    for (int16_t i = 0; i < 4; i++) {
        char Letter = Arg[i];
        if (Letter >= 'a' && Letter <= 'z')
            Letter = static_cast<char>(Letter - 'a' + 'A');
        if (Letter != Keyword[i])
            return false;
    }
    return true;
}

// Bytes the character led by Byte takes, so that a piece of a long line
// never ends inside a UTF-8 sequence; any byte that leads none is one.
int16_t PieceBytes(int Byte)
{
    int16_t Length = Utf8SequenceLength(static_cast<unsigned char>(Byte));
    if (Length > 0)
        return Length;
    return 1;
}

enum UnicodeFormType : int16_t { AsBytes, Utf16Little, Utf16Big };

// The message file, read through a buffer of its own: the C library's
// streams would bring in far more code than reading lines needs. A file that
// starts with a UTF-16 byte-order mark (Notepad's "Unicode") is read as
// UTF-16 and handed on as UTF-8; any other as its bytes.
struct TextFileType {
    int Fd;
    bool Failed; // a read error: nothing after it is read
    bool Ended;  // read found the end: a terminal or a pipe is not asked again
    int16_t Pos;
    int16_t Len;
    char Buf[4096];
    UnicodeFormType Form;
    char Decoded[8];     // the UTF-8 of the last UTF-16 units read, not all taken yet
    int16_t DecodedPos;
    int16_t DecodedLen;
};

// The next byte of the file itself without taking it, or EOF at the end of
// the file or after an error.
int PeekRawByte(TextFileType *TextFile)
{
    while (TextFile->Pos == TextFile->Len && !TextFile->Failed && !TextFile->Ended) {
        ssize_t Got = read(TextFile->Fd, TextFile->Buf, sizeof TextFile->Buf);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            TextFile->Failed = true;
        if (Got == 0)
            TextFile->Ended = true;
        if (Got <= 0)
            return EOF;
        TextFile->Pos = 0;
        TextFile->Len = static_cast<int16_t>(Got);
    }
    if (TextFile->Pos == TextFile->Len)
        return EOF;
    return static_cast<unsigned char>(TextFile->Buf[TextFile->Pos]);
}

// The next UTF-16 unit, taken, or EOF (an odd byte at the end is dropped).
int32_t TakeUnit(TextFileType *TextFile)
{
    int First = PeekRawByte(TextFile);
    if (First == EOF)
        return EOF;
    TextFile->Pos++;
    int Second = PeekRawByte(TextFile);
    if (Second == EOF)
        return EOF;
    TextFile->Pos++;
    return TextFile->Form == Utf16Little ? First | Second << 8 : First << 8 | Second;
}

// Decodes the next character of a UTF-16 file into Decoded; false at its end.
// A surrogate without its partner is U+FFFD.
bool DecodeUtf16(TextFileType *TextFile)
{
    int32_t Unit = TakeUnit(TextFile);
    if (Unit == EOF)
        return false;
    TextFile->DecodedPos = 0;
    TextFile->DecodedLen = 0;
    uint32_t Char = static_cast<uint32_t>(Unit);
    if (Unit >= 0xD800 && Unit <= 0xDBFF) {
        int32_t Low = TakeUnit(TextFile);
        if (Low >= 0xDC00 && Low <= 0xDFFF) {
            Char = 0x10000 + ((static_cast<uint32_t>(Unit) - 0xD800) << 10) + (static_cast<uint32_t>(Low) - 0xDC00);
        } else {
            TextFile->DecodedLen = EncodeUtf8(0xFFFD, TextFile->Decoded);
            if (Low == EOF)
                return true;
            Char = static_cast<uint32_t>(Low);
        }
    }
    if (Char >= 0xD800 && Char <= 0xDFFF)
        Char = 0xFFFD;
    TextFile->DecodedLen = static_cast<int16_t>(TextFile->DecodedLen +
                                                EncodeUtf8(Char, TextFile->Decoded + TextFile->DecodedLen));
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

// Reads the byte-order mark, if the file starts with one of UTF-16's.
void ReadByteOrderMark(TextFileType *TextFile)
{
    TextFile->Form = AsBytes;
    TextFile->DecodedPos = 0;
    TextFile->DecodedLen = 0;
    if (PeekRawByte(TextFile) == EOF || TextFile->Len - TextFile->Pos < 2)
        return;
    unsigned char First = static_cast<unsigned char>(TextFile->Buf[TextFile->Pos]);
    unsigned char Second = static_cast<unsigned char>(TextFile->Buf[TextFile->Pos + 1]);
    if (First == 0xFF && Second == 0xFE)
        TextFile->Form = Utf16Little;
    else if (First == 0xFE && Second == 0xFF)
        TextFile->Form = Utf16Big;
    if (TextFile->Form != AsBytes)
        TextFile->Pos = static_cast<int16_t>(TextFile->Pos + 2);
}

// Reads one line, newline included, into Buf as text: carriage returns are
// dropped and Ctrl-Z ends the file. False at the end of the file or on a
// read error; a line cut off by an error is not taken.
bool ReadLine(char *Buf, int16_t Size, TextFileType *TextFile)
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

// Tells that the file Name cannot be shown; the only reason ever given.
int16_t ReportUnopened(const char *Name)
{
    printf("Unable to open file %s\n", Name);
    return 1;
}

// Shows Count lines, at most MaxLines, in the double-line box: 0 when it
// was drawn, 1 otherwise.
int16_t ShowLines(int16_t Count, const char *const *Lines)
{
    const char *Slot[MaxLines] = {};
    for (int16_t i = 0; i < Count && i < MaxLines; i++)
        Slot[i] = Lines[i];
    // The box routine takes its lines as a variable list, and C++ cannot
    // pass one of a length known only at run time: every slot goes, the
    // unused ones null and never read.
    boolean Shown = PromptBox(DublLn, Count, Slot[0], Slot[1], Slot[2], Slot[3], Slot[4], Slot[5], Slot[6], Slot[7],
                              Slot[8], Slot[9], Slot[10], Slot[11], Slot[12], Slot[13], Slot[14], Slot[15], Slot[16],
                              Slot[17], Slot[18]);
    return Shown == TRUE ? 0 : 1;
}

// Shows the first lines of the file Name. Apart from main so that its line
// buffers take stack only when a file is shown.
int16_t ShowFile(const char *Name)
{
    TextFileType TextFile;
    TextFile.Fd = fileopen(Name);
    if (TextFile.Fd < 0)
        return ReportUnopened(Name);
    TextFile.Failed = false;
    TextFile.Ended = false;
    TextFile.Pos = 0;
    TextFile.Len = 0;
    ReadByteOrderMark(&TextFile);

    // The lines lie end to end, each with room for the longest a read takes,
    // so that a short message touches little memory.
    static char Text[MaxLines * LineBytes];
    const char *SBuf[MaxLines] = {};
    int32_t Used = 0;
    int16_t i = 0;
    while (i < MaxLines && ReadLine(Text + Used, LineBytes, &TextFile)) {
        char *Stored = Text + Used;
        int16_t Length = static_cast<int16_t>(strlen(Stored));
        if (Length > 0 && Stored[Length - 1] == '\n')
            Stored[Length - 1] = 0;
        SBuf[i] = Stored;
        Used += Length + 1;
        i++;
    }
    // Nothing more is read from it; closed here so that a caller running
    // this many times in one process does not run out of descriptors.
    close(TextFile.Fd);
    // A directory, or anything else that opens but cannot be read at all,
    // is a file that could not be opened, not an empty message.
    if (i == 0 && TextFile.Failed)
        return ReportUnopened(Name);
    return ShowLines(i, SBuf);
}

int16_t ShowMessage(int argc, char *argv[])
{
    int16_t rc = 1;

    if (argc < 2) {
        printf("%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n",
               "USAGE panelmsg (filename | \"con\") String [...]",
               "",
               "If the first argument is not \"con\" the argument is assumed to",
               "be a filename.  Up to 19 lines of text will be read from the",
               "file and centered in a dynamically sized double line box on",
               "the screen.  If any line in the file is too long to fit within",
               "the box on the screen the routine will not print.  ",
               "",
               "If the first argument is \"con\" then the subsequent arguments",
               "are printed in the box with the same constraints as before ",
               "except that you are restricted to what you can put on the ",
               "command line (128 characters total).");
        return rc;
    }

    if (IsKeyword(argv[1])) {
        if (argc > MaxLines + 2)
            return rc;
        return ShowLines(static_cast<int16_t>(argc - 2), argv + 2);
    }

    return ShowFile(argv[1]);
}

// The fuzz target builds this file without main and calls ShowMessage once
// per input.
#ifndef PANELMSG_NO_MAIN
int main(int argc, char *argv[])
{
    return ShowMessage(argc, argv);
}
#endif
