#include "support/eval_positions.h"

#include <cctype>

#include "search/eval/attack_maps.h"
#include "search/eval/fast_eval.h"
#include "support/board_fixture.h"

void EvalTest::SetUpTestSuite() { ensure_tables_initialised(); }

std::string mirrored_fen(const char* fen) {
    std::string text(fen);
    std::string fields[4];
    int field = 0;
    for (char c : text) {
        if (c == ' ') {
            if (++field > 3) break;
            continue;
        }
        fields[field] += c;
    }
    // Placement: ranks in reverse order, colours swapped.
    std::string ranks[8];
    int r = 0;
    for (char c : fields[0]) {
        if (c == '/') {
            ++r;
            continue;
        }
        ranks[r] += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                 : static_cast<char>(std::toupper(c));
    }
    std::string out;
    for (int i = 7; i >= 0; --i) {
        out += ranks[i];
        if (i > 0) out += '/';
    }
    out += fields[1] == "w" ? " b " : " w ";
    std::string rights;
    for (char c : std::string("KQkq")) {
        char wanted = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                  : static_cast<char>(std::toupper(c));
        if (fields[2].find(wanted) != std::string::npos) rights += c;
    }
    out += rights.empty() ? "-" : rights;
    out += ' ';
    if (fields[3].size() == 2) {
        out += fields[3][0];
        out += fields[3][1] == '3' ? '6' : '3';
    } else {
        out += '-';
    }
    return out;
}

void prepare_piece_terms(Position& pos) {
    evaluate_fast(pos);
    build_attack_maps(pos);
}
