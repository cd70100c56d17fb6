// The device the screen is sent to: the controlling terminal, or standard
// output when there is none.
#ifndef CONSOLE_TERMINAL_H
#define CONSOLE_TERMINAL_H

#include <stddef.h>
#include <stdint.h>

struct DeviceType {
    int Fd;
    bool OwnFd;         // opened here, so closed here
    bool Plain;         // a file, a pipe, or a terminal without cursor addressing
    int16_t Cols, Rows; // the terminal's size; 0 when it does not say
};

// TRUE when TERM names a terminal without ANSI cursor addressing (dumb,
// vt52 and the like), which gets plain text and no escape sequences.
bool IsPlainTerminal(void);

// The terminal at Path opened in Mode (O_WRONLY, O_RDWR), never to become
// the controlling one, or -1. Never standard input, output or error: with
// one of them closed, it would take its place.
int OpenTerminal(const char *Path, int Mode);
// The controlling terminal, opened for writing, or -1.
int OpenControllingTerminal(void);
// TRUE when Fd is a terminal whose session is this process's: its
// controlling terminal, by whatever name it was opened.
bool IsControllingTerminal(int Fd);
// The terminal that Fd is, opened anew for writing (above standard error,
// as above), or -1.
int OpenTerminalOf(int Fd);
bool IsTerminal(int Fd);
// TRUE when Fd and Other are both the same terminal, by whatever names
// they were opened.
bool IsSameTerminal(int Fd, int Other);

// Never fails: the controlling terminal, opened anew, or without one
// standard output.
void OpenDevice(DeviceType *Device);
// Sends Bytes whole: what a write leaves is written next, and a terminal
// that takes nothing for now (non-blocking, its output stopped) is waited
// for. Returns 0, or -1 with errno set; a write that takes nothing without
// saying why is an error (EIO).
int WriteDevice(DeviceType *Device, const char *Bytes, size_t Length);
void CloseDevice(DeviceType *Device);
// Sends Bytes whole to Fd, a descriptor of its own, as WriteDevice does.
int WriteAll(int Fd, const char *Bytes, size_t Length);

#endif
