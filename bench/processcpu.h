#pragma once

// The processor time the whole process has used so far, all its threads
// together: a wait that spins shows here, not in the wall time.

#include <time.h>

inline double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
