/*
 * Reads strings as characters, measures the cells they fill, and writes characters and numbers
 * back as bytes. A caller first settles how the text is read with FormOf or FormOfLines, then
 * steps through it with NextChar, handing the same form to each call. What NextChar returns goes
 * on to KindOfChar, whose answer TextWidth adds up as cells. The validity check and the reader
 * share one UTF-8 decoder, so text accepted by the first is decoded alike by the second. Nothing
 * here is kept between calls; the tables are constant, and the platform layer is asked about the
 * console's own code page.
 */
#include "chars.h"

#include "platform.h"
#include "widths.inc"

// Code page 437 glyphs for bytes 0x00-0x1F, 0x7F and 0x80-0xFF. Byte 0 never
// reaches the table through a string; it is kept as a blank for completeness.
// Eight a row, as the bytes are counted:
// clang-format off
const uint16_t Cp437Glyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

namespace {

// A binary search, so Ranges must be sorted and free of overlaps. Count must be at least 1, as the
// first and last entries are read before the loop to turn away a character outside the whole table
// at once.
bool InRanges(uint32_t Char, const CharRangeType *Ranges, int32_t Count)
{
    int32_t Low = 0;
    int32_t High = Count - 1;
    if (Char < Ranges[0].First || Char > Ranges[High].Last)
        return false;
    while (Low <= High) {
        int32_t Mid = (Low + High) / 2;
        if (Char < Ranges[Mid].First)
            High = Mid - 1;
        else if (Char > Ranges[Mid].Last)
            Low = Mid + 1;
        else
            return true;
    }
    return false;
}

// NextChar and KindOfChar both ask this, so a character the one passes through unchanged is the
// one the other calls CharControl.
bool IsScreenControl(uint32_t Char)
{
    return Char == 7 || Char == 10;
}

// Decodes one well-formed sequence at S, or returns 0 with *Length 0.
uint32_t DecodeUtf8(const unsigned char *S, int32_t *Length)
{
    // Failure shows in *Length, not in the result: a NUL byte also gives 0, but with a length of
    // 1.
    int32_t Need = Utf8SequenceLength(S[0]);
    *Length = 0;
    if (Need == 0)
        return 0;
    if (Need == 1) {
        *Length = 1;
        return S[0];
    }
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    uint32_t Char = S[0] & (0x7F >> Need);
    for (int32_t i = 1; i < Need; i++) {
        // A NUL fails this test too, so a sequence cut short by the string's end is refused before
        // anything past the end is read.
        if ((S[i] & 0xC0) != 0x80)
            return 0;
        Char = (Char << 6) | (S[i] & 0x3F);
    }
    // Indexed by Need, the smallest character that needs that many bytes. The lead byte alone
    // cannot rule out E0 80 80, which decodes to 0 and falls below 0x800, nor F4 90 80 80, which
    // comes to 0x110000.
    static const uint32_t Least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (Char < Least[Need] || Char > 0x10FFFF || IsSurrogate(Char))
        return 0;
    *Length = Need;
    return Char;
}

} // namespace

int16_t Utf8SequenceLength(unsigned char Lead)
{
    if (Lead < 0x80)
        return 1;
    if (Lead >= 0xC2 && Lead <= 0xDF)
        return 2;
    if (Lead >= 0xE0 && Lead <= 0xEF)
        return 3;
    if (Lead >= 0xF0 && Lead <= 0xF4)
        return 4;
    return 0;
}

int16_t EncodeUtf8(uint32_t Char, char *Out)
{
    // The payload is cut into groups of six bits from the right, the lead taking what is left:
    // U+0416 gives D0 96. No NUL is added, so a caller that wants a string ends it at the returned
    // count.
    if (Char < 0x80) {
        Out[0] = static_cast<char>(Char);
        return 1;
    }
    if (Char < 0x800) {
        Out[0] = static_cast<char>(0xC0 | (Char >> 6));
        Out[1] = static_cast<char>(0x80 | (Char & 0x3F));
        return 2;
    }
    if (Char < 0x10000) {
        Out[0] = static_cast<char>(0xE0 | (Char >> 12));
        Out[1] = static_cast<char>(0x80 | ((Char >> 6) & 0x3F));
        Out[2] = static_cast<char>(0x80 | (Char & 0x3F));
        return 3;
    }
    Out[0] = static_cast<char>(0xF0 | (Char >> 18));
    Out[1] = static_cast<char>(0x80 | ((Char >> 12) & 0x3F));
    Out[2] = static_cast<char>(0x80 | ((Char >> 6) & 0x3F));
    Out[3] = static_cast<char>(0x80 | (Char & 0x3F));
    return 4;
}

UnicodeFormType FormOfStart(unsigned char First, unsigned char Second, bool *Marked)
{
    *Marked = (First == 0xFF && Second == 0xFE) || (First == 0xFE && Second == 0xFF);
    if (First == 0xFF && Second == 0xFE)
        return Utf16Little;
    if (First == 0xFE && Second == 0xFF)
        return Utf16Big;
    // Both bytes are tested, so two NULs, or a NUL beside a byte of 0x80 or more, are left as
    // bytes.
    if (First > 0 && First < 0x80 && Second == 0)
        return Utf16Little;
    if (First == 0 && Second > 0 && Second < 0x80)
        return Utf16Big;
    return AsBytes;
}

// An empty string counts as valid. Each step skips a whole sequence, so a continuation byte met at
// the start of a step is a stray one and fails.
bool IsUtf8(const char *String)
{
    const unsigned char *S = reinterpret_cast<const unsigned char *>(String);
    while (*S != 0) {
        if (*S < 0x80) { // ASCII, most of any text, is UTF-8 as it stands
            S++;
            continue;
        }
        int32_t Length;
        DecodeUtf8(S, &Length);
        if (Length == 0)
            return false;
        S += Length;
    }
    return true;
}

TextFormType FormOf(const char *String)
{
    return FormOfLines(&String, 1);
}

// The first line that is not UTF-8 settles the form for all, and the later ones are not looked at.
// A Count of 0 gives FormUtf8.
TextFormType FormOfLines(const char *const *Lines, int16_t Count)
{
    // Lines of ASCII alone are valid UTF-8, and read the same in every form.
    for (int16_t i = 0; i < Count; i++)
        if (!IsUtf8(Lines[i]))
            return HasOwnCodePage() ? FormCodePage : FormCp437;
    return FormUtf8;
}

// The caller checks for the NUL first: at the terminator this would return a blank and move *Pos
// beyond the string.
uint32_t NextChar(const char *String, int32_t *Pos, TextFormType Form)
{
    const unsigned char *S = reinterpret_cast<const unsigned char *>(String) + *Pos;
    uint32_t Char = S[0];
    int32_t Length = 1;
    if (Form == FormUtf8 && S[0] >= 0x80) {
        Char = DecodeUtf8(S, &Length);
        if (Length == 0) { // not reached for a string IsUtf8 accepted
            Length = 1;
            Char = 0xFFFD;
        }
    } else if (Form == FormCodePage && S[0] >= 0x80) {
        Char = DecodeFromCodePage(S, &Length);
    }
    *Pos += Length;
    // Must come before the glyph lookup, which would turn bell into U+2022 and line feed into
    // U+25D9.
    if (IsScreenControl(Char))
        return Char;
    // The index stays below 256: a control is at most 0x7F, and in FormCp437 Char is still a
    // single byte. An escape, 0x1B, becomes U+2190.
    if (IsAsciiControl(Char) || (Form == FormCp437 && Char >= 0x80))
        return Cp437Glyphs[Char];
    // Bytes 0x80-0x9F of code page 437 have already returned as glyphs, so this meets only what
    // was decoded from UTF-8 or the console's code page, such as C2 85, which is U+0085.
    if (Char >= 0x80 && Char <= 0x9F)
        return 0xFFFD;
    return Char;
}

CharKindType KindOfChar(uint32_t Char)
{
    // Controls other than bell and line feed count as narrow, in keeping with the one-cell glyphs
    // NextChar puts in their place.
    if (Char < 0x7F)
        return IsScreenControl(Char) ? CharControl : CharNarrow;
    // The box-drawing block, every frame's, is in none of the tables below:
    // found at once, not after three searches.
    if (Char >= 0x2500 && Char <= 0x257F)
        return CharNarrow;
    // The first table that holds the character decides, so one listed as both combining and wide
    // would take no cell of its own.
    if (InRanges(Char, CombiningRanges, sizeof CombiningRanges / sizeof CombiningRanges[0]))
        return CharCombining;
    if (InRanges(Char, HiddenRanges, sizeof HiddenRanges / sizeof HiddenRanges[0]))
        return CharHidden;
    if (InRanges(Char, WideRanges, sizeof WideRanges / sizeof WideRanges[0]))
        return CharWide;
    return CharNarrow;
}

bool IsSteadyWidth(uint32_t Char)
{
    // Printable ASCII, most cells of any message, and the box-drawing
    // block, every frame's, are asked first.
    if (IsPrintableAscii(Char) || (Char >= 0x2500 && Char <= 0x257F))
        return true;
    CharKindType Kind = KindOfChar(Char);
    // Returns either way: a character the table calls wide within 0x2010-0x2BFF is refused here,
    // though the narrow ranges below would accept it.
    if (Kind == CharWide)
        return (Char >= 0x3000 && Char <= 0x303E) || (Char >= 0x3041 && Char <= 0x3096) ||
               (Char >= 0x309B && Char <= 0x309E) || (Char >= 0x30A1 && Char <= 0x30FE) ||
               (Char >= 0x3400 && Char <= 0x4DB5) || (Char >= 0x4E00 && Char <= 0x9FA5) ||
               (Char >= 0xAC00 && Char <= 0xD7A3) || (Char >= 0xF900 && Char <= 0xFA2D) ||
               (Char >= 0xFF01 && Char <= 0xFF60) || (Char >= 0xFFE0 && Char <= 0xFFE6);
    if (Kind != CharNarrow)
        return false;
    return Char < 0x0300 || (Char >= 0x0370 && Char <= 0x052F) || (Char >= 0x2010 && Char <= 0x2BFF);
}

int16_t TextWidth(const char *String, TextFormType Form)
{
    const char *At = String;
    int32_t Width = 0;
    while (*At != 0) {
        if (IsPrintableAscii(static_cast<unsigned char>(*At))) { // one cell in every reading
            Width++;
            At++;
            continue;
        }
        // The result replaces Form, so the whole string is examined at most once however many such
        // bytes follow.
        if (Form == FormToFind)
            Form = FormOf(String);
        // Starts at 0 because At, not String, is the base; it comes back as the number of bytes
        // the character took.
        int32_t Length = 0;
        CharKindType Kind = KindOfChar(NextChar(At, &Length, Form));
        At += Length;
        if (Kind == CharWide)
            Width += 2;
        else if (Kind == CharNarrow || Kind == CharControl)
            Width += 1;
    }
    // Counted in 32 bits and capped before narrowing: a width of 12000 returns 9999.
    return static_cast<int16_t>(Width < WidthCap ? Width : WidthCap);
}

// SetAnswerKeys stores keys folded by this and AnswerOf folds what was typed, so both cases of a
// letter must end at the same value. Folding a result again leaves it unchanged.
uint32_t LowerLetter(uint32_t Char)
{
    // The exceptions are not letters: 0xD7 is the multiplication sign and 0x3A2 is unassigned.
    // U+0414 becomes U+0434.
    if ((Char >= 'A' && Char <= 'Z') || (Char >= 0xC0 && Char <= 0xDE && Char != 0xD7) ||
        (Char >= 0x391 && Char <= 0x3AB && Char != 0x3A2) || (Char >= 0x410 && Char <= 0x42F))
        return Char + 0x20;
    if (Char >= 0x400 && Char <= 0x40F) // Cyrillic with marks
        return Char + 0x50;
    if (Char == 0x178) // Latin Y with diaeresis, whose small form is Latin-1's
        return 0xFF;
    if (Char == 0x386) // Greek with tonos
        return 0x3AC;
    if (Char >= 0x388 && Char <= 0x38A)
        return Char + 0x25;
    if (Char == 0x38C)
        return 0x3CC;
    if (Char == 0x38E || Char == 0x38F)
        return Char + 0x3F;
    // Already a small letter, but the capital sigma U+03A3 folds to U+03C3, so without this the
    // final form would not match it.
    if (Char == 0x3C2) // the final sigma is a sigma
        return 0x3C3;
    // Latin Extended-A pairs its cases, the capital first: even capitals
    // up to U+0137 and from U+014A, odd ones between and from U+0179.
    bool EvenCapitals = (Char >= 0x100 && Char <= 0x137) || (Char >= 0x14A && Char <= 0x177);
    // U+0138 and U+0149 lie in neither span, having no capital beside them. U+0160 is even and
    // gives U+0161; U+0141 is odd and gives U+0142.
    bool OddCapitals = (Char >= 0x139 && Char <= 0x148) || (Char >= 0x179 && Char <= 0x17E);
    if ((EvenCapitals && Char % 2 == 0) || (OddCapitals && Char % 2 == 1))
        return Char + 1;
    return Char;
}

int16_t PutDecimal(uint32_t Number, char *Out)
{
    int16_t Count = DecimalDigits(Number);
    // Digits come out last first, so the count is needed beforehand to place them: 405 writes 5,
    // 0, then 4 into Out[2], Out[1], Out[0]. Looping on the count rather than on Number makes 0
    // write one digit. Out needs room for up to 10.
    for (int16_t i = Count; i > 0; i--) {
        Out[i - 1] = static_cast<char>('0' + Number % 10);
        Number /= 10;
    }
    return Count;
}
