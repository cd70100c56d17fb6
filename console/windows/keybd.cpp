// The keyboard of the Windows console: single keys from standard input.
//
// When standard input is the console, its input mode is saved, line input
// and echo are turned off while keys are read, and every way out gives the
// mode back: a normal end, Ctrl-C and Ctrl-Break (which end the program with
// status 130) and closing the window. Standard input redirected from a file
// or a pipe answers with a line; Ctrl-C and Ctrl-Break end the program with
// 130 then too, whenever it has a console.
#include "keybd.h"

#include "chars.h"
#include "platform.h"

#include <stdlib.h>
#include <windows.h>

namespace {

struct KeyboardType {
    HANDLE In;
    bool IsConsole;
    DWORD Saved;
    volatile LONG Raw; // the console is in our mode now
    // Discards before the question went out, and each after the first once
    // it did, throw away what is waiting; the first after it does not, as
    // what came since came while the question was in sight.
    bool Started;   // the question went out
    bool Discarded; // the first discard since has been made
};

KeyboardType Keyboard;

void RestoreMode(void)
{
    if (InterlockedExchange(&Keyboard.Raw, 0) != 0)
        SetConsoleMode(Keyboard.In, Keyboard.Saved);
}

// What a break ends with: the status a shell shows for Ctrl-C on Unix, and
// above 0 so that both batch idioms, `if errorlevel 1` and a test of
// %ERRORLEVEL% against 0, take it as no. The system's own 0xC000013A is
// negative to cmd, which `if errorlevel 1` reads as a yes.
const UINT BreakExit = 130;

// Ctrl-C, Ctrl-Break and the window's closing: the console's mode back,
// then the end. A break ends the program here, so that its status is ours
// whichever handler would have run next; closing is left to the system,
// which ends the program anyway.
BOOL WINAPI OnControl(DWORD Event)
{
    RestoreMode();
    if (Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT)
        ExitProcess(BreakExit);
    return FALSE;
}

// Key-down events only: the character of a key pressed without Alt, 0 for
// any other key (Alt with a letter comes as the letter with the Alt flag;
// AltGr, which types a layout's further letters, as Ctrl with the right
// Alt, is no Alt) and for half a character beyond U+FFFF.
int KeyOf(const KEY_EVENT_RECORD *Key)
{
    DWORD State = Key->dwControlKeyState;
    bool AltGr = (State & RIGHT_ALT_PRESSED) != 0 && (State & LEFT_CTRL_PRESSED) != 0;
    if ((State & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 && !AltGr)
        return 0;
    WCHAR Char = Key->uChar.UnicodeChar;
    if (IsSurrogate(Char))
        return 0;
    return Char >= 0x80 && Char < 0xA0 ? 0 : Char;
}

// Shift, Ctrl, Alt and the lock keys come as events of their own, just
// before the key they go with: they are part of that key, not one to drop
// (with the discard after it, the key itself would go too).
bool IsModifier(WORD Key)
{
    return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || Key == VK_LWIN || Key == VK_RWIN ||
           Key == VK_CAPITAL || Key == VK_NUMLOCK || Key == VK_SCROLL;
}

// A key pressed down that is more than a modifier.
bool IsKeyPress(const INPUT_RECORD *Record)
{
    const KEY_EVENT_RECORD *Key = &Record->Event.KeyEvent;
    return Record->EventType == KEY_EVENT && Key->bKeyDown && !IsModifier(Key->wVirtualKeyCode);
}

// The next key pressed, its character (0 for none), KeyEnd, or KeyTimedOut
// once Ms (INFINITE: never) have passed without one.
int ReadConsoleKey(DWORD Ms)
{
    for (DeadlineType End = DeadlineIn(Ms);;) {
        // Once the time is out, what has come already is still read.
        if (Ms != INFINITE && WaitForSingleObject(Keyboard.In, static_cast<DWORD>(MsUntil(End))) != WAIT_OBJECT_0)
            return KeyTimedOut;
        INPUT_RECORD Record;
        DWORD Got = 0;
        if (!ReadConsoleInputW(Keyboard.In, &Record, 1, &Got) || Got == 0)
            return KeyEnd;
        if (IsKeyPress(&Record))
            return KeyOf(&Record.Event.KeyEvent);
    }
}

} // namespace

AnswererType FindAnswerer(void)
{
    if (Keyboard.In == nullptr) {
        Keyboard.In = GetStdHandle(STD_INPUT_HANDLE);
        Keyboard.IsConsole = GetConsoleMode(Keyboard.In, &Keyboard.Saved) != 0;
    }
    return Keyboard.IsConsole ? PersonAnswers : InputAnswers;
}

int OpenKeyboard(void)
{
    // A break ends the program with our status whatever standard input is:
    // one reading a pipe ends by the console's break too.
    SetConsoleCtrlHandler(OnControl, TRUE);
    if (FindAnswerer() != PersonAnswers)
        return 0;
    // Only a full table of exit hooks refuses one; the program's own ways
    // out call CloseKeyboard themselves.
    (void)atexit(CloseKeyboard);
    // Keys one at a time, unseen and whole (with VT input, which a VT-aware
    // parent may leave on, Alt with y would come as Escape and a plain y);
    // Ctrl-C still a break.
    DWORD Mode =
        Keyboard.Saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
    Mode |= ENABLE_PROCESSED_INPUT;
    if (!SetConsoleMode(Keyboard.In, Mode))
        return -1;
    InterlockedExchange(&Keyboard.Raw, 1);
    return 0;
}

void CloseKeyboard(void)
{
    RestoreMode();
}

bool IsKeyboard(void)
{
    return FindAnswerer() == PersonAnswers;
}

bool KeysArriveWithin(int Ms)
{
    return WaitForSingleObject(Keyboard.In, static_cast<DWORD>(Ms)) == WAIT_OBJECT_0;
}

void StartQuestion(void)
{
    if (!IsKeyboard())
        return;
    // Keys typed before the program first looks at the console may still be
    // on their way to it (wine passes them on only then): looked for, so
    // that they are thrown away with the rest.
    (void)WaitForSingleObject(Keyboard.In, 20);
    FlushConsoleInputBuffer(Keyboard.In);
    Keyboard.Started = true;
    Keyboard.Discarded = false;
}

bool TakeEnter(int Ms)
{
    for (DeadlineType End = DeadlineIn(Ms); !HasPassed(End);) {
        if (WaitForSingleObject(Keyboard.In, static_cast<DWORD>(MsUntil(End))) != WAIT_OBJECT_0)
            return false;
        INPUT_RECORD Record;
        DWORD Got = 0;
        if (!PeekConsoleInputW(Keyboard.In, &Record, 1, &Got) || Got == 0)
            return false;
        // Another key is the next reader's: left where it is.
        bool Down = IsKeyPress(&Record);
        if (Down && Record.Event.KeyEvent.wVirtualKeyCode != VK_RETURN)
            return false;
        // The Enter, and on the way to it what no reader takes for a key
        // (key releases, a modifier alone, focus and mouse events).
        if (!ReadConsoleInputW(Keyboard.In, &Record, 1, &Got))
            return false;
        if (Down)
            return true;
    }
    return false;
}

int32_t ReadInput(char *Buf, int32_t Size)
{
    DWORD Got = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), Buf, static_cast<DWORD>(Size), &Got, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1; // the writer's end closed: the end of input
    return static_cast<int32_t>(Got);
}

int64_t InputPosition(void)
{
    HANDLE In = GetStdHandle(STD_INPUT_HANDLE);
    LARGE_INTEGER Zero = {}, At = {};
    if (GetFileType(In) != FILE_TYPE_DISK || !SetFilePointerEx(In, Zero, &At, FILE_CURRENT))
        return -1;
    return At.QuadPart;
}

void SeekInput(int64_t Position)
{
    LARGE_INTEGER At;
    At.QuadPart = Position;
    SetFilePointerEx(GetStdHandle(STD_INPUT_HANDLE), At, nullptr, FILE_BEGIN);
}

void DiscardTypeAhead(void)
{
    if (!IsKeyboard())
        return;
    // Keys typed ahead of the question went as it went out (StartQuestion):
    // what came since came while it was in sight.
    if (Keyboard.Started && !Keyboard.Discarded) {
        Keyboard.Discarded = true;
        return;
    }
    FlushConsoleInputBuffer(Keyboard.In);
}

int ReadKeyFor(int TimeoutMs)
{
    if (!IsKeyboard())
        return KeyEnd;
    return ReadConsoleKey(TimeoutMs < 0 ? INFINITE : static_cast<DWORD>(TimeoutMs));
}

int getch(void)
{
    return ReadKeyFor(-1);
}

bool InputArrivesWithin(int Ms)
{
    // A pipe is looked into until a byte or its end is there; a file, or
    // anything else, is read at once.
    HANDLE In = GetStdHandle(STD_INPUT_HANDLE);
    if (GetFileType(In) != FILE_TYPE_PIPE)
        return true;
    for (DeadlineType End = DeadlineIn(Ms);;) {
        DWORD Waiting = 0;
        if (!PeekNamedPipe(In, nullptr, 0, nullptr, &Waiting, nullptr) || Waiting > 0)
            return true; // bytes, or a pipe whose writer is gone (its end)
        if (HasPassed(End))
            return false;
        Sleep(10);
    }
}
