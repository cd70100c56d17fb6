// The terminal of the person at hand, as the keyboard found it
// (keybd.cpp): read for keys (ttyin.h), asked where its cursor is
// (cursor.cpp), and written the question again after a stop (prompt.cpp).
#ifndef CONSOLE_PERSON_H
#define CONSOLE_PERSON_H

#include <stddef.h>

// The terminal the person answers at, or -1 when nobody is at hand.
int KeysTerminal(void);

// What to write again after a stop (Ctrl-Z, then fg), so that the question
// waited on is in sight: Bytes, to Fd, on a line of its own. Bytes must
// outlive the wait.
void AskAgainAfterStop(int Fd, const char *Bytes, size_t Length);

// What to write to Fd before the terminal is given back on any way out (a
// signal, a stop), to erase what stands after the question: Bytes (null:
// nothing), which must outlive the wait.
void EraseOnWayOut(int Fd, const char *Bytes, size_t Length);

#endif
