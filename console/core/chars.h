// How the bytes of a line become the characters shown and the cells they take.
//
// A message whose lines are all valid UTF-8 is read as UTF-8. Any other is
// in the console's own code page where it has one (a legacy charset: ISO-8859-x,
// KOI8-R, EUC-JP on a terminal; 850, 866, 1252 on Windows), and in code page
// 437, the old DOS files' own, where the console's is UTF-8 or ASCII. Either
// way no character that reaches the screen can act on the terminal: C0
// controls and DEL become their code page 437 glyphs and C1 controls become
// U+FFFD. Only bell and line feed come through as themselves, for the screen
// to act on; a backspace or a carriage return would move text out of its
// place, so they show as their glyphs too.
#ifndef CONSOLE_CHARS_H
#define CONSOLE_CHARS_H

#include "files.h"

#include <stdint.h>

enum CharKindType : int16_t {
    CharHidden = -1,   // takes no cell and is not shown (format characters)
    CharCombining = 0, // joins the character before it
    CharNarrow = 1,
    CharWide = 2,
    CharControl = 3 // bell or line feed
};

struct CharRangeType {
    uint32_t First;
    uint32_t Last;
};

// Bytes in the UTF-8 sequence that Lead starts: 1 for ASCII, 2 to 4 for a
// lead byte, 0 for a byte that cannot start one (a continuation byte, the
// overlong leads C0 and C1, and F5-FF, beyond U+10FFFF). Every reader of
// UTF-8 here asks this.
int16_t Utf8SequenceLength(unsigned char Lead);

// Writes Char (at most U+10FFFF) as UTF-8 into Out, which has room for 4
// bytes; returns how many it wrote.
int16_t EncodeUtf8(uint32_t Char, char *Out);

// How a text is read from its first two bytes, the one rule of both
// programs for files, pipes and answer lines alike: as UTF-16 when they are
// its byte-order mark (Notepad's "Unicode"; *Marked then, to be skipped),
// or an ASCII character beside a NUL, which no text in bytes starts with
// (`cmd /u` writes UTF-16 so, without a mark), in the order of the two:
// the character first is little-endian. Else as its bytes.
UnicodeFormType FormOfStart(unsigned char First, unsigned char Second, bool *Marked);
// The UTF-16 unit of two bytes in that form.
inline int32_t Utf16Unit(UnicodeFormType Form, unsigned char First, unsigned char Second)
{
    return Form == Utf16Little ? First | Second << 8 : First << 8 | Second;
}

// UTF-16's rules, in one place: the halves of a pair, a pair joined, and a
// character as units.
inline bool IsHighSurrogate(uint32_t Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}
inline bool IsLowSurrogate(uint32_t Unit)
{
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}
inline bool IsSurrogate(uint32_t Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDFFF;
}
inline uint32_t JoinSurrogates(uint32_t High, uint32_t Low)
{
    return 0x10000 + ((High - 0xD800) << 10) + (Low - 0xDC00);
}
// Char as UTF-16 into Units, which has room for 2; returns 1 or 2.
inline int16_t EncodeUtf16(uint32_t Char, uint16_t *Units)
{
    if (Char < 0x10000) {
        Units[0] = static_cast<uint16_t>(Char);
        return 1;
    }
    Units[0] = static_cast<uint16_t>(0xD800 + ((Char - 0x10000) >> 10));
    Units[1] = static_cast<uint16_t>(0xDC00 + ((Char - 0x10000) & 0x3FF));
    return 2;
}

// Printable ASCII, 0x20-0x7E: the same character in every reading and every
// encoding, one cell a byte. The one test of it.
inline bool IsPrintableAscii(uint32_t Char)
{
    return Char >= 0x20 && Char < 0x7F;
}

// A C0 control or DEL: a byte a terminal obeys in every charset.
inline bool IsAsciiControl(uint32_t Char)
{
    return Char < 0x20 || Char == 0x7F;
}

// Letter in upper case when it is an ASCII letter: the one case fold, for
// the words of the command line and the names of charsets.
inline char UpperAscii(char Letter)
{
    return Letter >= 'a' && Letter <= 'z' ? static_cast<char>(Letter - 'a' + 'A') : Letter;
}

// Number's decimal digits: how many there are, and the digits written into
// Out (no NUL), the one formatter of numbers. By hand, as printf's number
// formatting alone would bring in more of the C library than the whole
// rest of the program.
inline int16_t DecimalDigits(uint32_t Number)
{
    // Compared, not divided: the moves are priced by it at every gap.
    return static_cast<int16_t>(Number < 10           ? 1
                                : Number < 100        ? 2
                                : Number < 1000       ? 3
                                : Number < 10000      ? 4
                                : Number < 100000     ? 5
                                : Number < 1000000    ? 6
                                : Number < 10000000   ? 7
                                : Number < 100000000  ? 8
                                : Number < 1000000000 ? 9
                                                      : 10);
}
int16_t PutDecimal(uint32_t Number, char *Out);

// Char in lower case, for the letters whose case an answer key ignores:
// ASCII, Latin-1 and Latin Extended-A, Greek and Cyrillic; any other
// character as it is.
uint32_t LowerLetter(uint32_t Char);

// TRUE when String is well-formed UTF-8 (no overlong form, no surrogate,
// nothing above U+10FFFF).
bool IsUtf8(const char *String);

// The code points code page 437 shows for its bytes (the controls as their
// glyphs): the one table every reading of it uses.
extern const uint16_t Cp437Glyphs[256];

enum TextFormType : int16_t {
    FormUtf8,
    FormCp437,    // one byte one character
    FormCodePage, // the console's own (platform.h)
    // The form FormOf finds, looked for only at the first byte outside
    // printable ASCII, which reads the same in every form: most lines
    // never need it.
    FormToFind
};

// How String, a line alone, is read, by the rule above.
TextFormType FormOf(const char *String);
// How the Count lines of one message are all read: as UTF-8 when every one
// is valid UTF-8 and one at least holds a character beyond ASCII; else all
// in the console's own code page (or 437), so that no message is read in
// two encodings (a short line of code page 866 can be valid UTF-8 by
// accident).
TextFormType FormOfLines(const char *const *Lines, int16_t Count);

// Decodes the character that starts at String[*Pos] and moves *Pos past it
// (Form is not FormToFind).
uint32_t NextChar(const char *String, int32_t *Pos, TextFormType Form);

CharKindType KindOfChar(uint32_t Char);

// TRUE for a character every terminal gives the cells it takes here: a
// narrow one of ASCII, the Latin, Greek and Cyrillic letters, and the
// punctuation, arrow, maths and box-drawing blocks where all of code page
// 437's glyphs lie; a wide one of the scripts wide since the first width
// tables (kana, the CJK ideographs of Unicode 3, Hangul syllables, the
// fullwidth forms). Terminals' tables differ on much else (newer marks,
// symbols, emoji, ideographs added later).
bool IsSteadyWidth(uint32_t Char);

// Cells taken by String read in Form, each control counting one; saturates
// at WidthCap so that callers adding a margin cannot overflow.
enum : int16_t { WidthCap = 9999 };
int16_t TextWidth(const char *String, TextFormType Form);

#endif
