// Checks on the bytes panelmsg sends to a terminal.
#ifndef FUZZ_SCREEN_CHECK_H
#define FUZZ_SCREEN_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when Bytes hold nothing but text as well-formed UTF-8 with no C0 or C1
// control, BEL, CR and CR LF, and the program's own sequences (clear, cursor
// moves within Cols by Rows, scroll, hide and show the cursor, the
// line-drawing set switched on and off again); otherwise what is wrong and
// where. Ascii: no byte above 0x7F may appear at all.
std::string CheckTerminalBytes(const std::string &Bytes, int Cols = 80, int Rows = 25, bool Ascii = false);

#endif
