// Included ahead of panelmsg's main module in the fuzz target, where many
// runs share one process: main gets a name of its own, and the file it opens
// is recorded so that the target can close it after each run.
#ifndef FUZZ_HOOKS_H
#define FUZZ_HOOKS_H

#include <fcntl.h>

int FuzzOpen(const char *Path, int Flags);
#define open FuzzOpen
#define main PanelmsgMain

#endif
