// Lays a list of strings out in a framed box centred on the 80 by 25 screen.
#ifndef PANELMSG_PANELDRW_H
#define PANELMSG_PANELDRW_H

#include <stdarg.h>
#include <stdint.h>

enum boolean : int16_t { FALSE = 0, TRUE = 1 };

enum LineStyleType : int16_t { SnglLn = 0, DublLn = 1 };

// Frame characters, as code page 437 bytes.
struct LineChars {
    char UprLft;
    char UprRgt;
    char LwrLft;
    char LwrRgt;
    char Horizl;
    char Vertcl;
    char FilChr;
};

extern const LineChars Line[2];

enum : int16_t {
    WidestLine = 74 // cells of the longest line a box holds on the 80-column screen
};

// Where a run of Length cells (or rows) starts when centred on Centre: on it
// when odd, with the two middle ones on Centre and Centre + 1 when even.
int16_t CentredStart(int16_t Centre, int Length);

// The lines alone, one per row from the top left, and the cursor below the
// last: the message on a console too small for its box.
void PrintLines(int NumLines, va_list ArgPt);

// Writes String centred on column 40 of row Row; FALSE, writing nothing, when
// it is wider than the screen.
boolean PrintCentered(int16_t Row, const char *String);

// Clears the screen and draws a frame of Width columns and Height rows
// centred on it; FALSE, touching nothing, when it does not fit.
boolean DrawBox(int16_t Width, int16_t Height, LineStyleType Style);

// Draws a box sized to the first NumLines strings that follow and writes them
// centred in it, then parks the cursor, hidden, at column 1 of row 24. On a
// console too small for the box the lines are shown without it. FALSE when
// the box does not fit the 80 by 25 screen (a line wider than WidestLine) or
// the console could not take it.
//
// NumLines is an int because the parameter before "..." must keep its type
// when passed; a 16-bit one would leave va_start undefined.
boolean PromptBox(LineStyleType Style, int NumLines, ...);

#endif
