// The picture as text in bytes: the characters of its cells in the
// terminal's encoding, and its rows as plain lines. Shared by every backend
// that sends bytes; the escape sequences of a terminal are added by its own
// (posix/out.cpp), the switch into its line-drawing set among them.
#ifndef CONSOLE_TEXTOUT_H
#define CONSOLE_TEXTOUT_H

#include "conio.h"
#include "encode.h"
#include "screen.h"

#include <cstddef>
#include <cstdint>

enum : int16_t {
    CellExtraMax = 35 // bytes a terminal may send around one cell: a move and a switch of character set
};

// Switches a terminal's line-drawing set on or off, when it is not so.
typedef void LineDrawingSwitchType(bool On);

// The small fields, beside the program's other small variables; the bytes
// in the picture's memory, after its rows in use (PictureBytes), so that a
// picture sent touches no page but those its rows and bytes fill.
struct OutType {
    char *Bytes;
    size_t Room;
    size_t Length;
    bool Overflow;
    LineDrawingSwitchType *SetLineDrawing; // nullptr: plain text, no escape sequence
    bool LineDrawing;     // the terminal's line-drawing set is on
    EncodingType Encoding;
};

extern OutType Out;
// Every cell full of marks, each sent as the longest multibyte form, with
// what goes around it, fits in the picture's memory.
static_assert((1 + MarksPerCell) * EncodedMax + CellExtraMax <= SentPerCellMax, "a picture's bytes fit in its memory");

// Empties Out for a picture sent in Encoding, with the terminal's switch of
// its line-drawing set, or nullptr for plain text.
void StartOut(EncodingType Encoding, LineDrawingSwitchType *SetLineDrawing);
void PutBytes(const char *Bytes, size_t Length);
// One byte: most of what is sent, so it takes no call.
inline void PutByte(char Byte)
{
    if (Out.Length < Out.Room)
        Out.Bytes[Out.Length++] = Byte;
    else
        Out.Overflow = true;
}
void PutString(const char *String);
// Room for Max bytes at the end of Out, to be written in place and kept
// with KeepOut: nullptr, and the overflow noted, when there is none.
inline char *OutRoom(size_t Max)
{
    if (Out.Length + Max > Out.Room) {
        Out.Overflow = true;
        return nullptr;
    }
    return Out.Bytes + Out.Length;
}
inline void KeepOut(size_t Length)
{
    Out.Length += Length;
}
// The character of cell (x, y), from 1, and its marks.
void PutCell(int16_t x, int16_t y);
// The character last sent by PutCell, Count times more, with nothing
// around it: for cells that hold the same and follow it.
void PutLastCharAgain(int16_t Count);
// Row y as text: blanks between what it holds, none after.
void PutRowText(int16_t y);
// The rows from the first to the last that hold anything, as plain lines
// each ended by LineEnd (the platform's: LF, or CR LF on Windows).
void DrawPlain(const char *LineEnd);

// Sends what Out holds with Write, unless it is empty. Returns 0, or -1 with
// errno set: EOVERFLOW when the picture did not fit in Out, else Write's.
int SendOut(int (*Write)(const char *Bytes, size_t Length));

#endif
