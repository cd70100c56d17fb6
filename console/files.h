// The message file, read as text, line by line, as the run-time library's
// text mode reads it (core/textfile.cpp; the file is opened by the
// platform's file.cpp):
//   - carriage returns are dropped wherever they stand;
//   - a Ctrl-Z byte ends the file, whatever follows;
//   - a file that starts as UTF-16 (by FormOfStart's rule, core/chars.h) is
//     read as UTF-16 and handed on as UTF-8; any other as its bytes.
// Read through a buffer of its own: the C library's streams would bring in
// far more code than reading lines needs.
#ifndef CONSOLE_FILES_H
#define CONSOLE_FILES_H

#include <stdint.h>

// How a file's bytes are read: as they are, or as UTF-16 of either order.
enum UnicodeFormType : int16_t { AsBytes, Utf16Little, Utf16Big };

struct TextFileType {
    int Fd;
    bool Failed; // a read error: nothing after it is read
    int Error;   // its errno
    bool Ended;  // read found the end: a terminal or a pipe is not asked again
    int16_t Pos;
    int16_t Len;
    char Buf[4096];
    UnicodeFormType Form;
    int32_t Pending; // a UTF-16 unit read ahead and not yet decoded, or -1
    char Decoded[8]; // the UTF-8 of the last UTF-16 units read, not all taken yet
    int16_t DecodedPos;
    int16_t DecodedLen;
};

// Opens the file Name (UTF-8) for reading as text; "-" is standard input.
// Returns 0, or -1 with errno set.
int OpenText(TextFileType *TextFile, const char *Name);

// Reads one line, newline included, into Buf (Size bytes, at least 5): a
// line longer than Buf comes in pieces, each ending on a whole UTF-8
// character. False at the end of the file or on a read error; a line cut
// off by an error is not taken.
bool ReadText(char *Buf, int16_t Size, TextFileType *TextFile);

// TRUE when a read failed: a directory, or anything else that opens but
// cannot be read.
bool TextFailed(const TextFileType *TextFile);

// At a terminal (the console), reads what is typed up to the end of input
// (Ctrl-D; on Windows Ctrl-Z and Enter) and drops it, so that nothing
// typed or pasted after the lines taken is left for the shell; a file or a
// pipe is read no further.
void SkipTypedRest(TextFileType *TextFile);

void CloseText(TextFileType *TextFile);

#endif
