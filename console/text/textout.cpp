#include "textout.h"

#include "fastpaths.h"

#include <cerrno>
#include <cstring>

OutType Out;

namespace {

// What a character is sent as: its bytes, and the line-drawing set they
// need.
struct CharSendType {
    uint32_t Char;
    bool Frame;
    int16_t Cells;
    int16_t LineDrawing; // 1 on, 0 off, -1 as it is (a blank, a mark)
    int16_t Length;
    char Bytes[EncodedMax > 2 ? EncodedMax : 2]; // a stand-in takes a byte a cell, at most two
};

// The last character sent, which a frame sends again and again; Length -1
// when there is none (a picture starts afresh: the encoding may be another).
CharSendType LastSent = {0, false, 0, -1, -1, {}};

} // namespace

void StartOut(EncodingType Encoding, LineDrawingSwitchType *SetLineDrawing)
{
    Out.Bytes = PictureBytes(&Out.Room);
    Out.Length = 0;
    Out.Overflow = false;
    Out.SetLineDrawing = SetLineDrawing;
    Out.LineDrawing = false;
    Out.Encoding = Encoding;
    LastSent.Length = -1;
}

void PutBytes(const char *Bytes, size_t Length)
{
    char *At = OutRoom(Length);
    if (At == nullptr)
        return;
    memcpy(At, Bytes, Length);
    KeepOut(Length);
}

void PutString(const char *String)
{
    PutBytes(String, strlen(String));
}

namespace {

// Char as the terminal's charset has it. What it cannot show becomes a
// line-drawing letter (box-drawing characters where escapes may be sent;
// under plain ASCII, only a frame's), or a stand-in in each of its Cells
// (none for a mark, which takes no cell).
void FindCharSend(uint32_t Char, bool Frame, int16_t Cells, CharSendType *Send)
{
    Send->Char = Char;
    Send->Frame = Frame;
    Send->Cells = Cells;
    Send->Length = EncodeChar(Char, Out.Encoding, Send->Bytes);
    char Letter = 0;
    if (Send->Length == 0 && Out.SetLineDrawing != nullptr && (Frame || Out.Encoding == EncodingConverted))
        Letter = LineDrawingChar(Char);
    // A blank means the same in both sets; a mark is never ASCII, which
    // alone the sets differ in, and a switch between it and its base would
    // part them.
    Send->LineDrawing = -1;
    if (Out.SetLineDrawing != nullptr && Cells > 0 &&
        (Letter != 0 || !(Send->Length == 1 && Send->Bytes[0] == ' ')))
        Send->LineDrawing = Letter != 0 ? 1 : 0;
    if (Letter != 0) {
        Send->Bytes[0] = Letter;
        Send->Length = 1;
    } else if (Send->Length == 0) {
        char Stand = Frame || Out.Encoding == EncodingConverted ? StandIn(Char) : '?';
        for (int16_t i = 0; i < Cells; i++)
            Send->Bytes[Send->Length++] = Stand;
    }
}

void PutChar(uint32_t Char, bool Frame, int16_t Cells)
{
    if (!UseFastPaths || LastSent.Length < 0 || LastSent.Char != Char || LastSent.Frame != Frame ||
        LastSent.Cells != Cells)
        FindCharSend(Char, Frame, Cells, &LastSent);
    if (LastSent.LineDrawing >= 0)
        Out.SetLineDrawing(LastSent.LineDrawing != 0);
    // All of the bytes' room copied, only Length kept: a copy of a known size.
    char *At = OutRoom(sizeof LastSent.Bytes);
    if (At != nullptr) {
        memcpy(At, LastSent.Bytes, sizeof LastSent.Bytes);
        KeepOut(static_cast<size_t>(LastSent.Length));
    }
}

} // namespace

void PutLastCharAgain(int16_t Count)
{
    if (Out.Length + static_cast<size_t>(Count + 1) * sizeof LastSent.Bytes > Out.Room) {
        Out.Overflow = true;
        return;
    }
    // Held apart while the bytes are written, which may alias anything; all
    // of their room copied each time and only Length kept, as in PutChar.
    char Bytes[sizeof LastSent.Bytes];
    memcpy(Bytes, LastSent.Bytes, sizeof Bytes);
    size_t Length = static_cast<size_t>(LastSent.Length);
    char *Next = Out.Bytes + Out.Length;
    for (int16_t i = 0; i < Count; i++, Next += Length)
        memcpy(Next, Bytes, sizeof Bytes);
    Out.Length = static_cast<size_t>(Next - Out.Bytes);
}

namespace {

// A cell that holds a printable ASCII character and nothing else, outside
// the line-drawing set, is that character's byte in every encoding: most
// cells of any message. Sends it and says TRUE, or says FALSE for any other.
bool PutPlainCell(const CellType *Cell)
{
    if (!IsAsciiCell(Cell) || Out.LineDrawing)
        return false;
    PutByte(static_cast<char>(Cell->Char));
    return true;
}

} // namespace

void PutCell(int16_t x, int16_t y)
{
    const CellType *Cell = CellOf(x, y);
    if (PutPlainCell(Cell))
        return;
    PutChar(Cell->Char, Cell->Frame, static_cast<int16_t>(Cell->Width));
    for (int16_t i = 0; i < Cell->Marks; i++)
        PutChar(ScreenMarks[y - 1][x - 1][i], false, 0);
}

void PutRowText(int16_t y)
{
    int16_t End = RowTextEnd(y);
    for (int16_t x = 1; x <= End; x++) {
        const CellType *Cell = CellOf(x, y);
        if (IsToSend(Cell))
            PutCell(x, y);
        else if (Cell->Width != 0)
            PutString(" ");
    }
}

void DrawPlain(const char *LineEnd)
{
    ExtentType Extent = PictureExtent();
    for (int16_t y = Extent.Top; Extent.Left != 0 && y <= Extent.Bottom; y++) {
        PutRowText(y);
        PutString(LineEnd);
    }
}

int SendOut(int (*Write)(const char *Bytes, size_t Length))
{
    if (Out.Overflow) {
        errno = EOVERFLOW;
        return -1;
    }
    return Out.Length > 0 ? Write(Out.Bytes, Out.Length) : 0;
}
