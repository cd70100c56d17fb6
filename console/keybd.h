// The keyboard: single keys from standard input (posix/keybd.cpp,
// windows/keybd.cpp; keys split from a terminal's bytes by vt/keys.cpp;
// the rest of a paste thrown away by core/drain.cpp). getch is the
// operation the programs were written against; the rest are this
// console's own.
//
// On a terminal, OpenKeyboard() turns echo and line editing off and every
// way out of the program gives the terminal back as it was: a normal end,
// and every signal whose default action ends it (which then ends it as it
// would have, so the shell sees 128 + the signal's number; only SIGKILL
// cannot be caught). Ctrl-Z gives the terminal back, stops, and takes it
// again on resume, writing the question again on a line of its own.
// Standard input that is not a terminal is read as it is, one byte at a
// time. The Windows console does the same with its input mode, and ends
// with 130 at Ctrl-C or Ctrl-Break.
#ifndef CONSOLE_KEYBD_H
#define CONSOLE_KEYBD_H

enum : int { KeyEnd = -1 }; // input ended, or could not be read

// Prepares standard input for single keys. Returns 0, or -1 with errno set
// when the terminal's mode could not be changed.
int OpenKeyboard(void);
// Gives the terminal its mode back; harmless when there is nothing to undo.
void CloseKeyboard(void);
// TRUE when keys come from a person at a terminal (or the console); FALSE
// for a pipe or a file, whose bytes are read as they are.
bool IsKeyboard(void);
// Throws away every key waiting to be read (on a terminal only: a pipe or a
// file holds no type-ahead).
void DiscardTypeAhead(void);
// Throws away the keys waiting and those that go on arriving, until the
// input has been quiet for a moment (the rest of a paste that comes in
// pieces); bounded at about a second.
void DrainKeys(void);
// Waits for the next key and returns its character, 0 for a key that has
// none, or KeyEnd.
int getch(void);

#endif
