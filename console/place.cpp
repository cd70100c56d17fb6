/*
 * Centres the fixed-size screen on the terminal, tests whether an extent fits there, and holds
 * cursor positions within its edges.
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
    // Negative when the terminal is narrower than the screen; an odd spare column falls on the
    // right: 5 spare give 2.
    Place.ColOffset = static_cast<int16_t>((Place.Cols - ScreenCols) / 2);
    Place.RowOffset = static_cast<int16_t>((Place.Rows - ScreenRows) / 2);
    return Place;
}

bool FitsPlaced(const PlacementType *Place, const ExtentType *Extent)
{
    if (Extent->Left == 0)
        return true;
    // Strictly less for Bottom: the terminal's last row must stay free.
    return Extent->Left + Place->ColOffset >= 1 && Extent->Right + Place->ColOffset <= Place->Cols &&
           Extent->Top + Place->RowOffset >= 1 && Extent->Bottom + Place->RowOffset < Place->Rows;
}

int16_t PlacedCursorRow(const PlacementType *Place, int16_t Row)
{
    return Clamp(Row + Place->RowOffset, Place->Rows);
}

int16_t PlacedCursorCol(const PlacementType *Place, int16_t Col)
{
    // Unlike the row, Col gets no offset.
    return Clamp(Col, Place->Cols);
}
