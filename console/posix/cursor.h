// Where a terminal's cursor stands, asked of the terminal itself: the
// report request ESC [ 6 n, answered ESC [ row ; col R on standard input.
#ifndef CONSOLE_CURSOR_H
#define CONSOLE_CURSOR_H

#include <cstdint>

enum : int {
    // A terminal that answers at all answers within a round trip; past this
    // it is taken not to answer.
    CursorReplyMs = 200
};

struct CursorType {
    int16_t Row, Col; // from 1
};

// Writes the request to Fd, a terminal whose keys are standard input, and
// reads the reply from standard input within TimeoutMs. Returns false when
// no reply came, or when standard input is not in single-key mode (the
// reply would be echoed and held for a line end). Bytes read before the
// reply are thrown away: they were typed before the question was in sight.
bool AskCursor(int Fd, int TimeoutMs, CursorType *Cursor);

// The reply's reader, one byte at a time.
struct CursorReplyType {
    int16_t Stage;
    int32_t Row, Col;
};
// Returns true when Byte completes a reply, which is then in Cursor.
bool CursorReplyStep(CursorReplyType *Reply, unsigned char Byte, CursorType *Cursor);

#endif
