// The terminal's report of where its cursor stands, ESC [ row ; col R, the
// answer to ESC [ 6 n, read one byte at a time.
#ifndef CONSOLE_REPLY_H
#define CONSOLE_REPLY_H

#include <stdint.h>

struct CursorPlaceType {
    int16_t Row, Col; // from 1
};

struct CursorReplyType {
    int16_t Stage;
    int32_t Row, Col;
};

// Returns true when Byte completes a reply, which is then in Cursor.
bool CursorReplyStep(CursorReplyType *Reply, unsigned char Byte, CursorPlaceType *Cursor);

// TRUE when Byte may be part of a reply: an escape, or a byte that can go
// on with the reply begun. Any other byte is a key, and ends a reply cut
// short (EndReply), so that no key typed after one is taken for its part.
bool IsReplyByte(const CursorReplyType *Reply, unsigned char Byte);
void EndReply(CursorReplyType *Reply);

#endif
