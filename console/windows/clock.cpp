// The clock every wait is measured by.
#include "platform.h"

#include <windows.h>

int64_t ClockMs(void)
{
    return static_cast<int64_t>(GetTickCount64());
}
