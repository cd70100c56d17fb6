// The picture of the screen: changed by the operations of conio.h
// (screen.cpp), sent whole by the platform's out.cpp when flush.cpp says.
//
// Only a picture that was cleared is drawn: every program here clears
// before it draws, so what the console showed before never needs reading
// back. Without a clear only the cursor (its place and its shape) and the
// bells are sent.
#ifndef CONSOLE_SCREEN_H
#define CONSOLE_SCREEN_H

#include "chars.h"
#include "conio.h"
#include "place.h"

#include <stdint.h>
#include <string.h>

enum : int16_t { MarksPerCell = 3 }; // combining marks kept on one character

// Four bytes a cell, every bit of them named: with bits left over, each
// store of a cell would read it first to keep them, and the clear would
// fault every page of the cells in twice.
struct CellType {
    uint32_t Char : 21; // 0 on the right half of a wide character
    int32_t Width : 3;  // 1; 2 and 0 for the halves of a wide character
    uint32_t Marks : 2; // how many of the cell's marks (ScreenMarks) are in use
    uint32_t Frame : 1; // part of a frame: may be drawn with the terminal's line-drawing set
    uint32_t Unused : 5;
};
static_assert(MarksPerCell <= 3, "the Marks field counts up to MarksPerCell");

struct ScreenType {
    int16_t CurX, CurY; // cursor, from 1
    bool Cleared;       // cleared since last sent: the cells are to be drawn
    int16_t Bells;
    int16_t CursorType;
    bool CursorTypeSet;
    bool CursorMoved;
    bool Changed;      // something to send since the screen was last sent
    bool LinesAlone;   // sent in the lines-alone form (ShowLinesAlone)
    TextFormType Form; // how the message's lines are read (ChooseTextForm), or FormToFind
    // Every cell written since the clear lies in it (Left 0: none); every
    // cell outside it is blank, so nothing outside is cleared or looked at
    // again.
    ExtentType Written;
    // The rows whose cells are kept, one run of them (KeptTop 0: none). A
    // row is blanked the first time text reaches it, never read before:
    // the rows no picture reaches are blank without a store, and their
    // pages are never touched. Written lies within them.
    int16_t KeptTop, KeptBottom;
};

extern ScreenType Screen;
extern CellType ScreenCells[ScreenRows][ScreenCols];
extern uint32_t ScreenMarks[ScreenRows][ScreenCols][MarksPerCell];

// Cell (x, y), from 1.
inline const CellType *CellOf(int16_t x, int16_t y)
{
    return &ScreenCells[y - 1][x - 1];
}

// A blank, as a cleared screen holds it: the same in every charset and
// either character set, so never part of a frame. Every blank is stored as
// this one value, so that a cell is told blank by one comparison: most of
// the cells of any picture are.
inline constexpr CellType BlankCell = {' ', 1, 0, false, 0};

inline bool IsBlank(const CellType *Cell)
{
    return memcmp(Cell, &BlankCell, sizeof *Cell) == 0;
}

// A cell of printable ASCII alone (no blank), which every encoding sends as
// its byte.
inline bool IsAsciiCell(const CellType *Cell)
{
    return Cell->Char != ' ' && IsPrintableAscii(Cell->Char) && Cell->Width == 1 && Cell->Marks == 0;
}

// A cell holds something a cleared console does not show: a character, or
// the left half of a wide one.
inline bool HoldsGlyph(const CellType *Cell)
{
    return !IsBlank(Cell) && Cell->Width > 0;
}

// A cell is sent when it holds a glyph of a picture that was cleared.
inline bool IsToSend(const CellType *Cell)
{
    return HoldsGlyph(Cell) && Screen.Cleared;
}

// The cells the picture has to send, as a rectangle.
ExtentType PictureExtent(void);

// TRUE when every cell the picture has to send lies inside Room (Left 0: an
// empty room).
bool PictureWithin(const ExtentType *Room);

// Where row y and, in it, a cell at column x of Width cells of the picture
// (from 1) land on a console placed so: 0 when off the console, even in
// part. Such a cell is never sent: a move there would land on the console's
// edge, over what is drawn there. Inline: asked for every cell of every
// picture sent.
inline int16_t PlaceRow(const PlacementType *Place, int y)
{
    int Row = y + Place->RowOffset;
    return static_cast<int16_t>(Row >= 1 && Row <= Place->Rows ? Row : 0);
}
inline int16_t PlaceCol(const PlacementType *Place, int x, int Width)
{
    int Col = x + Place->ColOffset;
    return static_cast<int16_t>(Col >= 1 && Col + Width - 1 <= Place->Cols ? Col : 0);
}

// Where cell (x, y) of the picture, which holds Cell, lands on a console
// placed so, by the rule above: false when it has nothing to send or lies
// off the console.
inline bool PlaceCell(const PlacementType *Place, const CellType *Cell, int16_t x, int16_t y, int16_t *Col,
                      int16_t *Row)
{
    if (!IsToSend(Cell))
        return false;
    *Col = PlaceCol(Place, x, Cell->Width);
    *Row = PlaceRow(Place, y);
    return *Col != 0 && *Row != 0;
}

// TRUE when the picture, placed on a console of Cols by Rows (0: not
// known), shows there as drawn: the rule FitsConsole answers by.
bool PictureFits(int16_t Cols, int16_t Rows);

// The last row sent as a line in the lines-alone form (ShowLinesAlone): the
// one above the cursor, or the last that holds anything if lower.
int16_t LinesAloneLastRow(void);

// The last column of row y (from 1) that a line of text sends: a row is its
// cells up to there, with blanks between them, and none after. 0 for a row
// with nothing to send.
int16_t RowTextEnd(int16_t y);

// All of the picture is on the console now: nothing is left to send.
void MarkPictureSent(void);

#endif
