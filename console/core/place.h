// Where the 80 by 25 screen goes on a console of another size.
//
// Drawings are made for 80 by 25 and moved, whole, to the middle of the
// console the program really has: by (Cols - 80) / 2 columns and (Rows - 25)
// / 2 rows, divided as C divides, so that 80 by 24 and 80 by 25 move by
// nothing. Only the row of the cursor moves with them: it marks where the
// next line of output starts, at the left margin. Shared by every kind of
// console, so each reports its size and nothing else.
#ifndef CONSOLE_PLACE_H
#define CONSOLE_PLACE_H

#include <stdint.h>

struct PlacementType {
    int16_t Cols, Rows;           // the console's size
    int16_t ColOffset, RowOffset; // added to a column and a row of 80 by 25
};

struct ExtentType {
    int16_t Left, Top, Right, Bottom; // cells of 80 by 25, from 1; Left 0 when empty
};

// The placement on a console of Cols by Rows; a size of 0 (not known) is 80
// by 25.
PlacementType PlaceScreen(int16_t Cols, int16_t Rows);

// The cells of 80 by 25 that, moved, land inside the console and leave at
// least one row below them free for the cursor (Left 0 when there are none):
// a drawing fits when all it holds lies in this room.
ExtentType PlacedRoom(const PlacementType *Place);

// The console row for row Row of 80 by 25, never above the first nor below
// the last; the same for a column, without the offset (see above).
int16_t PlacedCursorRow(const PlacementType *Place, int16_t Row);
int16_t PlacedCursorCol(const PlacementType *Place, int16_t Col);

#endif
