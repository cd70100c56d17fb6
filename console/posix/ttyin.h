// The one reader of the person's terminal: every byte it sends is read
// here, and is either part of a cursor report (vt/reply.h) or a key, kept
// in order for the keyboard (keybd.cpp) to take. The keyboard names the
// terminal; the cursor's queries (cursor.cpp) wait here for their reports.
#ifndef CONSOLE_TTYIN_H
#define CONSOLE_TTYIN_H

#include "reply.h"

// The person's terminal, or -1 before the keyboard has named one.
void UseTerminalIn(int Fd);
int TerminalIn(void);

// Reads the terminal for up to Ms, until a report or a key is complete:
// ReportCame (in *Cursor), KeyCame (kept, for TakeKeptKey), or NothingCame
// (the time is up, or the terminal hung up).
enum TerminalSentType { NothingCame, ReportCame, KeyCame };
TerminalSentType ReadReportOrKey(int Ms, CursorPlaceType *Cursor);

// The oldest key kept, taken, or -1 when none is.
int TakeKeptKey(void);
// Keys kept now.
int KeptKeys(void);
// Throws the kept keys away.
void DropKeptKeys(void);

#endif
