// Program entry (placeholder until the start-up sequence is built).
#include <cstdio>

#include "platform/platform.h"

int main() {
    init_standard_streams();
    printf("Welcome to Brisquel Version rev 11 ZQ!\n\n");
    char line[260];
    while (input_read_line(line, sizeof line)) {
    }
    return 0;
}
