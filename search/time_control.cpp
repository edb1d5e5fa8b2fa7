#include "search/time_control.h"

ClockTime search_start_time = {0, 0};

void read_clock() { search_start_time = read_wall_clock(); }

int get_elapsed_centiseconds() {
    ClockTime now = read_wall_clock();
    // The millisecond term is truncated toward zero, as the clock's users expect.
    long long cs = (now.seconds - search_start_time.seconds) * 100 +
                   static_cast<long long>((now.milliseconds - search_start_time.milliseconds) * 0.1);
    return static_cast<int>(cs);
}
