#pragma once

// Whether this process may run on more than one processor (taskset and cpusets restrict it).
// Work is shared with a second thread only then: two threads taking turns on one core would only
// add their switching and hand-overs.
bool HasSecondProcessor();
