// The keyboard of the Windows console: single keys from standard input.
//
// When standard input is the console, its input mode is saved, line input
// and echo are turned off while keys are read, and every way out gives the
// mode back: a normal end, and Ctrl-C, Ctrl-Break or closing the window,
// which then end the program as they end any console program. Standard input
// redirected from a file or a pipe is read as it is, one byte a key.
#include "keybd.h"

#include <cstdlib>
#include <windows.h>

namespace {

struct KeyboardType {
    HANDLE In;
    bool IsConsole;
    DWORD Saved;
    volatile LONG Raw;  // the console is in our mode now
    bool Flushed;       // the first discard has been made
};

KeyboardType Keyboard;

void RestoreMode(void)
{
    if (InterlockedExchange(&Keyboard.Raw, 0) != 0)
        SetConsoleMode(Keyboard.In, Keyboard.Saved);
}

// What a console program ended by Ctrl-C or Ctrl-Break ends with.
const UINT ControlCExit = 0xC000013A;

// Ctrl-C, Ctrl-Break and the window's closing: the console's mode back,
// then the end a console program meets there. A break ends the program
// here, with the status the system's own handling gives, so that it is the
// same whichever handler would have run next; closing is left to the
// system, which ends the program anyway.
BOOL WINAPI OnControl(DWORD Event)
{
    RestoreMode();
    if (Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT)
        ExitProcess(ControlCExit);
    return FALSE;
}

// Key-down events only: the letter of a key pressed without Alt, 0 for any
// other key (Alt with a letter comes as the letter with the Alt flag).
int KeyOf(const KEY_EVENT_RECORD *Key)
{
    if ((Key->dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0)
        return 0;
    WCHAR Char = Key->uChar.UnicodeChar;
    return Char < 0x80 ? Char : 0;
}

// Shift, Ctrl, Alt and the lock keys come as events of their own, just
// before the key they go with: they are part of that key, not one to drop
// (with the discard after it, the key itself would go too).
bool IsModifier(WORD Key)
{
    return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || Key == VK_LWIN || Key == VK_RWIN ||
           Key == VK_CAPITAL || Key == VK_NUMLOCK || Key == VK_SCROLL;
}

int ReadConsoleKey(void)
{
    for (;;) {
        INPUT_RECORD Record;
        DWORD Got = 0;
        if (!ReadConsoleInputW(Keyboard.In, &Record, 1, &Got) || Got == 0)
            return KeyEnd;
        const KEY_EVENT_RECORD *Key = &Record.Event.KeyEvent;
        if (Record.EventType == KEY_EVENT && Key->bKeyDown && !IsModifier(Key->wVirtualKeyCode))
            return KeyOf(Key);
    }
}

int ReadByte(void)
{
    unsigned char Byte;
    DWORD Got = 0;
    if (!ReadFile(Keyboard.In, &Byte, 1, &Got, nullptr) || Got != 1)
        return KeyEnd;
    return Byte;
}

} // namespace

int kbopen(void)
{
    Keyboard.In = GetStdHandle(STD_INPUT_HANDLE);
    Keyboard.IsConsole = GetConsoleMode(Keyboard.In, &Keyboard.Saved) != 0;
    if (!Keyboard.IsConsole)
        return 0;
    SetConsoleCtrlHandler(OnControl, TRUE);
    atexit(kbclose);
    // Keys one at a time and unseen; Ctrl-C still a break.
    DWORD Mode = Keyboard.Saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    Mode |= ENABLE_PROCESSED_INPUT;
    if (!SetConsoleMode(Keyboard.In, Mode))
        return -1;
    InterlockedExchange(&Keyboard.Raw, 1);
    return 0;
}

void kbresume(int Fd, const char *Bytes, size_t Length)
{
    // The Windows console has no stop and resume.
    (void)Fd;
    (void)Bytes;
    (void)Length;
}

void kbclose(void)
{
    RestoreMode();
}

void kbflush(void)
{
    if (!Keyboard.IsConsole)
        return;
    // Keys typed before the program first waits may still be on their way
    // to the console (wine holds them until then): let them arrive, so that
    // they are thrown away with the rest.
    if (!Keyboard.Flushed) {
        WaitForSingleObject(Keyboard.In, 50);
        Keyboard.Flushed = true;
    }
    FlushConsoleInputBuffer(Keyboard.In);
}

int getch(void)
{
    return Keyboard.IsConsole ? ReadConsoleKey() : ReadByte();
}
