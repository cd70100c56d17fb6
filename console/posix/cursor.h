// Where a terminal's cursor stands, asked of the terminal itself: the
// report request ESC [ 6 n, answered ESC [ row ; col R on standard input.
#ifndef CONSOLE_CURSOR_H
#define CONSOLE_CURSOR_H

#include "reply.h"

enum : int {
    // A terminal that answers at all answers within a round trip; past this
    // it is taken not to answer.
    CursorReplyMs = 200
};

// Writes the request to Fd, the person's terminal, and reads the reply
// where the keys are read (person.h) within TimeoutMs. Returns false when
// no reply came, or when standard input is not in single-key mode (the
// reply would be echoed and held for a line end). Bytes read before the
// reply are thrown away: they were typed before the question was in sight.
bool AskCursor(int Fd, int TimeoutMs, CursorType *Cursor);

#endif
