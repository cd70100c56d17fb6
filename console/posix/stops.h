// What a program waiting on a terminal writes again after a stop (Ctrl-Z,
// then fg), so that the question it waits on is in sight: kept by the
// question (prompt.cpp), written by the keyboard (keybd.cpp), which alone
// sees the stop end.
#ifndef CONSOLE_STOPS_H
#define CONSOLE_STOPS_H

#include <cstddef>

// Bytes, to Fd, on a line of its own. Bytes must outlive the wait.
void AskAgainAfterStop(int Fd, const char *Bytes, size_t Length);

#endif
