#include "textout.h"

#include <cstring>

OutType Out;

void StartOut(EncodingType Encoding, bool Plain)
{
    Out.Length = 0;
    Out.Overflow = false;
    Out.Plain = Plain;
    Out.LineDrawing = false;
    Out.Encoding = Encoding;
    memset(&Out.State, 0, sizeof Out.State);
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

void SetLineDrawing(bool On)
{
    if (Out.LineDrawing != On)
        PutString(On ? "\x1b(0" : "\x1b(B");
    Out.LineDrawing = On;
}

namespace {

// Char as the terminal's charset has it. What it cannot show becomes a
// line-drawing letter (box-drawing characters where escapes may be sent;
// under plain ASCII, only a frame's), or a stand-in in each of its Cells
// (none for a mark, which takes no cell).
void PutChar(uint32_t Char, bool Frame, int16_t Cells)
{
    char Bytes[EncodedMax];
    int16_t Length = EncodeChar(Char, Out.Encoding, &Out.State, Bytes);
    char Letter = 0;
    if (Length == 0 && !Out.Plain && (Frame || Out.Encoding == EncodingConverted))
        Letter = LineDrawingChar(Char);
    // A blank means the same in both sets.
    if (Letter != 0 || !(Length == 1 && Bytes[0] == ' '))
        SetLineDrawing(Letter != 0);
    if (Letter != 0) {
        PutBytes(&Letter, 1);
    } else if (Length > 0) {
        PutBytes(Bytes, static_cast<size_t>(Length));
    } else {
        char Stand = Frame || Out.Encoding == EncodingConverted ? StandIn(Char) : '?';
        for (int16_t i = 0; i < Cells; i++)
            PutBytes(&Stand, 1);
    }
}

} // namespace

void PutCell(int16_t x, int16_t y)
{
    const CellType *Cell = &Screen.Cells[y - 1][x - 1];
    PutChar(Cell->Char, Cell->Frame, static_cast<int16_t>(Cell->Width));
    for (int16_t i = 0; i < Cell->Marks; i++)
        PutChar(Screen.MarkChars[y - 1][x - 1][i], false, 0);
}

void PutRowText(int16_t y)
{
    size_t LineEnd = Out.Length;
    for (int16_t x = 1; x <= ScreenCols; x++) {
        const CellType *Cell = &Screen.Cells[y - 1][x - 1];
        if (Cell->Width == 0)
            continue;
        if (!IsToSend(Cell) || IsBlank(Cell)) {
            PutString(" ");
            continue;
        }
        PutCell(x, y);
        LineEnd = Out.Length;
    }
    Out.Length = LineEnd;
}

void DrawPlain(const char *LineEnd)
{
    ExtentType Extent = PictureExtent();
    for (int16_t y = Extent.Top; Extent.Left != 0 && y <= Extent.Bottom; y++) {
        PutRowText(y);
        PutString(LineEnd);
    }
}

