/*
 * Counts the processors the affinity mask allows, falling back to the hardware thread count when
 * the mask cannot be read.
 */
#include "convert/SecondProcessor.h"

#include <sched.h>

#include <thread>

bool HasSecondProcessor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::thread::hardware_concurrency() > 1;
    return CPU_COUNT(&allowed) > 1;
}
