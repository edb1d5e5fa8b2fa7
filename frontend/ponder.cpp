// Pondering is not built yet: ponder returns at once, and the command loop then
// reads the next line as it would after a pondering search.
#include "frontend/ponder.h"

#include "platform/platform.h"

void ponder() {}

unsigned input_available() { return input_bytes_waiting(); }
