// The Windows console the programs draw and ask on: CONOUT$, the console
// the program runs in, whatever standard output is.
#ifndef CONSOLE_CONOUT_H
#define CONSOLE_CONOUT_H

#include <windows.h>

// CONOUT$ opened for reading and writing, or INVALID_HANDLE_VALUE when the
// program has no console.
HANDLE OpenConsoleOutput(void);

// Shows or hides Console's cursor, keeping its shape.
void SetCursorShown(HANDLE Console, bool Shown);

#endif
