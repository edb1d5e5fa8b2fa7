#include "support/board_fixture.h"

#include "board/tables.h"
#include "search/eval/personality.h"

void ensure_tables_initialised() {
    static bool done = false;
    if (done) return;
    done = true;
    apply_personality_defaults();
    init_precomputed_tables();
}
