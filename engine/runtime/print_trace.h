// The trace of block entries and the small output routines of the
// built-in programs: the end of the side output.
#pragma once

namespace kelvo {

struct Engine;

// Trace line of the active transaction's entry into block b of code
// `code` (back not 0: it came back to the block), written while tracing
// is switched on.
void write_trace_line(Engine& e, int b, int code, int back);

}  // namespace kelvo
