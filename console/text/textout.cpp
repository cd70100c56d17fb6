#include "textout.h"

#include <cerrno>
#include <cstring>

OutType Out LARGE_DATA;

void StartOut(EncodingType Encoding, LineDrawingSwitchType *SetLineDrawing)
{
    Out.Length = 0;
    Out.Overflow = false;
    Out.SetLineDrawing = SetLineDrawing;
    Out.LineDrawing = false;
    Out.Encoding = Encoding;
}

void PutBytes(const char *Bytes, size_t Length)
{
    if (Out.Length + Length > sizeof Out.Bytes) {
        Out.Overflow = true;
        return;
    }
    memcpy(Out.Bytes + Out.Length, Bytes, Length);
    Out.Length += Length;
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
void PutChar(uint32_t Char, bool Frame, int16_t Cells)
{
    char Bytes[EncodedMax];
    int16_t Length = EncodeChar(Char, Out.Encoding, Bytes);
    char Letter = 0;
    if (Length == 0 && Out.SetLineDrawing != nullptr && (Frame || Out.Encoding == EncodingConverted))
        Letter = LineDrawingChar(Char);
    // A blank means the same in both sets; a mark is never ASCII, which
    // alone the sets differ in, and a switch between it and its base would
    // part them.
    if (Out.SetLineDrawing != nullptr && Cells > 0 && (Letter != 0 || !(Length == 1 && Bytes[0] == ' ')))
        Out.SetLineDrawing(Letter != 0);
    if (Letter != 0) {
        PutByte(Letter);
    } else if (Length > 0) {
        PutBytes(Bytes, static_cast<size_t>(Length));
    } else {
        char Stand = Frame || Out.Encoding == EncodingConverted ? StandIn(Char) : '?';
        for (int16_t i = 0; i < Cells; i++)
            PutByte(Stand);
    }
}

} // namespace

void PutCell(int16_t x, int16_t y)
{
    const CellType *Cell = &Screen.Cells[y - 1][x - 1];
    if (PutPlainCell(Cell))
        return;
    PutChar(Cell->Char, Cell->Frame, static_cast<int16_t>(Cell->Width));
    for (int16_t i = 0; i < Cell->Marks; i++)
        PutChar(Screen.MarkChars[y - 1][x - 1][i], false, 0);
}

void PutRowText(int16_t y)
{
    int16_t End = RowTextEnd(y);
    for (int16_t x = 1; x <= End; x++) {
        const CellType *Cell = &Screen.Cells[y - 1][x - 1];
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
