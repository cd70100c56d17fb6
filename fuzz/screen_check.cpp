/*
 * Scans terminal output from left to right and stops at the first byte that breaks the rules,
 * returning its kind and offset. An ESC must begin a sequence that OwnSequence recognises, whose
 * length tells the scan how far to jump; other bytes are taken as BEL, printable ASCII or one
 * whole UTF-8 character. Nothing is kept between calls.
 */
#include "screen_check.h"

#include <cstring>

namespace {

// Length of one of the program's own sequences at Bytes[At] (an ESC), or 0.
size_t OwnSequence(const std::string &Bytes, size_t At)
{
    static const char *const Fixed[] = {"\x1b[H", "\x1b[2J", "\x1b[S", "\x1b[?25l", "\x1b[?25h"};
    for (const char *Seq : Fixed)
        if (Bytes.compare(At, strlen(Seq), Seq) == 0)
            return strlen(Seq);
    // ESC [ row ; col H, with 1 <= row <= 25 and 1 <= col <= 80
    size_t P = At + 1;
    if (P >= Bytes.size() || Bytes[P] != '[')
        return 0;
    int Numbers[2] = {0, 0};
    for (int n = 0; n < 2; n++) {
        // Steps over the '[' on the first pass and the ';' on the second.
        size_t Start = ++P;
        // At most three digits are taken, so the number cannot overflow; a fourth fails the
        // separator test below.
        while (P < Bytes.size() && Bytes[P] >= '0' && Bytes[P] <= '9' && P - Start < 3)
            Numbers[n] = Numbers[n] * 10 + (Bytes[P++] - '0');
        if (P == Start || P >= Bytes.size() || Bytes[P] != (n == 0 ? ';' : 'H'))
            return 0;
    }
    if (Numbers[0] < 1 || Numbers[0] > 25 || Numbers[1] < 1 || Numbers[1] > 80)
        return 0;
    // P is on the 'H': for ESC [12;40H at offset 0 it is 7, giving length 8.
    return P + 1 - At;
}

} // namespace

std::string CheckTerminalBytes(const std::string &Bytes)
{
    for (size_t At = 0; At < Bytes.size();) {
        unsigned char B = static_cast<unsigned char>(Bytes[At]);
        if (B == 0x1b) {
            size_t Length = OwnSequence(Bytes, At);
            if (Length == 0)
                return "foreign escape sequence at " + std::to_string(At);
            At += Length;
            continue;
        }
        if (B == 7) {
            At++;
            continue;
        }
        if (B < 0x20 || B == 0x7f)
            return "control byte " + std::to_string(B) + " at " + std::to_string(At);
        if (B < 0x80) {
            At++;
            continue;
        }
        // C0, C1 and F5 upwards never lead a character, nor does a stray continuation byte.
        int Need = B >= 0xf0 && B <= 0xf4 ? 4 : B >= 0xe0 && B <= 0xef ? 3 : B >= 0xc2 && B <= 0xdf ? 2 : 0;
        if (Need == 0 || At + Need > Bytes.size())
            return "malformed UTF-8 at " + std::to_string(At);
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t Char = B & (0x7f >> Need);
        for (int i = 1; i < Need; i++) {
            unsigned char C = static_cast<unsigned char>(Bytes[At + i]);
            if ((C & 0xc0) != 0x80)
                return "malformed UTF-8 at " + std::to_string(At);
            Char = (Char << 6) | (C & 0x3f);
        }
        static const uint32_t Least[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, such as E0 80 80, and surrogates.
        if (Char < Least[Need] || Char > 0x10ffff || (Char >= 0xd800 && Char <= 0xdfff))
            return "malformed UTF-8 at " + std::to_string(At);
        // C2 9B is well-formed, yet decodes to the control 0x9B.
        if (Char >= 0x80 && Char <= 0x9f)
            return "C1 control at " + std::to_string(At);
        At += Need;
    }
    return "";
}
