// The clock every wait is measured by.
#include "platform.h"

#include <time.h>

int64_t ClockMs(void)
{
    struct timespec Now;
    if (clock_gettime(CLOCK_MONOTONIC, &Now) != 0)
        return 0; // not on any system this runs on: the waits end at once
    return static_cast<int64_t>(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}
