// panelmsg: shows a message, from a text file or from the command line,
// centred in a double-line box on a cleared screen.
#include "paneldrw.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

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

// Bytes the UTF-8 sequence led by Byte takes, so that a piece of a long line
// never ends inside one.
int16_t SequenceBytes(int Byte)
{
    if (Byte >= 0xF0 && Byte <= 0xF4)
        return 4;
    if (Byte >= 0xE0 && Byte <= 0xEF)
        return 3;
    if (Byte >= 0xC2 && Byte <= 0xDF)
        return 2;
    return 1;
}

// Reads one line, newline included, into Buf as text: carriage returns are
// dropped and Ctrl-Z ends the file. FALSE at the end of the file or on a read
// error; a line cut off by an error is not taken.
boolean ReadLine(char *Buf, int16_t Size, FILE *TextFile)
{
    int16_t Stored = 0;
    while (Stored < Size - 1) {
        int Byte = getc_unlocked(TextFile);
        if (Byte == EOF) {
            if (ferror(TextFile))
                return FALSE;
            break;
        }
        if (Byte == '\r')
            continue;
        if (Byte == EndOfFile || Stored + SequenceBytes(Byte) > Size - 1) {
            // Left for the next read: Ctrl-Z then ends it at once, and a
            // character that does not fit starts the next piece.
            ungetc(Byte, TextFile);
            break;
        }
        Buf[Stored++] = static_cast<char>(Byte);
        if (Byte == '\n')
            break;
    }
    Buf[Stored] = 0;
    return Stored > 0 ? TRUE : FALSE;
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

    FILE *TextFile = fopen(argv[1], "r");
    if (TextFile == nullptr) {
        printf("Unable to open file %s\n", argv[1]);
        return rc;
    }

    char SBuf[MaxLines][LineBytes];
    int16_t Length;
    int16_t i = 0;
    while (i < MaxLines && ReadLine(SBuf[i], LineBytes, TextFile) == TRUE) {
        Length = static_cast<int16_t>(strlen(SBuf[i]));
        if (Length > 0 && SBuf[i][Length - 1] == '\n')
            SBuf[i][Length - 1] = 0;
        i++;
    }
    // A directory, or anything else that opens but cannot be read at all,
    // is a file that could not be opened, not an empty message.
    if (i == 0 && ferror(TextFile)) {
        printf("Unable to open file %s\n", argv[1]);
        return rc;
    }

    if (PromptBox(DublLn, i, SBuf[0], SBuf[1], SBuf[2], SBuf[3], SBuf[4], SBuf[5], SBuf[6],
                  SBuf[7], SBuf[8], SBuf[9], SBuf[10], SBuf[11], SBuf[12], SBuf[13], SBuf[14],
                  SBuf[15], SBuf[16], SBuf[17], SBuf[18]) == TRUE)
        rc = 0;
    return rc;
}
