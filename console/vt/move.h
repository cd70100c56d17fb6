// The cheapest robust cursor move on a VT terminal, chosen in one place.
//
// Sequences it may use:
//   ESC [ row ; col H   ESC [ row H   ESC [ H     to a cell (CUP)
//   ESC [ col G                                  to a column of this row (CHA)
//   ESC [ n C   ESC [ C                          n columns right (CUF)
//   CR   CR LF                                   to column 1 of this or the next row
//   blanks                                       across cells known to be blank
// A move from a column that is not trusted (after a character whose width
// terminals disagree on, or after the last column, where the wrap is
// pending) sets the column absolutely before any relative step.
#ifndef CONSOLE_MOVE_H
#define CONSOLE_MOVE_H

#include <stdint.h>

enum : int16_t {
    PlaceUnknown = 0, // a row or column of the terminal's cursor not known
    MoveMax = 32      // room any move needs
};

struct MoveType {
    int16_t FromCol, FromRow; // where the terminal's cursor is known to be, or PlaceUnknown
    int16_t ToCol, ToRow;     // inside the terminal, so a line feed to it never scrolls
    bool AheadBlank;          // every cell after the cursor's, in reading order, is blank
                              // (a cleared screen drawn row by row), so blanks may cross them
};

// Writes the shortest sequence for Move into Out (room for MoveMax bytes) and
// returns its length; 0 when the cursor is there already.
int16_t CursorMove(const MoveType *Move, char *Out);

#endif
