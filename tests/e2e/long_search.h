// A position whose search is still running when a test sends its next line: the
// engine needs many seconds for its 8 plies here (about 17 s where the initial
// position takes half a second), so even a machine ten times faster is far from done
// when the line arrives. A test that needs a running search sees a thinking line
// first (with `post`), then sends.
#pragma once

// The well-known perft position: pins, captures and castling for both sides.
inline const char* const LONG_SEARCH_FEN = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

// A black reply that is legal after each of white's 48 moves in LONG_SEARCH_FEN.
inline const char* const LONG_SEARCH_BLACK_REPLY = "a8b8";

// The start of a thinking line of the second iteration, the first one a search
// prints under xboard once `post` is on; and of any thinking line under UCI.
inline const char* const XBOARD_FIRST_THINKING_LINE = "\n  2 ";
inline const char* const UCI_THINKING_LINE = "\ninfo depth ";
