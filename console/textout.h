// The picture as text in bytes: the characters of its cells in the
// terminal's encoding, and its rows as plain lines. Shared by every backend
// that sends bytes; the escape sequences of a terminal are added by its own.
#ifndef CONSOLE_TEXTOUT_H
#define CONSOLE_TEXTOUT_H

#include "conio.h"
#include "encode.h"
#include "screen.h"
#include "vtmove.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

struct OutType {
    // Every cell full of marks, each sent as the longest multibyte form, with
    // a move before it and a switch of character set, plus the sequences
    // around them.
    char Bytes[ScreenRows * ScreenCols * ((1 + MarksPerCell) * EncodedMax + MoveMax + 3) + 4096];
    size_t Length;
    bool Overflow;
    bool Plain;           // no escape sequences
    bool LineDrawing;     // the terminal's line-drawing set is on
    EncodingType Encoding;
    mbstate_t State;
};


extern OutType Out;

// Empties Out for a picture sent in Encoding; Plain: no escape sequence.
void StartOut(EncodingType Encoding, bool Plain);
void PutBytes(const char *Bytes, size_t Length);
void PutString(const char *String);
// Switches the terminal's line-drawing set on or off, when it is not so.
void SetLineDrawing(bool On);
// The character of cell (x, y), from 1, and its marks.
void PutCell(int16_t x, int16_t y);
// Row y as text: blanks between what it holds, none after.
void PutRowText(int16_t y);
// The rows from the first to the last that hold anything, as plain lines
// each ended by LineEnd (the platform's: LF, or CR LF on Windows).
void DrawPlain(const char *LineEnd);

#endif
