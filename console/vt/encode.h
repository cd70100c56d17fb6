// Characters in a terminal's encoding. Which encoding that is the
// platform's charset.cpp says: on a terminal from the locale, by the rule
// most system tools follow (a locale that names UTF-8 is UTF-8, and so is
// no locale at all, since every terminal today takes UTF-8; a locale set to
// C or POSIX means ASCII, no byte above 0x7F sent; any other charset is
// converted to); on Windows, for text in bytes, from the console's code
// page (its console itself takes wide characters).
#ifndef CONSOLE_ENCODE_H
#define CONSOLE_ENCODE_H

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

enum EncodingType : int16_t { EncodingUtf8, EncodingAscii, EncodingConverted };

enum : int16_t { EncodedMax = MB_LEN_MAX > 4 ? MB_LEN_MAX : 4 };

// The encoding text in bytes is sent to the console in (charset.cpp).
EncodingType ConsoleEncoding(void);

// Writes Char as the encoding has it into Out (room for EncodedMax bytes)
// and returns the bytes written; 0 when the charset has no form for it that
// a terminal shows and never obeys (no control byte, none in 0x80-0x9F, no
// wide box-drawing glyph).
int16_t EncodeChar(uint32_t Char, EncodingType Encoding, char *Out);

// The letter that draws Char in the VT100's line-drawing set (ESC ( 0), for
// the lines, corners, tees and crosses of the box-drawing block; 0 for any
// other character.
char LineDrawingChar(uint32_t Char);

// Text as a terminal in Encoding shows it and never obeys it, by the text
// rules of chars.h, into Out (room for Size bytes): characters the charset
// lacks as '?' in each cell they take. Returns the bytes written; a text too
// long for Out ends at the last whole character that fits.
size_t RenderText(const char *Text, EncodingType Encoding, char *Out, size_t Size);

// A plain ASCII stand-in for a character a charset cannot show, where no
// escape sequence may be sent: + - = | for the box-drawing block, a blank for
// a no-break space, '?' for anything else.
char StandIn(uint32_t Char);

#endif
