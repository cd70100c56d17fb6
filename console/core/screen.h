// The picture of the screen: changed by the operations of conio.h
// (screen.cpp), sent whole by the platform's out.cpp when flush.cpp says.
//
// Only a picture that was cleared is drawn: every program here clears
// before it draws, so what the console showed before never needs reading
// back. Without a clear only the cursor (its place and its shape) and the
// bells are sent.
#ifndef CONSOLE_SCREEN_H
#define CONSOLE_SCREEN_H

#include "conio.h"
#include "place.h"

#include <cstdint>
#include <cstring>

enum : int16_t { MarksPerCell = 3 }; // combining marks kept on one character

// Four bytes a cell: a row is blanked whole when it is first drawn on.
struct CellType {
    uint32_t Char : 21; // 0 on the right half of a wide character
    int32_t Width : 3;  // 1; 2 and 0 for the halves of a wide character
    uint32_t Marks : 2; // how many of the cell's MarkChars are in use
    uint32_t Frame : 1; // part of a frame: may be drawn with the terminal's line-drawing set (never a blank)
    // Named so that a cell is stored whole: with bits left over, a store
    // keeps them and so reads the cell first (a fresh page mapped twice).
    uint32_t Unused : 5;
};
static_assert(sizeof(CellType) == 4, "a cell takes four bytes");
static_assert(MarksPerCell <= 3, "the Marks field counts up to MarksPerCell");

// The small fields, beside the program's other small variables: a picture
// drawn touches no page for them of its own.
struct ScreenType {
    int16_t CurX, CurY;   // cursor, from 1
    bool Cleared;         // cleared since last sent: the cells are to be drawn
    int16_t Bells;
    int16_t CursorType;
    bool CursorTypeSet;
    bool CursorMoved;
    bool Started;         // the exit hook is registered
    bool Changed;         // something to send since the screen was last sent
    bool LinesAlone;      // sent in the lines-alone form (conlinesalone)
    // The columns (from 1) each row has been drawn over since the clear:
    // what lies outside them is blank. First is 0 for a row not drawn on
    // since the clear, whatever its cells still hold: such a row is blank.
    int16_t First[ScreenRows], Last[ScreenRows];
};

extern ScreenType Screen;

// The most bytes one cell may be sent as, with what goes around it: the
// text that sends it checks that it needs no more (textout.h).
enum : size_t { SentPerCellMax = 100 };

// The picture's memory: its cells, each row blanked when first drawn on
// after a clear, so that a small picture touches few pages, and after them
// room for the bytes the picture is sent as. Those start straight after the
// last row in use (PictureBytes), over rows not drawn on since the clear,
// which hold nothing until they are: a small picture's bytes lie on the page
// its rows end on. The rows lie from the middle of the screen out
// (RowCells), as a box is centred: a small box's rows lie together. Cells
// are read directly only within a row's drawn columns (First to Last);
// anywhere else through CellOf. The marks lie apart, their pages mapped
// only when a line has any.
struct PictureMemoryType {
    CellType Cells[ScreenRows][ScreenCols];
    char Bytes[SentPerCellMax * ScreenRows * ScreenCols + 4096]; // and the sequences around them all
};
extern PictureMemoryType PictureMemory;
extern uint32_t ScreenMarks[ScreenRows][ScreenCols][MarksPerCell];

// Where each row (by index from 0) lies among the picture's rows of cells:
// from the middle out, 11, 12, 10, 13, ... 0, 23, 24 taking the places in
// turn, so that each row has one place of its own.
struct RowPlacesType {
    uint8_t Of[ScreenRows];
};

constexpr RowPlacesType RowPlacesOf(void)
{
    RowPlacesType Places = {};
    uint8_t Next = 0;
    for (int16_t Step = 0; Next < ScreenRows; Step++) {
        int16_t Up = static_cast<int16_t>(ScreenRows / 2 - 1 - Step), Down = static_cast<int16_t>(ScreenRows / 2 + Step);
        if (Up >= 0)
            Places.Of[Up] = Next++;
        if (Down < ScreenRows)
            Places.Of[Down] = Next++;
    }
    return Places;
}

// Looked up, not worked out: asked for every cell sent.
constexpr RowPlacesType RowPlaces = RowPlacesOf();

// The cells of row y, from 1.
inline CellType *RowCells(int16_t y)
{
    return PictureMemory.Cells[RowPlaces.Of[y - 1]];
}

// Where the bytes a picture is sent as may go, with the Room there: after
// the last row of cells in use.
char *PictureBytes(size_t *Room);

// A blank, as a cleared screen holds it. A frame's blanks are this too: a
// blank shows the same in every charset and either character set, so it
// never carries the frame's mark, and a frame drawn on a cleared row need
// not store its blanks.
inline constexpr CellType BlankGlyph = {' ', 1, 0, false, 0};
// The bits a cell is compared without: the frame's mark and the spare ones.
inline constexpr CellType NotCompared = {0, 0, 0, true, 0x1F};

// Cell (x, y), from 1: a blank for a row not drawn on since the clear.
inline const CellType *CellOf(int16_t x, int16_t y)
{
    return Screen.First[y - 1] != 0 ? &RowCells(y)[x - 1] : &BlankGlyph;
}

// A cell's four bytes as one number, for the fast paths to compare and
// mask whole (fastpaths.h).
inline uint32_t CellWord(const CellType &Cell)
{
    uint32_t Word;
    memcpy(&Word, &Cell, sizeof Word);
    return Word;
}

// TRUE when the compiler keeps a cell's character in the low bits of its
// word, so that a character can be or'ed in and compared as a number: so
// every compiler here does. Worked out while compiling.
inline bool CharInLowBits(void)
{
    CellType Probe = {0x1FFFFF, 0, 0, false, 0};
    return CellWord(Probe) == 0x1FFFFF;
}

// Asked of nearly every cell sent: one comparison of the word where the
// layout allows, the frame's mark and the spare bits masked out.
inline bool IsBlank(const CellType *Cell)
{
    if (CharInLowBits())
        return (CellWord(*Cell) & ~CellWord(NotCompared)) == CellWord(BlankGlyph);
    return Cell->Width == 1 && Cell->Char == ' ' && Cell->Marks == 0;
}

// The first column from x on (columns from 1), before Last, whose cell in
// Row is not blank; Last when none is. Four cells a step where the layout
// allows: a box is mostly blanks.
inline int16_t SkipBlanks(const CellType *Row, int16_t x, int16_t Last)
{
    const CellType *Cell = Row + x - 1, *End = Row + Last - 1;
    if (CharInLowBits()) {
        constexpr uint64_t Twice = 0x100000001u; // a word in both halves
        const uint64_t BlankPair = CellWord(BlankGlyph) * Twice, IgnoredPair = CellWord(NotCompared) * Twice;
        for (uint64_t Pairs[2]; End - Cell >= 4; Cell += 4) {
            memcpy(Pairs, Cell, sizeof Pairs);
            if (((Pairs[0] & ~IgnoredPair) ^ BlankPair) != 0 || ((Pairs[1] & ~IgnoredPair) ^ BlankPair) != 0)
                break;
        }
    }
    while (Cell < End && IsBlank(Cell))
        Cell++;
    return static_cast<int16_t>(x + (Cell - (Row + x - 1)));
}

// A cell of printable ASCII alone (no blank), which every encoding sends as
// its byte: one subtraction of the word where the layout allows (any field
// but the character and the frame's mark that differs puts it far out of
// range).
inline bool IsAsciiCell(const CellType *Cell)
{
    if (CharInLowBits()) {
        constexpr CellType First = {0x21, 1, 0, false, 0}, Frame = {0, 0, 0, true, 0};
        return (CellWord(*Cell) & ~CellWord(Frame)) - CellWord(First) < 0x7F - 0x21;
    }
    return Cell->Char > 0x20 && Cell->Char < 0x7F && Cell->Width == 1 && Cell->Marks == 0;
}

// A cell is sent when it holds something a cleared console does not show.
inline bool IsToSend(const CellType *Cell)
{
    return Screen.Cleared && Cell->Width > 0 && !IsBlank(Cell);
}

// The cells the picture has to send, as a rectangle.
ExtentType PictureExtent(void);

// TRUE when every cell the picture has to send lies inside Room (Left 0: an
// empty room). Reads only the cells outside it, which on a console as large
// as the screen is a row or two.
bool PictureWithin(const ExtentType *Room);

// Where cell (x, y) of the picture, from 1, lands on a console placed so:
// false when it has nothing to send or lies off the console, even in part.
// Such a cell is never sent: a move there would land on the console's edge,
// over what is drawn there.
// Inline: it is asked for every cell of every picture sent.
inline bool PlaceCell(const PlacementType *Place, int16_t x, int16_t y, int16_t *Col, int16_t *Row)
{
    const CellType *Cell = CellOf(x, y);
    if (!IsToSend(Cell))
        return false;
    *Col = static_cast<int16_t>(x + Place->ColOffset);
    *Row = static_cast<int16_t>(y + Place->RowOffset);
    return *Row >= 1 && *Row <= Place->Rows && *Col >= 1 && *Col + Cell->Width - 1 <= Place->Cols;
}

// TRUE when the picture, placed on a console of Cols by Rows (0: not
// known), shows there as drawn: the rule conpicturefits answers by.
bool PictureFits(int16_t Cols, int16_t Rows);

// The last row sent as a line in the lines-alone form (conlinesalone): the
// one above the cursor, or the last that holds anything if lower.
int16_t LinesAloneLastRow(void);

// TRUE when the lines of the lines-alone form are as many as the console's
// Rows (0: not known, 25), or more: then the end of the last line must not
// be sent, or it would scroll that line away. (Fewer lines that wrap to
// more rows lose only rows at the top to the last line end; how many rows a
// line wraps to is the terminal's to say, as terminals disagree on widths.)
bool LinesAloneFill(int16_t Rows);

// The last column of row y (from 1) that a line of text sends: a row is its
// cells up to there, with blanks between them, and none after. 0 for a row
// with nothing to send.
int16_t RowTextEnd(int16_t y);

// All of the picture is on the console now: nothing is left to send.
void MarkPictureSent(void);

#endif
