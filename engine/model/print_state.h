// State of the PRINT blocks between block entries (which stored text waits
// for its attribute value) and the output limit of PRINT. Written by the
// PRINT routines (engine/runtime/print_blocks); the waiting row lives for
// the whole process.
#pragma once

#include "model/numbers.h"

namespace kelvo {

struct PrintState {
  // Row of the text that waits for its attribute value while
  // ReportState::print_state is set. print_entity_statistics.
  int4 waiting_row = 0;
  // The output limit: while it is in force and fewer lines than the limit
  // have been printed, PRINT writes nothing. Nothing switches it on; the
  // PRINT routines test it and count their lines.
  bool output_limit_on = false;
  int4 output_limit = 0;
  int4 lines_printed = 0;
};

}  // namespace kelvo
