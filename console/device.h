// The device the screen is sent to: the controlling terminal, or standard
// output when there is none.
#ifndef CONSOLE_DEVICE_H
#define CONSOLE_DEVICE_H

#include <cstddef>
#include <cstdint>

struct DeviceType {
    int Fd;
    bool OwnFd;         // opened here, so closed here
    bool Plain;         // a file, a pipe, or a terminal without cursor addressing
    int16_t Cols, Rows; // the terminal's size; 0 when it does not say
};

// Never fails: without a controlling terminal the device is standard output.
void OpenDevice(DeviceType *Device);
// Sends Bytes whole. Returns 0, or -1 with errno set; a short write is an
// error (EIO).
int WriteDevice(const DeviceType *Device, const char *Bytes, size_t Length);
void CloseDevice(DeviceType *Device);

#endif
