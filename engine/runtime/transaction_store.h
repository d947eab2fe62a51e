// Transaction store and chains: the record pool with its free list, the
// future-events chain (time ascending, priority descending, first come
// first served), the waiting lines, the batch of events due now, and the
// start-of-run set-up with the first arrival of every GENERATE block.
// Records are named by their index r (1-based); no allocation.
#pragma once

#include <array>

#include "model/codes.h"
#include "model/engine.h"
#include "model/numbers.h"

namespace kelvo {

// Word of parameter j (1..param_count) in a transaction.
inline constexpr int parameter_word(int j) { return tw::first_param + j - 1; }
// Parameter j of the active transaction exists: 1..param_count and a word
// of its record.
bool has_parameter(const Engine& e, int j);

void start_run_transactions(Engine& e);
void init_free_chain(Engine& e);
// Files the active transaction in `chain` by its key (move time on the
// future-events chain, then priority), behind its equals.
void insert_event_chain(Engine& e, int chain);
// insert_event_chain(k_future_chain), worked out for that chain and given
// the move time word rounded to single precision (the block that computed
// it has it at hand).
void insert_future_event(Engine& e, real4 move_time);
// Files the active transaction at the head of `chain` (by its key instead
// when the head has a higher priority).
void insert_chain_front(Engine& e, int chain);
// Files the active transaction, a waiter of station s woken to retry that
// found no room, back where it stood in the station's line: behind the
// waiters of higher priority and those of its own priority that arrived
// before it (its arrival order is cur_marks.line_arrival).
void return_to_station_line(Engine& e, int s);
// Files the active transaction on waiting line `chain` by priority, in
// front of the records of equal priority.
void insert_chain_ahead_of_equals(Engine& e, int chain);
// `record` becomes the head of `chain`, in front of `old_head` (0: the
// chain was empty).
void link_chain_entry(Engine& e, int chain, int old_head, int record);
// `record` is linked into `chain` directly behind `predecessor`; when that
// was the tail, `record` becomes the tail.
void chain_relink(Engine& e, int chain, int predecessor, int record);
// Takes `record` off `chain` into the active transaction and frees it.
void unlink_transaction(Engine& e, int record, int chain);
// unlink_transaction of the first record of the future-events chain (the
// chain is not empty); returns its next-block word.
real8 unlink_first_event(Engine& e);
// Waiter `record` leaves the line of `station` and is filed in place (the
// active transaction is not touched) in the batch of events due now.
void remove_from_chain_and_count(Engine& e, int station, int record);
// A waiting record moved onto the future-events chain in place, not
// copied through the active transaction (which keeps its own words): it
// leaves waiting chain `chain`, may take a new move time and priority (its
// marks are e.txn.txn_marks[record]), and is filed as insert_event_chain
// (due_now false) or in the batch of events due now (due_now true).
void take_off_waiting_chain(Engine& e, int record, int chain);
void set_record_key(Engine& e, int record, real4 time, real8 priority);
void file_taken_record(Engine& e, int record, bool due_now);
void enter_station_waiting_line(Engine& e, int b, int s);
// The number that " Unspecified error nr " shows: which check of the
// store found the pool full or a chain corrupt.
enum class StoreError : int {
  no_free_record = 1,        // no free record, or a bad chain when one is taken
  future_chain_negative = 2, // the future-events chain's count fell below 0
  bad_unlink = 3,            // a record unlinked from a chain it is not on
};
[[noreturn]] void report_transaction_overflow(Engine& e, StoreError nr);

// A copy of the active transaction while a routine takes other records
// into it: only the words of a record, its marks and its block are kept
// (the rest of the active transaction is not touched by the store).
struct KeptTxn {
  std::array<real8, k_max_txn_words + 2> words;  // 1..n in use
  TxnMarks marks{};
  int4 block = 0;
  int n = 0;
};
void keep_txn(const Engine& e, KeptTxn& k);
void restore_txn(Engine& e, const KeptTxn& k);

// Base word of record r: its identity in printed lists.
inline int record_base_word(const Engine& e, int r) { return (r - 1) * e.txn.txn_rec_words + 1; }
// Words of a stored record, read for ordering and reports.
inline real4 record_word(const Engine& e, int r, int i) { return e.txn.txn_pool[ix(record_base_word(e, r) + i)]; }
inline real4 record_move_time(const Engine& e, int r) { return e.txn.txn_time[ix(r)]; }
real8 record_priority(const Engine& e, int r);

}  // namespace kelvo
