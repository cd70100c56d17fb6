// The console's code page as an encoding for bytes (charset.cpp): UTF-8 at
// code page 65001, any other converted to.
#ifndef CONSOLE_CHARSET_H
#define CONSOLE_CHARSET_H

#include "encode.h"

EncodingType CodePageEncoding(void);

// Char as UTF-16 into Units (room for 2): the units written, 1 or 2.
int Utf16Units(uint32_t Char, wchar_t *Units);

#endif
