/*
 * Centres the drawing screen on the real console: PlaceScreen works out the offsets, and the other
 * functions use its PlacementType to find the visible room and the cursor's cell.
 */
#include "place.h"

#include "conio.h"

namespace {

int16_t Clamp(int Value, int16_t Last)
{
    if (Value < 1)
        return 1;
    return static_cast<int16_t>(Value > Last ? Last : Value);
}

} // namespace

PlacementType PlaceScreen(int16_t Cols, int16_t Rows)
{
    PlacementType Place;
    Place.Cols = Cols > 0 ? Cols : static_cast<int16_t>(ScreenCols);
    Place.Rows = Rows > 0 ? Rows : static_cast<int16_t>(ScreenRows);
    // Negative on a smaller console: 20 rows give -5 / 2 = -2, so the top two rows of the drawing
    // are cut off.
    Place.ColOffset = static_cast<int16_t>((Place.Cols - ScreenCols) / 2);
    Place.RowOffset = static_cast<int16_t>((Place.Rows - ScreenRows) / 2);
    return Place;
}

ExtentType PlacedRoom(const PlacementType *Place)
{
    ExtentType Room;
    Room.Left = static_cast<int16_t>(1 - Place->ColOffset);
    Room.Top = static_cast<int16_t>(1 - Place->RowOffset);
    Room.Right = static_cast<int16_t>(Place->Cols - Place->ColOffset);
    // With 20 rows and offset -2 this is 21, which lands on console row 19 and leaves row 20 for
    // the cursor.
    Room.Bottom = static_cast<int16_t>(Place->Rows - 1 - Place->RowOffset);
    if (Room.Left < 1)
        Room.Left = 1;
    if (Room.Top < 1)
        Room.Top = 1;
    if (Room.Right > ScreenCols)
        Room.Right = ScreenCols;
    if (Room.Bottom > ScreenRows)
        Room.Bottom = ScreenRows;
    if (Room.Left > Room.Right || Room.Top > Room.Bottom)
        Room = {0, 0, 0, 0};
    return Room;
}

int16_t PlacedCursorRow(const PlacementType *Place, int16_t Row)
{
    return Clamp(Row + Place->RowOffset, Place->Rows);
}

int16_t PlacedCursorCol(const PlacementType *Place, int16_t Col)
{
    return Clamp(Col, Place->Cols);
}
