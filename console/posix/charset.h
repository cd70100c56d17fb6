// The terminal's encoding, from the locale (locale.cpp).
#ifndef CONSOLE_CHARSET_H
#define CONSOLE_CHARSET_H

#include "encode.h"

// The encoding the locale names. Loads the locale (setlocale), which costs
// time at every start, only when its name does not settle the question; a
// name that says its charset (fr_FR.ISO-8859-15) is that charset, installed
// or not.
EncodingType LoadEncoding(void);

#endif
