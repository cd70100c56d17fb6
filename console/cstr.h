// Comparing C strings, here rather than taken from the C library: each
// function taken from it is one more symbol the loader looks up, in tables
// rarely in the caches, at every start, and what is compared here is short
// (an argument, a locale's name, TERM).
#ifndef CONSOLE_CSTR_H
#define CONSOLE_CSTR_H

inline bool SameText(const char *A, const char *B)
{
    while (*A != 0 && *A == *B) {
        A++;
        B++;
    }
    return *A == *B;
}

#endif
