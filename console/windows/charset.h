// The console's code page as an encoding for bytes (charset.cpp): UTF-8 at
// code page 65001, any other converted to.
#ifndef CONSOLE_CHARSET_H
#define CONSOLE_CHARSET_H

#include "encode.h"

EncodingType CodePageEncoding(void);

#endif
