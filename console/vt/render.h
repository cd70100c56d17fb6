// The picture as the bytes a terminal (or a file, or a pipe) is sent, built
// whole in one buffer, so that it goes out in one write.
//
// On a terminal these sequences are sent, and no others:
//   ESC [ H ESC [ 2 J     clear the screen, cursor to the top left
//   ESC [ ? 25 l / h      hide / show the cursor
//   ESC ( 0 / ESC ( B     line-drawing set on / off, for frames a charset
//                         cannot show; always off again at the end
//   BEL                   bell
//   cursor moves as move.h lists them (CUP, CHA, CUF, CR, CR LF, blanks)
// A file, a pipe, or a terminal without cursor addressing gets the rows
// that hold anything as plain lines, with no escape sequence at all.
#ifndef CONSOLE_RENDER_H
#define CONSOLE_RENDER_H

#include "encode.h"

#include <stddef.h>
#include <stdint.h>

// Builds the picture in Encoding: as plain lines each ended by LineEnd when
// Plain, else for a terminal of Cols by Rows (0: not known), placed in its
// middle or, after ShowLinesAlone, as lines from its top left.
void RenderPicture(EncodingType Encoding, bool Plain, int16_t Cols, int16_t Rows, const char *LineEnd);

// Sends what RenderPicture built with Write, unless it is empty. Returns 0,
// or -1 with errno set: EOVERFLOW when the picture did not fit the buffer,
// else Write's.
int SendRendered(int (*Write)(const char *Bytes, size_t Length));

#endif
