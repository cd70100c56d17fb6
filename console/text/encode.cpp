#include "encode.h"

#include "chars.h"

#include <cstring>
#include <cwctype>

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

// A byte in 0x80-0x9F is a C1 control to most terminals unless the charset
// says it is a character; anything else the charset gave for a printable
// character is safe to send.
bool IsPrintableInCharset(const char *Bytes, int16_t Length)
{
    unsigned char First = static_cast<unsigned char>(Bytes[0]);
    if (Length != 1 || First < 0x80 || First > 0x9F)
        return true;
    wchar_t Back;
    mbstate_t State = {};
    return mbrtowc(&Back, Bytes, 1, &State) == 1 && iswprint(static_cast<wint_t>(Back));
}

} // namespace

int16_t EncodeChar(uint32_t Char, EncodingType Encoding, mbstate_t *State, char *Out)
{
    if (Encoding == EncodingUtf8)
        return EncodeUtf8(Char, Out);
    if (Char < 0x80) {
        Out[0] = static_cast<char>(Char);
        return 1;
    }
    if (Encoding == EncodingAscii)
        return 0;
    size_t Length = wcrtomb(Out, static_cast<wchar_t>(Char), State);
    if (Length == static_cast<size_t>(-1)) {
        memset(State, 0, sizeof *State);
        return 0;
    }
    if (!iswprint(static_cast<wint_t>(Char)) || !IsPrintableInCharset(Out, static_cast<int16_t>(Length)))
        return 0;
    return static_cast<int16_t>(Length);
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
    bool Utf8 = IsUtf8(Text);
    mbstate_t State = {};
    size_t Length = 0;
    int32_t Pos = 0;
    while (Text[Pos] != 0) {
        uint32_t Char = NextChar(Text, &Pos, Utf8);
        CharKindType Kind = KindOfChar(Char);
        if (Kind == CharHidden)
            continue;
        char Bytes[EncodedMax];
        int16_t Count = 1;
        if (Kind == CharControl)
            Bytes[0] = static_cast<char>(Char);
        else
            Count = EncodeChar(Char, Encoding, &State, Bytes);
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
