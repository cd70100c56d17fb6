/*
 * Walks the output once from front to back and returns a message at the first byte that breaks a
 * rule, or an empty string at the end. An ESC goes to OwnSequence, which gives the length to skip
 * or 0 for a sequence it does not accept. Other bytes are judged in place as controls, ASCII or
 * UTF-8. The line-drawing state outlives single sequences, since it is judged only after the last
 * byte.
 */
#include "screen_check.h"

#include <cstring>

namespace {

// The number at Bytes[*P], moved past; -1 when there is none.
int Number(const std::string &Bytes, size_t *P)
{
    // At most five digits are taken, so Value cannot overflow; a sixth stays at *P, where the
    // callers expect a final letter or ';', and fails there.
    int Value = -1;
    size_t Start = *P;
    while (*P < Bytes.size() && Bytes[*P] >= '0' && Bytes[*P] <= '9' && *P - Start < 5)
        Value = (Value < 0 ? 0 : Value * 10) + (Bytes[(*P)++] - '0');
    return Value;
}

// Length of one of the program's own sequences at Bytes[At] (an ESC), or 0.
// Each move must land inside the terminal.
size_t OwnSequence(const std::string &Bytes, size_t At, int Cols, int Rows, bool *LineDrawing)
{
    // compare() stops at the end of Bytes, so a sequence cut short there never matches.
    static const char *const Fixed[] = {"\x1b[H", "\x1b[2J", "\x1b[S", "\x1b[?25l", "\x1b[?25h", "\x1b[C"};
    for (const char *Seq : Fixed)
        if (Bytes.compare(At, strlen(Seq), Seq) == 0)
            return strlen(Seq);
    if (Bytes.compare(At, 3, "\x1b(0") == 0 || Bytes.compare(At, 3, "\x1b(B") == 0) {
        *LineDrawing = Bytes[At + 2] == '0';
        return 3;
    }
    size_t P = At + 1;
    if (P >= Bytes.size() || Bytes[P] != '[')
        return 0;
    P++;
    int First = Number(Bytes, &P);
    if (First < 1 || P >= Bytes.size())
        return 0;
    char Final = Bytes[P];
    if (Final == ';') { // ESC [ row ; col H
        P++;
        int Col = Number(Bytes, &P);
        // Rows and columns count from 1: on 80 by 25, 25;80 passes, while 26;1 and 1;81 do not.
        if (First > Rows || Col < 1 || Col > Cols || P >= Bytes.size() || Bytes[P] != 'H')
            return 0;
    } else if ((Final == 'H' && First > Rows) || (Final == 'G' && First > Cols) || (Final == 'C' && First >= Cols) ||
               (Final != 'H' && Final != 'G' && Final != 'C')) {
        return 0;
    }
    return P + 1 - At;
}

} // namespace

std::string CheckTerminalBytes(const std::string &Bytes, int Cols, int Rows, bool Ascii)
{
    bool LineDrawing = false;
    for (size_t At = 0; At < Bytes.size();) {
        unsigned char B = static_cast<unsigned char>(Bytes[At]);
        if (B == 0x1b) {
            size_t Length = OwnSequence(Bytes, At, Cols, Rows, &LineDrawing);
            if (Length == 0)
                return "foreign escape sequence at " + std::to_string(At);
            At += Length;
            continue;
        }
        if (B == 7 || B == '\r') {
            At++;
            continue;
        }
        if (B == '\n' && At > 0 && Bytes[At - 1] == '\r') {
            At++;
            continue;
        }
        if (B < 0x20 || B == 0x7f)
            return "control byte " + std::to_string(B) + " at " + std::to_string(At);
        if (B < 0x80) {
            At++;
            continue;
        }
        if (Ascii)
            return "byte above 0x7F at " + std::to_string(At);
        // An independent reading of UTF-8, kept apart from the program's own
        // so that a fault there is seen here.
        int Need = B >= 0xf0 && B <= 0xf4 ? 4 : B >= 0xe0 && B <= 0xef ? 3 : B >= 0xc2 && B <= 0xdf ? 2 : 0;
        if (Need == 0 || At + Need > Bytes.size())
            return "malformed UTF-8 at " + std::to_string(At);
        // Keeps the lead byte's payload: Need 3 gives the mask 0x0f, so E2 95 94 starts as 2 and
        // ends as 0x2554.
        uint32_t Char = B & (0x7f >> Need);
        for (int i = 1; i < Need; i++) {
            unsigned char C = static_cast<unsigned char>(Bytes[At + i]);
            if ((C & 0xc0) != 0x80)
                return "malformed UTF-8 at " + std::to_string(At);
            Char = (Char << 6) | (C & 0x3f);
        }
        // Smallest character for each length; E0 80 80 decodes to 0, below 0x800, and is refused
        // as overlong.
        static const uint32_t Least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (Char < Least[Need] || Char > 0x10ffff || (Char >= 0xd800 && Char <= 0xdfff))
            return "malformed UTF-8 at " + std::to_string(At);
        if (Char >= 0x80 && Char <= 0x9f)
            return "C1 control at " + std::to_string(At);
        At += Need;
    }
    if (LineDrawing)
        return "line-drawing set left on";
    return "";
}
