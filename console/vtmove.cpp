/*
 * Finds the shortest byte sequence that takes a terminal's cursor from one cell to another.
 * CursorMove builds each candidate in full in a SeqType, through helpers that append to it, and
 * Keep retains the shorter. The absolute move comes first because it needs no known start;
 * relative ones compete only when the row is known.
 */
#include "vtmove.h"

#include <cstring>

namespace {

struct SeqType {
    char Bytes[MoveMax];
    int16_t Length;
};

void Add(SeqType *Seq, const char *Bytes)
{
    size_t Length = strlen(Bytes);
    memcpy(Seq->Bytes + Seq->Length, Bytes, Length);
    Seq->Length = static_cast<int16_t>(Seq->Length + Length);
}

// Formatted by hand: printf's number formatting alone would bring in more of
// the C library than the whole rest of the program.
void AddNumber(SeqType *Seq, int16_t Number)
{
    // An int16_t has at most five digits. They come out lowest first, so the second loop copies
    // them backwards.
    char Digits[6];
    int16_t Count = 0;
    do {
        Digits[Count++] = static_cast<char>('0' + Number % 10);
        Number = static_cast<int16_t>(Number / 10);
    } while (Number > 0);
    while (Count > 0)
        Seq->Bytes[Seq->Length++] = Digits[--Count];
}

// A parameter left out counts as 1: column 1 of row 5 is ESC [ 5 H.
void AddAbsolute(SeqType *Seq, int16_t Col, int16_t Row)
{
    Add(Seq, "\x1b[");
    if (Row > 1 || Col > 1)
        AddNumber(Seq, Row);
    if (Col > 1) {
        Add(Seq, ";");
        AddNumber(Seq, Col);
    }
    Add(Seq, "H");
}

// Count columns to the right, by blanks when they are allowed and cheaper.
void AddRight(SeqType *Seq, int16_t Count, bool Blanks)
{
    if (Count <= 0)
        return;
    // The length of ESC [ n C. Four blanks tie with ESC [ 4 C and are taken; five lose to it.
    int16_t Cuf = static_cast<int16_t>(Count == 1 ? 3 : Count < 10 ? 4 : Count < 100 ? 5 : 6);
    if (Blanks && Count <= Cuf) {
        memset(Seq->Bytes + Seq->Length, ' ', static_cast<size_t>(Count));
        Seq->Length = static_cast<int16_t>(Seq->Length + Count);
        return;
    }
    Add(Seq, "\x1b[");
    if (Count > 1)
        AddNumber(Seq, Count);
    Add(Seq, "C");
}

// On a tie the earlier candidate stays.
void Keep(SeqType *Best, const SeqType *Candidate)
{
    if (Candidate->Length < Best->Length)
        *Best = *Candidate;
}

} // namespace

int16_t CursorMove(const MoveType *Move, char *Out)
{
    bool RowKnown = Move->FromRow != PlaceUnknown;
    bool ColKnown = RowKnown && Move->FromCol != PlaceUnknown;
    if (ColKnown && Move->FromRow == Move->ToRow && Move->FromCol == Move->ToCol)
        return 0;

    SeqType Best = {};
    AddAbsolute(&Best, Move->ToCol, Move->ToRow);
    SeqType Try;
    if (RowKnown && Move->FromRow == Move->ToRow) {
        if (ColKnown && Move->ToCol > Move->FromCol) {
            Try = {};
            AddRight(&Try, static_cast<int16_t>(Move->ToCol - Move->FromCol), Move->AheadBlank);
            Keep(&Best, &Try);
        }
        Try = {};
        Add(&Try, "\r"); // back over cells that may hold text: no blanks
        AddRight(&Try, static_cast<int16_t>(Move->ToCol - 1), false);
        Keep(&Best, &Try);
        // From column 40 to 12 in row 5, this takes 5 bytes, against 6 by CR and 7 absolute.
        Try = {};
        Add(&Try, "\x1b[");
        AddNumber(&Try, Move->ToCol);
        Add(&Try, "G");
        Keep(&Best, &Try);
    } else if (RowKnown && Move->ToRow == Move->FromRow + 1) {
        Try = {};
        Add(&Try, "\r\n");
        AddRight(&Try, static_cast<int16_t>(Move->ToCol - 1), Move->AheadBlank);
        Keep(&Best, &Try);
    }
    // No terminator is written; the caller must go by the returned length.
    memcpy(Out, Best.Bytes, static_cast<size_t>(Best.Length));
    return Best.Length;
}
