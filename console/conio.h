// The text console screen: 80 columns by 25 rows, addressed from 1.
//
// The operations act on a picture of the screen (core/screen.cpp);
// FlushConsole() sends that picture to the console in one write
// (core/flush.cpp over the platform's out.cpp), so the screen never shows
// half a drawing. A console of another size shows the picture moved to its
// middle (core/place.cpp).
//
// clrscr, gotoxy, cprintf and _setcursortype are the console operations
// the programs were written against, under their own names; the rest are
// this console's own.
#ifndef CONSOLE_CONIO_H
#define CONSOLE_CONIO_H

#include <stdint.h>

enum : int16_t { ScreenCols = 80, ScreenRows = 25 };
// The cursor shapes and _setcursortype keep the names the console's callers
// know them by, reserved as such names are.
enum : int16_t { _NOCURSOR = 0, _NORMALCURSOR = 2 }; // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

// Blanks every cell and puts the cursor at column 1, row 1.
void clrscr(void);
// Moves the cursor; a position off the screen is ignored.
void gotoxy(int16_t x, int16_t y);
// cprintf("%s", String) writes String at the cursor, one character per
// cell; no other format is understood (-1, nothing written). Byte 7 rings
// and byte 10 goes down a row; every other control shows as its code page
// 437 glyph (a backspace or a carriage return would move text out of its
// place). Past column 80 the text goes on at the next row, and below row 25
// the screen scrolls.
// Returns the number of bytes written.
int cprintf(const char *Format, ...) __attribute__((format(printf, 1, 2)));
// As cprintf("%s", String), for a row of a frame: code page 437 bytes that
// must never be read as UTF-8 (two frame bytes side by side happen to form
// it), drawn with the terminal's line-drawing set where its charset has no
// box-drawing glyphs.
int PutFrameText(const char *String);
// _NOCURSOR hides the cursor, which stays hidden after the program ends.
void _setcursortype(int16_t CurType); // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

// The Count lines of the message that cprintf and CountCells are given
// from now on: all are read in one encoding (UTF-8 when every one is valid
// UTF-8, else the console's own code page, or 437), chosen here. Without
// it each string is read on its own by the same rule.
void ChooseTextForm(const char *const *Lines, int16_t Count);

// The cells String takes when written with cprintf("%s").
int16_t CountCells(const char *String);

// TRUE when what the picture holds, moved to the middle of the console as it
// is now, lies whole inside it and leaves a row free below it for the cursor:
// a drawing made for 80 by 25 shows there as drawn.
bool FitsConsole(void);
// The lines-alone form, for a console too small for a drawing: clears the
// screen, as clrscr, and has what is drawn next sent as lines of text from
// the top left of the console, each as wide as the console lets it be (a
// terminal wraps a longer one). The cursor ends below the last line. Holds
// until FlushConsole.
void ShowLinesAlone(void);

// Sends what changed since the last call in one write. Returns 0, or -1 with
// errno set when the console could not take it all.
int FlushConsole(void);

#endif
