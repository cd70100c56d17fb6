// The picture of the screen to the terminal: the controlling terminal, or
// standard output when there is none (terminal.h), in the bytes vt/ makes.
#include "platform.h"

#include "encode.h"
#include "render.h"
#include "terminal.h"

namespace {

// The device drawn on, from the question about its size to the flush; Fd
// -1 while none is open.
DeviceType Device = {-1, false, false, 0, 0};

int WriteToDevice(const char *Bytes, size_t Length)
{
    return WriteDevice(&Device, Bytes, Length);
}

} // namespace

void OpenConsole(ConsoleSizeType *Size)
{
    if (Device.Fd < 0)
        OpenDevice(&Device);
    Size->Cols = Device.Cols;
    Size->Rows = Device.Rows;
}

int SendPicture(void)
{
    RenderPicture(ConsoleEncoding(), Device.Plain, Device.Cols, Device.Rows, "\n");
    return SendRendered(WriteToDevice);
}

void CloseConsole(void)
{
    CloseDevice(&Device);
    Device.Fd = -1;
}

bool ConsoleShowsChar(uint32_t Char)
{
    char Bytes[EncodedMax];
    return EncodeChar(Char, ConsoleEncoding(), Bytes) > 0;
}
