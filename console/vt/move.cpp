#include "move.h"

#include "chars.h"

#include <string.h>

namespace {

// Each candidate is priced by arithmetic and only the cheapest is written:
// this runs for every gap in every picture sent.
enum MoveKind { MoveAbsolute, MoveRight, MoveCr, MoveColumn, MoveCrLf };

int16_t Digits(int16_t Number)
{
    return DecimalDigits(static_cast<uint32_t>(Number));
}

int16_t RightCost(int16_t Count, bool Blanks)
{
    if (Count <= 0)
        return 0;
    int16_t Cuf = static_cast<int16_t>(Count == 1 ? 3 : 3 + Digits(Count));
    return Blanks && Count <= Cuf ? Count : Cuf;
}

int16_t AbsoluteCost(int16_t Col, int16_t Row)
{
    int16_t Cost = 3;
    if (Row > 1 || Col > 1)
        Cost = static_cast<int16_t>(Cost + Digits(Row));
    if (Col > 1)
        Cost = static_cast<int16_t>(Cost + 1 + Digits(Col));
    return Cost;
}

int16_t PutNumber(char *Out, int16_t Number)
{
    return PutDecimal(static_cast<uint32_t>(Number), Out);
}

// The control sequence introducer, ESC [, that every move but CR LF starts
// with. The moves are bytes, not strings: nothing ends them.
int16_t PutCsi(char *Out)
{
    Out[0] = '\x1b';
    Out[1] = '[';
    return 2;
}

int16_t PutRight(char *Out, int16_t Count, bool Blanks)
{
    if (Count <= 0)
        return 0;
    if (Blanks && Count <= RightCost(Count, false)) {
        memset(Out, ' ', static_cast<size_t>(Count));
        return Count;
    }
    int16_t Length = PutCsi(Out);
    if (Count > 1)
        Length = static_cast<int16_t>(Length + PutNumber(Out + Length, Count));
    Out[Length++] = 'C';
    return Length;
}

int16_t PutAbsolute(char *Out, int16_t Col, int16_t Row)
{
    int16_t Length = PutCsi(Out);
    if (Row > 1 || Col > 1)
        Length = static_cast<int16_t>(Length + PutNumber(Out + Length, Row));
    if (Col > 1) {
        Out[Length++] = ';';
        Length = static_cast<int16_t>(Length + PutNumber(Out + Length, Col));
    }
    Out[Length++] = 'H';
    return Length;
}

} // namespace

int16_t CursorMove(const MoveType *Move, char *Out)
{
    bool RowKnown = Move->FromRow != PlaceUnknown;
    bool ColKnown = RowKnown && Move->FromCol != PlaceUnknown;
    if (ColKnown && Move->FromRow == Move->ToRow && Move->FromCol == Move->ToCol)
        return 0;
    // One or two blanks, the gap between words of a line: every other move
    // takes at least three bytes, but CR (to column 1, never ahead of the
    // cursor), so none is priced.
    int16_t Ahead = static_cast<int16_t>(Move->ToCol - Move->FromCol);
    if (ColKnown && Move->FromRow == Move->ToRow && Move->AheadBlank && Ahead > 0 && Ahead <= 2)
        return PutRight(Out, Ahead, true);

    MoveKind Kind = MoveAbsolute;
    int16_t Best = AbsoluteCost(Move->ToCol, Move->ToRow);
    auto Consider = [&](MoveKind Candidate, int16_t Cost) {
        if (Cost < Best) {
            Kind = Candidate;
            Best = Cost;
        }
    };
    if (RowKnown && Move->FromRow == Move->ToRow) {
        if (ColKnown && Move->ToCol > Move->FromCol)
            Consider(MoveRight, RightCost(static_cast<int16_t>(Move->ToCol - Move->FromCol), Move->AheadBlank));
        // Back over cells that may hold text: no blanks.
        Consider(MoveCr, static_cast<int16_t>(1 + RightCost(static_cast<int16_t>(Move->ToCol - 1), false)));
        Consider(MoveColumn, static_cast<int16_t>(3 + Digits(Move->ToCol)));
    } else if (RowKnown && Move->ToRow == Move->FromRow + 1) {
        Consider(MoveCrLf,
                 static_cast<int16_t>(2 + RightCost(static_cast<int16_t>(Move->ToCol - 1), Move->AheadBlank)));
    }

    switch (Kind) {
    case MoveRight:
        return PutRight(Out, static_cast<int16_t>(Move->ToCol - Move->FromCol), Move->AheadBlank);
    case MoveCr:
        Out[0] = '\r';
        return static_cast<int16_t>(1 + PutRight(Out + 1, static_cast<int16_t>(Move->ToCol - 1), false));
    case MoveColumn: {
        int16_t Length = PutCsi(Out);
        Length = static_cast<int16_t>(Length + PutNumber(Out + Length, Move->ToCol));
        Out[Length++] = 'G';
        return Length;
    }
    case MoveCrLf:
        Out[0] = '\r';
        Out[1] = '\n';
        return static_cast<int16_t>(2 + PutRight(Out + 2, static_cast<int16_t>(Move->ToCol - 1), Move->AheadBlank));
    default:
        return PutAbsolute(Out, Move->ToCol, Move->ToRow);
    }
}
