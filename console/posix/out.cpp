// The picture of the screen to the terminal: the controlling terminal, or
// standard output when there is none (terminal.h), in the bytes vt/ makes.
#include "platform.h"

#include "encode.h"
#include "render.h"
#include "terminal.h"

namespace {

// The device drawn on, from the question about its size to the flush.
DeviceType Device;

int WriteToDevice(const char *Bytes, size_t Length)
{
    return WriteDevice(&Device, Bytes, Length);
}

} // namespace

void OpenConsole(ConsoleSizeType *Size)
{
    OpenDevice(&Device);
    Size->Cols = Device.Cols;
    Size->Rows = Device.Rows;
}

int SendPicture(const ConsoleSizeType *Size)
{
    RenderPicture(ConsoleEncoding(), Device.Plain, Size->Cols, Size->Rows, "\n");
    return SendRendered(WriteToDevice);
}

void CloseConsole(void)
{
    CloseDevice(&Device);
}
