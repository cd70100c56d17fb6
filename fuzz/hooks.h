// Included ahead of panelmsg's main module in the fuzz target, where many
// runs share one process: main gets a name of its own, and the file it opens
// is recorded so that the target can close it after each run.
#ifndef FUZZ_HOOKS_H
#define FUZZ_HOOKS_H

#include <cstdio>

extern "C" FILE *FuzzFopen(const char *Path, const char *Mode);
#define fopen FuzzFopen
#define main PanelmsgMain

#endif
