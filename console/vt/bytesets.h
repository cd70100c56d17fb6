// The single-byte charsets a terminal's locale names most (ISO-8859-x,
// KOI8-R and -U, the Windows and DOS code pages), as tables of their bytes
// 0x80-0xFF (charsets.inc, made by tools/gen_charsets.py): read and
// written without a converter, whose modules cost more to load than all
// the rest of a message.
#ifndef CONSOLE_BYTESETS_H
#define CONSOLE_BYTESETS_H

#include <stdint.h>

// Letters in the longest name, and a NUL. The names are in the table, not
// pointed to, so that it needs no relocation: it stays read-only, with
// nothing for the loader to write at every start.
enum : int16_t { CharsetNameSize = 12 };

struct ByteCharsetType {
    char Names[4][CharsetNameSize]; // as NameMatches compares them; "" for none
    uint16_t High[128];             // the characters of bytes 0x80-0xFF, 0 where none
    uint16_t Highest;               // the highest of them
};

// The charset Name (ISO-8859-1, iso8859-1, LATIN1, koi8r...) when it is one
// of the tables, or nullptr.
const ByteCharsetType *FindByteCharset(const char *Name);

// The character Byte (above 0x7F) stands for, U+FFFD where none.
uint32_t DecodeByte(const ByteCharsetType *Set, unsigned char Byte);

// Char as the charset's byte into Out: 1, or 0 when it has none for it.
int16_t EncodeByte(const ByteCharsetType *Set, uint32_t Char, char *Out);

#endif
