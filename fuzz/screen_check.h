// Checks on the bytes panelmsg sends to a terminal.
#ifndef FUZZ_SCREEN_CHECK_H
#define FUZZ_SCREEN_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when Bytes hold nothing but text as well-formed UTF-8 with no C0 or C1
// control, BEL, and the program's own sequences (clear, cursor moves, scroll,
// hide and show the cursor); otherwise what is wrong and where.
std::string CheckTerminalBytes(const std::string &Bytes);

#endif
