// The event loop of one run: takes the future events in order, advances
// the clock, hands each transaction to the block dispatcher, corrects
// the block counts at the end and writes the run's standard report.
#pragma once

#include "model/engine.h"

namespace kelvo {

void run_event_loop(Engine& e);
void find_last_due_event(Engine& e, real4 t);
// Under the front end, once the run-time limit is past (run_time_exceeded):
// " Program run time exceeds limit" and the stop. In a run the run ends
// with its report and no block line (the limit is not the fault of a
// block); elsewhere (a model or a file being read) the engine stops. The
// statement reader and a read that skips a very long line reach it
// through the hook table.
void stop_if_run_time_exceeded(Engine& e);

// One step of a run's work: an event, a block entry, a test of a waiting
// condition. Reading the clock costs more than a step, so the steps count
// down and the limit is looked at every few thousand of them: neither a
// transaction looping through blocks that take no time nor a long scan of
// waiters outruns it.
inline void count_run_step(Engine& e) {
  if (--e.run.limit_check_countdown <= 0) stop_if_run_time_exceeded(e);
}

}  // namespace kelvo
