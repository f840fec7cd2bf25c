#pragma once

// Whether this process may run on more than one processor (taskset and cpusets restrict it):
// work is only handed to a second thread when the two can run at once.
bool HasSecondProcessor();
