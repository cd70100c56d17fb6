/*
 * Run after a program in the same Windows console, reads what the console
 * holds, where wine's mirror on the terminal cannot show it (a hidden
 * cursor is not moved there): writes to the file named by its argument the
 * cursor's place in the window (column and row from 1), whether it is
 * visible, the input mode, and the window's rows, trailing blanks cut.
 * With the argument vt-input instead, it turns on the console's virtual
 * terminal input, as a VT-aware parent leaves it; with "later FILE" it
 * reports a second later, to read the console while another program waits.
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    if (strcmp(argv[1], "vt-input") == 0) {
        HANDLE In = GetStdHandle(STD_INPUT_HANDLE);
        DWORD Was = 0;
        return GetConsoleMode(In, &Was) && SetConsoleMode(In, Was | ENABLE_VIRTUAL_TERMINAL_INPUT) ? 0 : 3;
    }
    const char *Path = argv[1];
    if (strcmp(argv[1], "later") == 0 && argc > 2) {
        Sleep(1000);
        Path = argv[2];
    }
    FILE *Out = fopen(Path, "wb");
    if (Out == NULL)
        return 2;
    HANDLE Console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_EXISTING, 0, NULL);
    CONSOLE_SCREEN_BUFFER_INFO Info;
    CONSOLE_CURSOR_INFO Cursor;
    DWORD Mode = 0;
    if (!GetConsoleScreenBufferInfo(Console, &Info) || !GetConsoleCursorInfo(Console, &Cursor))
        return 3;
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &Mode);
    fprintf(Out, "cursor %d %d %s\n", Info.dwCursorPosition.X - Info.srWindow.Left + 1,
            Info.dwCursorPosition.Y - Info.srWindow.Top + 1, Cursor.bVisible ? "shown" : "hidden");
    fprintf(Out, "mode %lu\n", (unsigned long)Mode);
    for (SHORT Row = Info.srWindow.Top; Row <= Info.srWindow.Bottom; Row++) {
        static CHAR_INFO Cells[1024];
        SHORT Cols = (SHORT)(Info.srWindow.Right - Info.srWindow.Left + 1);
        SMALL_RECT Rect = {Info.srWindow.Left, Row, Info.srWindow.Right, Row};
        COORD Size = {Cols, 1};
        if (Cols > 1024 || !ReadConsoleOutputW(Console, Cells, Size, (COORD){0, 0}, &Rect))
            return 4;
        WCHAR Text[1025];
        int Length = 0;
        for (int i = 0; i < Cols; i++)
            if (!(Cells[i].Attributes & COMMON_LVB_TRAILING_BYTE))
                Text[Length++] = Cells[i].Char.UnicodeChar;
        while (Length > 0 && Text[Length - 1] == L' ')
            Length--;
        char Bytes[4096];
        int Count = WideCharToMultiByte(CP_UTF8, 0, Text, Length, Bytes, sizeof Bytes, NULL, NULL);
        fwrite(Bytes, 1, (size_t)Count, Out);
        fputc('\n', Out);
    }
    fclose(Out);
    return 0;
}
