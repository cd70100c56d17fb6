/*
 * Preloaded into a program under test: its monotonic clock starts at
 * SHIM_UP_SECONDS, as on a machine up that long, and runs on from there, so
 * that a test sees the program's waits where a clock of milliseconds in 32
 * bits wraps (2147483.648 s, 24.9 days, signed; twice that unsigned). Both
 * of glibc's names for the call are taken: a 32-bit build with 64-bit time
 * calls the second.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* What the clock is moved by: from the first reading on, the same. */
static int64_t ExtraSeconds(clockid_t Clock, int64_t Now)
{
    static int64_t Extra = -1;
    const char *Up = getenv("SHIM_UP_SECONDS");
    if (Clock != CLOCK_MONOTONIC || Up == NULL)
        return 0;
    if (Extra < 0)
        Extra = atoll(Up) - Now;
    return Extra;
}

static void *Real(const char *Name)
{
    return dlsym(RTLD_NEXT, Name);
}

int clock_gettime(clockid_t Clock, struct timespec *Now)
{
    int (*Call)(clockid_t, struct timespec *);
    void *Symbol = Real("clock_gettime");
    memcpy(&Call, &Symbol, sizeof Call); /* a function's address as dlsym gives it */
    int Result = Call(Clock, Now);
    if (Result == 0)
        Now->tv_sec = (time_t)(Now->tv_sec + ExtraSeconds(Clock, Now->tv_sec));
    return Result;
}

/* glibc's timespec with 64-bit seconds on a 32-bit machine. */
struct Timespec64 {
    int64_t Seconds;
    int32_t Nanoseconds, Padding;
};

int __clock_gettime64(clockid_t Clock, struct Timespec64 *Now);

int __clock_gettime64(clockid_t Clock, struct Timespec64 *Now)
{
    int (*Call)(clockid_t, struct Timespec64 *);
    void *Symbol = Real("__clock_gettime64");
    memcpy(&Call, &Symbol, sizeof Call);
    int Result = Call(Clock, Now);
    if (Result == 0)
        Now->Seconds += ExtraSeconds(Clock, Now->Seconds);
    return Result;
}
