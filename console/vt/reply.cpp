/*
 * Recognises a cursor report through stages kept in the caller's CursorReplyType, so its bytes may
 * come in separate calls. IsReplyByte judges a byte by the current stage and changes nothing, so
 * ask it before CursorReplyStep takes that byte and moves the stage on.
 */
#include "reply.h"

namespace {

enum : int16_t { BeforeEsc = 0, AfterEsc, InRow, InCol };

// Large enough for any screen, small enough never to overflow.
const int32_t MostCells = 100000;

int32_t AddDigit(int32_t Value, unsigned char Digit)
{
    // Digits stop counting at the limit: 99999 then 9 gives 999999, which stays put and is later
    // refused as above INT16_MAX.
    return Value < MostCells ? Value * 10 + (Digit - '0') : Value;
}

} // namespace

bool IsReplyByte(const CursorReplyType *Reply, unsigned char Byte)
{
    bool Digit = Byte >= '0' && Byte <= '9';
    switch (Reply->Stage) {
    case AfterEsc:
        return Byte == '[' || Byte == 0x1B;
    case InRow:
        return Digit || Byte == ';' || Byte == 0x1B;
    case InCol:
        return Digit || Byte == 'R' || Byte == 0x1B;
    default:
        return Byte == 0x1B;
    }
}

void EndReply(CursorReplyType *Reply)
{
    Reply->Stage = BeforeEsc;
}

bool CursorReplyStep(CursorReplyType *Reply, unsigned char Byte, CursorPlaceType *Cursor)
{
    bool Digit = Byte >= '0' && Byte <= '9';
    switch (Reply->Stage) {
    case AfterEsc:
        Reply->Stage = Byte == '[' ? InRow : BeforeEsc;
        // Zero marks a number not given, so ESC [ ; 5 R fails the test for at least 1.
        Reply->Row = Reply->Col = 0;
        break;
    case InRow:
        if (Digit)
            Reply->Row = AddDigit(Reply->Row, Byte);
        else
            Reply->Stage = Byte == ';' ? InCol : BeforeEsc;
        break;
    case InCol:
        if (Digit) {
            Reply->Col = AddDigit(Reply->Col, Byte);
            break;
        }
        // Reset before the range test, so a refused report also ends here.
        Reply->Stage = BeforeEsc;
        if (Byte == 'R' && Reply->Row >= 1 && Reply->Col >= 1 && Reply->Row <= INT16_MAX && Reply->Col <= INT16_MAX) {
            Cursor->Row = static_cast<int16_t>(Reply->Row);
            Cursor->Col = static_cast<int16_t>(Reply->Col);
            return true;
        }
        break;
    default:
        break;
    }
    // An escape starts a reply wherever it stands: what came before was a
    // key, or a reply cut short.
    if (Byte == 0x1B)
        Reply->Stage = AfterEsc;
    return false;
}
