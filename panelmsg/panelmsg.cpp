// panelmsg: shows a message, from a text file or from the command line,
// centred in a double-line box on a cleared screen.
#include "paneldrw.h"

#include "chars.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

enum : int16_t {
    MaxLines = 19,
    // Bytes held per line. A line that fits the box (74 cells) fits here
    // however many bytes its characters take, marks and all; a longer one
    // arrives in pieces, each read as a line of its own.
    LineBytes = 2048,
    EndOfFile = 26 // Ctrl-Z: the file ends here, whatever follows
};

// TRUE when Arg is the keyword "CON" in any case of its ASCII letters.
boolean IsKeyword(const char *Arg)
{
    static const char Keyword[] = "CON";
    for (int16_t i = 0; i < 4; i++) {
        char Letter = Arg[i];
        if (Letter >= 'a' && Letter <= 'z')
            Letter = static_cast<char>(Letter - 'a' + 'A');
        if (Letter != Keyword[i])
            return FALSE;
    }
    return TRUE;
}

// Bytes the character led by Byte takes, so that a piece of a long line
// never ends inside a UTF-8 sequence; any byte that leads none is one.
int16_t PieceBytes(int Byte)
{
    int16_t Length = Utf8SequenceLength(static_cast<unsigned char>(Byte));
    return Length > 0 ? Length : 1;
}

// The message file, read through a buffer of its own: the C library's
// streams would bring in far more code than reading lines needs.
struct TextFileType {
    int Fd;
    boolean Failed; // a read error: nothing after it is read
    boolean Ended;  // read found the end: a terminal or a pipe is not asked again
    int16_t Pos;
    int16_t Len;
    char Buf[4096];
};

// The next byte without taking it, or EOF at the end of the file or after
// an error.
int PeekByte(TextFileType *TextFile)
{
    while (TextFile->Pos == TextFile->Len && TextFile->Failed == FALSE && TextFile->Ended == FALSE) {
        ssize_t Got = read(TextFile->Fd, TextFile->Buf, sizeof TextFile->Buf);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            TextFile->Failed = TRUE;
        if (Got == 0)
            TextFile->Ended = TRUE;
        if (Got <= 0)
            return EOF;
        TextFile->Pos = 0;
        TextFile->Len = static_cast<int16_t>(Got);
    }
    if (TextFile->Pos == TextFile->Len)
        return EOF;
    return static_cast<unsigned char>(TextFile->Buf[TextFile->Pos]);
}

// Reads one line, newline included, into Buf as text: carriage returns are
// dropped and Ctrl-Z ends the file. FALSE at the end of the file or on a read
// error; a line cut off by an error is not taken.
boolean ReadLine(char *Buf, int16_t Size, TextFileType *TextFile)
{
    int16_t Stored = 0;
    while (Stored < Size - 1) {
        int Byte = PeekByte(TextFile);
        if (Byte == EOF) {
            if (TextFile->Failed == TRUE)
                return FALSE;
            break;
        }
        // Ctrl-Z is left unread, so the file ends there for every later read;
        // a character that does not fit starts the next piece.
        if (Byte == EndOfFile || Stored + PieceBytes(Byte) > Size - 1)
            break;
        TextFile->Pos++;
        if (Byte == '\r')
            continue;
        Buf[Stored++] = static_cast<char>(Byte);
        if (Byte == '\n')
            break;
    }
    Buf[Stored] = 0;
    return Stored > 0 ? TRUE : FALSE;
}

// Shows the first lines of the file Name. Apart from main so that its line
// buffers take stack only when a file is shown.
int16_t ShowFile(const char *Name)
{
    int16_t rc = 1;
    TextFileType TextFile;
    TextFile.Fd = open(Name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (TextFile.Fd < 0) {
        printf("Unable to open file %s\n", Name);
        return rc;
    }
    TextFile.Failed = FALSE;
    TextFile.Ended = FALSE;
    TextFile.Pos = 0;
    TextFile.Len = 0;

    // The lines lie end to end, each with room for the longest a read takes,
    // so that a short message touches little memory.
    static char Text[MaxLines * LineBytes];
    char *SBuf[MaxLines] = {};
    int32_t Used = 0;
    int16_t Length;
    int16_t i = 0;
    while (i < MaxLines && ReadLine(Text + Used, LineBytes, &TextFile) == TRUE) {
        SBuf[i] = Text + Used;
        Length = static_cast<int16_t>(strlen(SBuf[i]));
        if (Length > 0 && SBuf[i][Length - 1] == '\n')
            SBuf[i][Length - 1] = 0;
        Used += Length + 1;
        i++;
    }
    // A directory, or anything else that opens but cannot be read at all,
    // is a file that could not be opened, not an empty message.
    if (i == 0 && TextFile.Failed == TRUE) {
        printf("Unable to open file %s\n", Name);
        return rc;
    }

    if (PromptBox(DublLn, i, SBuf[0], SBuf[1], SBuf[2], SBuf[3], SBuf[4], SBuf[5], SBuf[6],
                  SBuf[7], SBuf[8], SBuf[9], SBuf[10], SBuf[11], SBuf[12], SBuf[13], SBuf[14],
                  SBuf[15], SBuf[16], SBuf[17], SBuf[18]) == TRUE)
        rc = 0;
    return rc;
}

int main(int argc, char *argv[])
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

    if (IsKeyword(argv[1]) == TRUE) {
        if (argc > MaxLines + 2)
            return rc;
        const char *Lines[MaxLines] = {};
        for (int16_t i = 0; i < argc - 2; i++)
            Lines[i] = argv[i + 2];
        if (PromptBox(DublLn, argc - 2, Lines[0], Lines[1], Lines[2], Lines[3], Lines[4], Lines[5],
                      Lines[6], Lines[7], Lines[8], Lines[9], Lines[10], Lines[11], Lines[12],
                      Lines[13], Lines[14], Lines[15], Lines[16], Lines[17], Lines[18]) == TRUE)
            rc = 0;
        return rc;
    }

    return ShowFile(argv[1]);
}
