// Block dispatcher. Takes the active transaction as the event loop hands
// it over; runs the block routines in sequence by a switch on the block
// code and ends when a routine has filed or destroyed the transaction.
// GENERATE's creation limit and the end-of-run arrival are tested here.
#include "runtime/block_dispatcher.h"

#include <limits>
#include <string>

#include "io/fixed_format.h"
#include "model/code_placement.h"
#include "model/engine.h"
#include "runtime/builtin_programs.h"
#include "runtime/event_loop.h"
#include "runtime/flow_blocks.h"
#include "runtime/generate_advance_terminate.h"
#include "runtime/if_block.h"
#include "runtime/let_priority_blocks.h"
#include "runtime/print_blocks.h"
#include "runtime/print_trace.h"
#include "runtime/queues_tables.h"
#include "runtime/run_errors.h"
#include "runtime/servers.h"
#include "runtime/transaction_store.h"
#include "runtime/waitif.h"
#include "support/output_files.h"

namespace kelvo {

namespace {

int code_of(const Engine& e, int b) {
  if (b < 1 || b > k_block_capacity) return 0;
  return e.blocks.block_op[ix(b)];
}

// Where the active transaction goes after a block: on to `block`, whose
// code was read as it was chosen, or back to the event loop (the code
// k_to_event_loop) when the block routine has filed or destroyed it.
struct NextBlock {
  int block;
  int code;
};
// No block code: the block table holds 16-bit codes.
constexpr int k_to_event_loop = std::numeric_limits<int>::min();
static_assert(std::numeric_limits<int2>::min() > k_to_event_loop);

constexpr NextBlock back_to_event_loop() { return {0, k_to_event_loop}; }

// Whether the routine just run has filed the active transaction in a line
// or chain, or destroyed it: the transaction left the active chain. Such a
// routine sets the next-block word to -1. Every block is entered with the
// number of the block (1 or more) in that word, and a routine that lets
// the transaction go on leaves it there or puts the block it chose (the
// block a staggering WAITIF goes back to is 1 or more), so the sign tells.
inline bool transaction_left_active_chain(const Engine& e) { return e.act.cur_txn[tw::next_block] < 0.0; }

// GENERATE block b has made the most transactions one may: under the
// front end a warning and the GENERATE stops creating (false); on the
// console it ends the run (the lines go to the report channel).
KELVO_COLD bool generate_maximum_reached(Engine& e, int b) {
  const int warning_unit = open_warning_unit(e);
  const int unit = e.ctl.java_mode ? warning_unit : e.rep.out_unit;
  if (e.ctl.java_mode) e.ch.write(unit, "** WARNING **");
  e.ch.write(unit, io::Rec().lit(" Simulation stopped after ").lit(std::to_string(k_generate_maximum)).lit(" transactions = maximum"));
  e.ch.write(unit, io::Rec().lit(" have come out of GENERATE block, block ").i(b, 5));
  if (e.ctl.java_mode) return false;
  report_block_error(e);
}

// GENERATE limits: false when the arrival creates nothing.
inline bool generate_may_create(Engine& e, int b) {
  if (e.run.clock == e.run.end_time && e.run.next_step_code != step::reset) return false;
  const int4 limit = e.blocks.generate_limit[ix(b)];
  const std::int64_t made =
      static_cast<std::int64_t>(e.blocks.block_entries[ix(b)]) + e.run.generated_before_reset[ix(b)];
  if (made < limit) return true;
  if (limit < k_generate_maximum) return false;
  return generate_maximum_reached(e, b);
}

// Block b as the transaction's next one; never a GENERATE block.
inline NextBlock next_block_checked(Engine& e, int b) {
  e.act.cur_marks.station = 0;
  const int code = code_of(e, b);
  if (code == bc::generate) stop_with_block(e, " Transaction tries to enter GENERATE = block ", b);
  return {b, code};
}

// Block b, chosen by a routine as the transaction's next one. Only a
// chosen block can lead back to a block passed before, so a transaction
// looping through blocks that take no time counts a step of the run here
// (a straight line of blocks ends within the block table).
inline NextBlock jump_to(Engine& e, int b) {
  count_run_step(e);
  return next_block_checked(e, b);
}

// The block a routine chose and put in the transaction's next-block word.
inline NextBlock chosen_block(Engine& e) { return jump_to(e, trunc_i32(e.act.cur_txn[tw::next_block])); }

// The transaction leaves block b for the block after it.
inline NextBlock pass_on(Engine& e, int b) {
  auto& cur = e.act.cur_txn;
  const real8 here = b;
  cur[tw::current_block] = here;
  cur[tw::next_block] = here + 1.0;  // exact: block numbers are small
  return next_block_checked(e, b + 1);
}

// After a routine that may file the transaction: back to the event loop,
// or on after block b.
inline NextBlock pass_on_unless_left(Engine& e, int b) {
  return transaction_left_active_chain(e) ? back_to_event_loop() : pass_on(e, b);
}

// After a routine that may file the transaction: back to the event loop,
// or to the block the routine chose.
inline NextBlock chosen_unless_left(Engine& e) {
  return transaction_left_active_chain(e) ? back_to_event_loop() : chosen_block(e);
}

// Block b (code 1..53, not GENERATE) is entered: counted and traced.
inline void enter_block(Engine& e, int b, int code) {
  e.blocks.block_entries[ix(b)] += 1;
  if (e.run.trace_switch) write_trace_line(e, b, code, 0);
}

// A block whose routine this version does not have; codes outside 1..53
// and the codes of control statements. Counted and traced as it is
// entered, then the run stops.
[[noreturn]] KELVO_COLD void refuse_block(Engine& e, int b, int code) {
  if (code >= 1) e.blocks.block_entries[ix(b)] += 1;
  if (e.run.trace_switch) write_trace_line(e, b, code, 0);
  if (const BlockCodeInfo& info = block_code_info(code);
      !info.runnable && (info.cls == StatementClass::block || info.cls == StatementClass::form))
    refuse_block_code(e, code);
  stop_with_block(e, " Wrong operation code in block ", b);
}

// ---- One step per block code: the block is entered (a GENERATE counts
// its creation only), its routine runs, and the step says where the
// transaction goes.

inline NextBlock generate_step(Engine& e, int b) {
  if (!generate_may_create(e, b)) return back_to_event_loop();
  e.blocks.block_entries[ix(b)] += 1;
  generate_block(e, b);
  return pass_on(e, b);
}

// A routine after which the transaction always goes on to the next block.
template <void (*routine)(Engine&, int)>
inline NextBlock step_then_pass_on(Engine& e, int b, int code) {
  enter_block(e, b, code);
  routine(e, b);
  return pass_on(e, b);
}

// A routine that may file the transaction, else it goes on to the next block.
template <void (*routine)(Engine&, int)>
inline NextBlock step_then_pass_on_unless_left(Engine& e, int b, int code) {
  enter_block(e, b, code);
  routine(e, b);
  return pass_on_unless_left(e, b);
}

// A routine that always files or destroys the transaction.
template <void (*routine)(Engine&, int)>
inline NextBlock step_then_leave(Engine& e, int b, int code) {
  enter_block(e, b, code);
  routine(e, b);
  return back_to_event_loop();
}

// QUEUE and DEPART of the queue that block b names.
inline void queue_entry_of_block(Engine& e, int b) { queue_entry_block(e, e.blocks.block_arg[ix(b)]); }
inline void depart_of_block(Engine& e, int b) { depart_adset(e, e.blocks.block_arg[ix(b)]); }

inline NextBlock print_step(Engine& e, int b, int code) {
  enter_block(e, b, code);
  print_block(e, b, code);
  return pass_on(e, b);
}

inline NextBlock goto_step(Engine& e, int b, int code) {
  enter_block(e, b, code);
  return jump_to(e, probability_branch(e, b));
}

inline NextBlock if_step(Engine& e, int b, int code) {
  enter_block(e, b, code);
  return jump_to(e, exec_if_block(e, b));
}

inline NextBlock split_step(Engine& e, int b, int code) {
  enter_block(e, b, code);
  split_block(e, b);
  return chosen_block(e);
}

// A WAITIF routine: the transaction waits, or goes on to the block the
// routine chose (the next one, or back up for a staggering WAITIF).
template <void (*routine)(Engine&, int)>
inline NextBlock step_then_chosen_unless_left(Engine& e, int b, int code) {
  enter_block(e, b, code);
  routine(e, b);
  return chosen_unless_left(e);
}

// Filed again at its move time behind the events of equal time and
// priority: the others due now move first.
inline NextBlock priority_step(Engine& e, int b, int code) {
  enter_block(e, b, code);
  priority_block(e, b, code);
  auto& cur = e.act.cur_txn;
  cur[tw::current_block] = b;
  cur[tw::next_block] = b + 1;
  insert_event_chain(e, k_future_chain);
  return back_to_event_loop();
}

// Block b, of block code `code`, is run.
KELVO_HOT_INLINE NextBlock run_block(Engine& e, int b, int code) {
  switch (code) {
    case bc::generate: return generate_step(e, b);
    case bc::advance: return step_then_leave<advance_block>(e, b, code);
    case bc::terminate: return step_then_leave<terminate_block>(e, b, code);
    // Stations, queues and tables.
    case bc::enter:
    case bc::seize: return step_then_pass_on_unless_left<enter_or_seize_block>(e, b, code);
    case bc::preempt: return step_then_pass_on_unless_left<preempt_block>(e, b, code);
    case bc::preempt_after_priority: return step_then_pass_on_unless_left<preempt_by_priority_block>(e, b, code);
    case bc::leave:
    case bc::release: return step_then_pass_on<leave_or_release_block>(e, b, code);
    case bc::return_: return step_then_pass_on<return_block>(e, b, code);
    case bc::queue:
    case bc::arrive: return step_then_pass_on<queue_entry_of_block>(e, b, code);
    case bc::depart: return step_then_pass_on<depart_of_block>(e, b, code);
    // Choosing, copying and merging.
    case bc::goto_:
    case bc::goto_form: return goto_step(e, b, code);
    case bc::split: return split_step(e, b, code);
    case bc::assemble: return step_then_pass_on_unless_left<assemble_block>(e, b, code);
    case bc::select:
    case bc::let_minmax: return step_then_pass_on<let_minmax_block>(e, b, code);
    case bc::let_minmax_run: return step_then_pass_on<exec_let_minmax>(e, b, code);
    case bc::tabulate: return step_then_pass_on<record_value_extremes>(e, b, code);
    case bc::special: return step_then_pass_on<resolve_block_operands>(e, b, code);
    case bc::print:
    case bc::print_open:
    case bc::print_attribute:
    case bc::print_attribute_open: return print_step(e, b, code);
    // Conditions.
    case bc::if_form:
    case bc::if_:
    case bc::if_test_form: return if_step(e, b, code);
    case bc::waitif_station:
    case bc::waitif: return step_then_chosen_unless_left<waitif_block>(e, b, code);
    case bc::waitif_retest: return step_then_chosen_unless_left<retest_waitif_entry>(e, b, code);
    // Assignments.
    case bc::let:
    case bc::let_expression:
    case bc::let_form: return step_then_pass_on<let_savevalue_block>(e, b, code);
    case bc::let_param:
    case bc::let_param_form: return step_then_pass_on<let_parameter_block>(e, b, code);
    case bc::priority:
    case bc::let_priority:
    case bc::let_priority_plus:
    case bc::let_priority_minus: return priority_step(e, b, code);
    default: refuse_block(e, b, code);
  }
}

// The first block of the transaction the event loop hands over with its
// next-block word x: a delay ends at -b, where it was still counted in
// block b, and goes on after it.
inline NextBlock first_block(Engine& e, real8 x) {
  if (x >= 0.0) {
    const int b = trunc_i32(x);
    return {b, code_of(e, b)};
  }
  const int b = trunc_i32(-x);
  if (b >= 1 && b <= k_block_capacity) e.blocks.block_current[ix(b)] -= 1;
  return pass_on(e, b);
}

}  // namespace

// Each block routine ends its step one way: the transaction goes on to a
// block, or it has left the active chain and the event loop takes the next
// event.
void dispatch_block(Engine& e, real8 x) {
  NextBlock at = first_block(e, x);
  while (at.code != k_to_event_loop) {
    e.act.cur_block = at.block;
    at = run_block(e, at.block, at.code);
  }
}

void trace_count_changes(Engine& e) {
  int marked = 0;
  for (int b = 1; b <= e.blocks.block_count; ++b) {
    const int4 now = e.blocks.block_current[ix(b)];
    if (now > e.run.last_block_current[ix(b)]) marked = b;
    e.run.last_block_current[ix(b)] = now;
  }
  if (marked > 0 && e.run.trace_switch && e.blocks.block_op[ix(marked)] != bc::advance)
    write_trace_line(e, marked, e.blocks.block_op[ix(marked)], -1);
}

void refuse_block_code(Engine& e, int code) {
  run_error(e, io::Rec().lit(" Block code").i(code, 3).lit(" cannot be run by this version"));
}

}  // namespace kelvo
