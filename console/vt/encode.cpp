#include "encode.h"

#include "chars.h"
#include "platform.h"

#include <string.h>

namespace {

enum : uint32_t { BoxFirst = 0x2500, BoxLast = 0x257F };

// U+2500-U+257F in the line-drawing set: q horizontal, x vertical, l k m j
// the corners (top left, top right, bottom left, bottom right), t u w v the
// tees (pointing right, left, down, up), n the cross; blank for the
// diagonals and the half lines, which it has no letter for.
const char LineDrawing[] = "qqxxqqxxqqxxllllkkkkmmmmjjjjtttt"
                           "ttttuuuuuuuuwwwwwwwwvvvvvvvvnnnn"
                           "nnnnnnnnnnnnqqxxqxlllkkkmmmjjjtt"
                           "tuuuwwwvvvnnnlkjm           qxqx";
static_assert(sizeof LineDrawing - 1 == BoxLast - BoxFirst + 1, "one letter per box-drawing character");

// A byte a terminal may obey: a C0 control or DEL, which some charsets put
// letters on (TCVN5712-1, VISCII), or one of 0x80-0x9F, a C1 control to a
// terminal in 8-bit mode whatever the charset calls it (KOI8-R, CP1251,
// SJIS, GB18030 put characters there).
bool IsActingByte(unsigned char Byte)
{
    return IsAsciiControl(Byte) || (Byte >= 0x80 && Byte <= 0x9F && HasEightBitControls());
}

} // namespace

namespace {

// TRUE for the bytes of an EUC charset's character led by a single shift
// (0x8E or 0x8F, SS2 and SS3, then bytes of 0xA1-0xFE): the charset's own
// meaning of the shift, which a terminal of it shows as that character.
bool IsShiftedCharacter(const char *Bytes, int16_t Length)
{
    unsigned char Lead = static_cast<unsigned char>(Bytes[0]);
    if (Length < 2 || (Lead != 0x8E && Lead != 0x8F))
        return false;
    for (int16_t i = 1; i < Length; i++)
        if (static_cast<unsigned char>(Bytes[i]) < 0xA1 || static_cast<unsigned char>(Bytes[i]) > 0xFE)
            return false;
    return true;
}

} // namespace

int16_t EncodeChar(uint32_t Char, EncodingType Encoding, char *Out)
{
    if (Encoding == EncodingUtf8)
        return EncodeUtf8(Char, Out);
    if (Char < 0x80) {
        Out[0] = static_cast<char>(Char);
        return 1;
    }
    if (Encoding == EncodingAscii)
        return 0;
    int16_t Length = EncodeToCodePage(Char, Out);
    for (int16_t i = IsShiftedCharacter(Out, Length) ? 1 : 0; i < Length; i++)
        if (IsActingByte(static_cast<unsigned char>(Out[i])))
            return 0;
    // The box-drawing glyphs of the CJK charsets take two cells: a frame
    // drawn with them would not close.
    if (Length > 1 && Char >= BoxFirst && Char <= BoxLast)
        return 0;
    return Length;
}

char LineDrawingChar(uint32_t Char)
{
    if (Char < BoxFirst || Char > BoxLast)
        return 0;
    char Letter = LineDrawing[Char - BoxFirst];
    if (Letter == ' ')
        return 0;
    return Letter;
}

char StandIn(uint32_t Char)
{
    if (Char == 0x00A0)
        return ' ';
    switch (LineDrawingChar(Char)) {
    case 0:
        return '?';
    case 'q':
        return Char == 0x2550 ? '=' : '-';
    case 'x':
        return '|';
    default:
        return '+';
    }
}

size_t RenderText(const char *Text, EncodingType Encoding, char *Out, size_t Size)
{
    TextFormType Form = FormOf(Text);
    size_t Length = 0;
    int32_t Pos = 0;
    while (Text[Pos] != 0) {
        uint32_t Char = NextChar(Text, &Pos, Form);
        CharKindType Kind = KindOfChar(Char);
        if (Kind == CharHidden)
            continue;
        char Bytes[EncodedMax];
        int16_t Count = 1;
        if (Kind == CharControl)
            Bytes[0] = static_cast<char>(Char);
        else
            Count = EncodeChar(Char, Encoding, Bytes);
        if (Count == 0) {
            Count = static_cast<int16_t>(Kind == CharWide ? 2 : Kind == CharNarrow ? 1 : 0);
            memset(Bytes, Encoding == EncodingConverted ? StandIn(Char) : '?', static_cast<size_t>(Count));
        }
        if (Length + static_cast<size_t>(Count) > Size)
            break;
        memcpy(Out + Length, Bytes, static_cast<size_t>(Count));
        Length += static_cast<size_t>(Count);
    }
    return Length;
}
