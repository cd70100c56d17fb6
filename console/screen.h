// The picture of the screen shared by the operations that change it
// (conio.cpp) and the backend that sends it to the console (vtout.cpp on a
// terminal).
#ifndef CONSOLE_SCREEN_H
#define CONSOLE_SCREEN_H

#include "conio.h"
#include "place.h"

#include <cstdint>

enum : int16_t { MarksPerCell = 3 }; // combining marks kept on one character

// Four bytes a cell: the picture is touched whole at every clear.
struct CellType {
    uint32_t Char : 21; // 0 on the right half of a wide character
    int32_t Width : 3;  // 1; 2 and 0 for the halves of a wide character; -1 not known (never drawn)
    uint32_t Dirty : 1; // changed since the screen was last sent
    uint32_t Marks : 2; // how many of the cell's MarkChars are in use
    uint32_t Frame : 1; // part of a frame: may be drawn with the terminal's line-drawing set
};
static_assert(sizeof(CellType) == 4, "a cell takes four bytes");

// Left zero until first used, so that the pages it takes are only mapped
// when a program draws; the marks sit apart from the cells so that their
// pages are mapped only when a line has any.
struct ScreenType {
    CellType Cells[ScreenRows][ScreenCols];
    uint32_t MarkChars[ScreenRows][ScreenCols][MarksPerCell];
    int16_t CurX, CurY;   // cursor, from 1
    bool Cleared;         // cleared since last sent: every cell is known
    int16_t Scrolls;      // scrolls since last sent, on a screen not cleared
    int16_t Bells;
    int16_t CursorType;
    bool CursorTypeSet;
    bool CursorMoved;
    bool Started;         // the exit hook is registered
    bool Changed;         // something to send since the screen was last sent
    bool Flow;            // sent as lines from the top left (conflow)
};

extern ScreenType Screen;

inline bool IsBlank(const CellType *Cell)
{
    return Cell->Width == 1 && Cell->Char == ' ' && Cell->Marks == 0;
}

// A cell is sent when it holds something the console does not show yet.
inline bool IsToSend(const CellType *Cell)
{
    if (Cell->Width <= 0)
        return false;
    return Screen.Cleared ? !IsBlank(Cell) : Cell->Dirty;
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
    const CellType *Cell = &Screen.Cells[y - 1][x - 1];
    if (!IsToSend(Cell))
        return false;
    *Col = static_cast<int16_t>(x + Place->ColOffset);
    *Row = static_cast<int16_t>(y + Place->RowOffset);
    return *Row >= 1 && *Row <= Place->Rows && *Col >= 1 && *Col + Cell->Width - 1 <= Place->Cols;
}

// TRUE when the picture, placed on a console of Cols by Rows (0: not
// known), shows there as drawn: the rule both backends answer confits by.
bool PictureFits(int16_t Cols, int16_t Rows);

// The last row sent as a line in the lines-alone form (conflow): the one
// above the cursor, or the last that holds anything if lower.
int16_t FlowLastRow(void);

// All of the picture is on the console now: nothing is left to send.
void MarkPictureSent(void);

#endif
