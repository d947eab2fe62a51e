// Transaction pool and chains. Takes the active transaction and a chain
// number; files it in the chain's order, takes records back into the
// active transaction, and sets up the pool and the first arrivals at the
// start of each run. Links are record indices; every index is checked.
#include "runtime/transaction_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/chain_index.h"

#include "io/fixed_format.h"
#include "model/code_placement.h"
#include "model/engine.h"
#include "runtime/event_loop.h"
#include "runtime/generate_advance_terminate.h"
#include "runtime/print_trace.h"
#include "runtime/queues_tables.h"
#include "runtime/random_streams.h"
#include "runtime/run_errors.h"
#include "runtime/waitif.h"
#include "support/diagnostics.h"
#include "support/stop.h"

namespace kelvo {

namespace {


bool chain_ok(const Engine& e, int chain) { return chain >= k_future_chain && chain <= e.txn.chain_count; }
// A record that has been taken since the run started (a later one is on no
// chain and its words are not set).
bool record_ok(const Engine& e, int record) { return record >= 1 && record < e.txn.fresh_record; }

// The key a record is filed by on `chain`: its move time on the
// future-events chain (0 on a waiting line) and its priority.
real4 key_time(const Engine& e, int chain, int record) { return chain == k_future_chain ? record_move_time(e, record) : 0.0f; }

// Whether record `first` is filed at or before record `second` by key
// (time, then higher priority first).
bool key_at_or_before(const Engine& e, int chain, int first, int second) {
  const real4 ta = key_time(e, chain, first), tb = key_time(e, chain, second);
  if (ta != tb) return ta < tb;
  return e.txn.txn_priority[ix(first)] >= e.txn.txn_priority[ix(second)];
}

// Arrival order a came before b in a station's line. The orders count
// round; the waiters of one line at one time lie far less than 2^31
// arrivals apart, so the difference taken as signed tells.
bool arrived_before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

// Takes the records of `chain` out of its index; the chain is walked from
// then on.
void drop_index(Engine& e, int chain) {
  for (int r = e.txn.chain_head[ix(chain)]; r != 0; r = e.txn.txn_next[ix(r)]) unindex_record(e, chain, r);
  e.txn.index.indexed[ix(chain)] = false;
}

// The chain has left key order (a record was filed out of it), so an index
// would no longer answer: the chain is walked until it is empty again.
void give_up_index(Engine& e, int chain) {
  drop_index(e, chain);
  e.txn.index.walk_only[ix(chain)] = true;
}

// `chain` has grown long: its sorted part (on the future-events chain the
// records behind the batch due now) goes into the index, in chain order,
// unless the chain is out of key order.
void build_index(Engine& e, int chain) {
  TxnStore& t = e.txn;
  int r = chain == k_future_chain && t.batch_last != 0 ? t.txn_next[ix(t.batch_last)] : t.chain_head[ix(chain)];
  for (int before = 0; r != 0; before = r, r = t.txn_next[ix(r)]) {
    if (before != 0 && !key_at_or_before(e, chain, before, r)) {
      give_up_index(e, chain);
      return;
    }
    index_record(e, chain, r, key_time(e, chain, r), t.txn_priority[ix(r)], true);
  }
  t.index.indexed[ix(chain)] = true;
}

// After a filing that walked `walked` records from the tail: a chain that
// has grown long is indexed from then on, once a walk has been long too.
// A chain filed at its tail (a first-come-first-served line) stays walked,
// whatever its length, since its walks stop after one step.
inline void index_if_long(Engine& e, int chain, int walked) {
  const ChainIndex& x = e.txn.index;
  if (walked > k_index_above && e.txn.chain_size[ix(chain)] > k_index_above && !x.indexed[ix(chain)] && !x.walk_only[ix(chain)])
    build_index(e, chain);
}

// Adds `record`, just linked into the sorted part of `chain`, to the chain's
// index. A record filed behind its equals takes the next filing order, one
// filed in front of them the previous one. When its neighbours in the
// chain are not in key order with it, the chain is walked from then on.
void index_linked_record(Engine& e, int chain, int record, bool behind) {
  TxnStore& t = e.txn;
  if (!t.index.indexed[ix(chain)]) return;
  const int before = t.txn_prev[ix(record)], after = t.txn_next[ix(record)];
  const bool ordered = (before == 0 || !record_indexed(e, before) || key_at_or_before(e, chain, before, record)) &&
                       (after == 0 || !record_indexed(e, after) || key_at_or_before(e, chain, record, after));
  if (!ordered) {
    give_up_index(e, chain);
    return;
  }
  index_record(e, chain, record, key_time(e, chain, record), t.txn_priority[ix(record)], behind);
}

// The record a new record with key (time, priority) is filed behind,
// found by a walk from the chain's tail (a chain without an index, or the
// batch due now in front of the sorted part, from `from` on): the last
// record whose key is at or before it.
int walk_to_place(const Engine& e, int chain, int from, real4 time, real8 pr) {
  const TxnStore& t = e.txn;
  int q = from;
  while (q != 0) {
    const real4 tq = chain == k_future_chain ? record_move_time(e, q) : 0.0f;
    if (!(time < tq || (time == tq && pr > t.txn_priority[ix(q)]))) break;
    q = t.txn_prev[ix(q)];
  }
  return q;
}

// The same, counting in `walked` the records passed.
int walk_to_place(const Engine& e, int chain, int from, real4 time, real8 pr, int& walked) {
  const TxnStore& t = e.txn;
  int q = from;
  int n = 0;
  while (q != 0) {
    const real4 tq = chain == k_future_chain ? record_move_time(e, q) : 0.0f;
    if (!(time < tq || (time == tq && pr > t.txn_priority[ix(q)]))) break;
    q = t.txn_prev[ix(q)];
    ++n;
  }
  walked = n;
  return q;
}

// Whether a record with key (time, priority) is filed in front of record
// `other` of the future-events chain: its time is earlier, or the same with a
// higher priority.
inline bool files_before(const Engine& e, real4 time, real8 pr, int other) {
  const real4 tq = record_move_time(e, other);
  return time < tq || (time == tq && pr > e.txn.txn_priority[ix(other)]);
}

// The record a new record is filed behind on the future-events chain
// while the chain's sorted part (behind the batch due now) is in key
// order, when it files before the tail: the place a walk from the tail
// would find, found by walking from both ends of the sorted part at once
// (one step each way per round) until one walk finds it. The walk from
// the tail passes the records that the new one files before; in key
// order those are a tail of the sorted part, so the first record it files
// before, sought from the front, has the same place in front of it.
int place_in_sorted_events(const Engine& e, real4 time, real8 pr) {
  const TxnStore& t = e.txn;
  const int tail = t.chain_tail[k_future_chain];
  const int first = t.batch_last != 0 ? t.txn_next[ix(t.batch_last)] : t.chain_head[k_future_chain];
  if (first == 0 || files_before(e, time, pr, first)) {
    // In front of the whole sorted part: on into the batch due now.
    return t.batch_last != 0 ? walk_to_place(e, k_future_chain, t.batch_last, time, pr) : 0;
  }
  // Behind `first`, in front of the tail: the front walk ends at the tail
  // at the latest, the back walk at `first`.
  int front = t.txn_next[ix(first)];
  int back = t.txn_prev[ix(tail)];
  for (;;) {
    if (files_before(e, time, pr, front)) return t.txn_prev[ix(front)];
    if (!files_before(e, time, pr, back)) return back;
    front = t.txn_next[ix(front)];
    back = t.txn_prev[ix(back)];
  }
}

// `record` now holds the active transaction: noted under every facility
// that the transaction holds.
[[gnu::noinline]] void note_holder_record(Engine& e, int record) {
  FacilityHolders& h = e.txn.holders;
  for (int s = e.act.cur_marks.held, n = 0; s >= 1 && s <= k_station_limit && n < k_station_limit; s = h.next[ix(s)], ++n)
    h.record[ix(s)] = record;
}

// Block code of the block a record moves to next (0 when none).
int next_block_code(const Engine& e, double next_word) {
  const int b = trunc_i32(next_word < 0 ? -next_word : next_word);
  if (b < 1 || b > e.blocks.block_count) return 0;
  return e.blocks.block_op[ix(b)];
}

// Takes the first free record for `chain` and files the active
// transaction's words into it; its move time is `move_time`, the move time
// word rounded to single precision (given by the caller, which has it at
// hand, so that the filing need not wait to read it back).
KELVO_HOT_INLINE int take_free_record(Engine& e, int chain, real4 move_time) {
  TxnStore& t = e.txn;
  if (t.free_head <= 0 || !chain_ok(e, chain) || t.chain_size[ix(chain)] < 0) report_transaction_overflow(e, StoreError::no_free_record);
  const int record = t.free_head;
  // Each word is rounded to single precision as it is filed; the five
  // fixed words are copied without a loop.
  real4* w = &t.txn_pool[ix(record_base_word(e, record))];
  const real8* c = e.act.cur_txn.data();
  w[tw::move_time] = move_time;
  w[tw::next_block] = static_cast<real4>(c[tw::next_block]);
  w[tw::priority] = static_cast<real4>(c[tw::priority]);
  w[tw::qtable_entry] = static_cast<real4>(c[tw::qtable_entry]);
  w[tw::current_block] = static_cast<real4>(c[tw::current_block]);
  for (int i = tw::first_param, n = t.txn_words; i <= n; ++i) w[i] = static_cast<real4>(c[i]);
  t.txn_priority[ix(record)] = c[tw::priority];
  t.txn_time[ix(record)] = move_time;
  t.txn_marks[ix(record)] = e.act.cur_marks;
  if (record == t.fresh_record) {
    // Never used: the free records behind it are the next ones in the pool.
    t.fresh_record = record + 1;
    t.free_head = record < t.txn_slots ? record + 1 : 0;
  } else {
    t.free_head = t.txn_next[ix(record)];
  }
  t.txn_chain[ix(record)] = chain;
  if (e.act.cur_marks.held != 0 && t.holders.wanted) note_holder_record(e, record);
  return record;
}

// Takes `record` off `chain` (its links, its place in the chain's index and
// the chain's count); the record itself is left as it is.
KELVO_HOT_INLINE void take_off_chain(Engine& e, int record, int chain) {
  TxnStore& t = e.txn;
  const int before = t.txn_prev[ix(record)];
  const int after = t.txn_next[ix(record)];
  if (before > 0) {
    t.txn_next[ix(before)] = after;
  } else {
    t.chain_head[ix(chain)] = after;
  }
  if (after > 0) {
    t.txn_prev[ix(after)] = before > 0 ? before : 0;
  } else {
    t.chain_tail[ix(chain)] = before > 0 ? before : 0;
  }
  if (t.index.indexed[ix(chain)]) unindex_record(e, chain, record);
  t.chain_size[ix(chain)] -= 1;
  // A chain grown short is walked again; an empty one is in key order.
  if (t.index.indexed[ix(chain)] && t.chain_size[ix(chain)] < k_index_below) drop_index(e, chain);
  if (t.chain_size[ix(chain)] == 0) t.index.walk_only[ix(chain)] = false;
}

}  // namespace

bool has_parameter(const Engine& e, int j) {
  return j >= 1 && j <= e.ent.par.param_count && parameter_word(j) < static_cast<int>(e.act.cur_txn.size());
}

real8 record_priority(const Engine& e, int r) { return e.txn.txn_priority[ix(r)]; }

void keep_txn(const Engine& e, KeptTxn& k) {
  k.n = std::min(e.txn.txn_words, k_max_txn_words);
  for (int i = 1; i <= k.n; ++i) k.words[ix(i)] = e.act.cur_txn[ix(i)];
  k.marks = e.act.cur_marks;
  k.block = e.act.cur_block;
}

void restore_txn(Engine& e, const KeptTxn& k) {
  for (int i = 1; i <= k.n; ++i) e.act.cur_txn[ix(i)] = k.words[ix(i)];
  e.act.cur_marks = k.marks;
  e.act.cur_block = k.block;
}

void init_free_chain(Engine& e) {
  TxnStore& t = e.txn;
  // Every record is free, in pool order. The records not yet used are not
  // linked one by one: the free list runs on from a record that was never
  // used to the next record of the pool (take_free_record), so a run
  // touches only the records it uses.
  t.free_head = t.txn_slots > 0 ? 1 : 0;
  t.fresh_record = 1;
  t.line_arrivals = 0;
  for (int k = k_future_chain; k <= t.chain_count; ++k) {
    t.chain_head[ix(k)] = 0;
    t.chain_tail[ix(k)] = 0;
    t.chain_size[ix(k)] = 0;
  }
  clear_chain_index(e);
  t.holders.record.fill(0);
  t.holders.next.fill(0);
  t.stays.free_head = 0;
  t.stays.fresh = 1;
}


void link_chain_entry(Engine& e, int chain, int old_head, int record) {
  TxnStore& t = e.txn;
  t.txn_prev[ix(record)] = 0;
  t.txn_next[ix(record)] = old_head;
  if (old_head != 0) {
    t.txn_prev[ix(old_head)] = record;
  } else {
    t.chain_tail[ix(chain)] = record;
  }
  t.chain_head[ix(chain)] = record;
}

void chain_relink(Engine& e, int chain, int predecessor, int record) {
  TxnStore& t = e.txn;
  const int after = t.txn_next[ix(predecessor)];
  t.txn_next[ix(record)] = after;
  t.txn_prev[ix(record)] = predecessor;
  if (after != 0) {
    t.txn_prev[ix(after)] = record;
  } else {
    t.chain_tail[ix(chain)] = record;
  }
  t.txn_next[ix(predecessor)] = record;
}

namespace {

// Files `record`, taken for `chain` with move time `move_time`, in the
// chain's order.
KELVO_HOT_INLINE void file_in_order(Engine& e, int chain, int record, real4 move_time) {
  TxnStore& t = e.txn;
  const real4 time = chain == k_future_chain ? move_time : 0.0f;
  const real8 pr = t.txn_priority[ix(record)];
  int predecessor = 0;
  int walked = 0;
  // A time or priority that is not a number has no place in key order.
  if (chain == k_future_chain && (std::isnan(time) || std::isnan(pr))) t.index.walk_only[k_future_chain] = true;
  if (!t.index.indexed[ix(chain)]) {
    // A short chain's walk is not counted: it cannot make the chain indexed.
    if (chain == k_future_chain && !t.index.walk_only[k_future_chain] && t.chain_size[k_future_chain] <= k_index_above) {
      const int tail = t.chain_tail[k_future_chain];
      predecessor = tail == 0 || !files_before(e, time, pr, tail) ? tail : place_in_sorted_events(e, time, pr);
    } else if (t.chain_size[ix(chain)] <= k_index_above) {
      predecessor = walk_to_place(e, chain, t.chain_tail[ix(chain)], time, pr);
    } else {
      predecessor = walk_to_place(e, chain, t.chain_tail[ix(chain)], time, pr, walked);
    }
  } else {
    // Filed in the index behind its equals: the record before it there is
    // the one a walk from the tail would stop at.
    predecessor = index_record(e, chain, record, time, pr, true);
    if (predecessor == 0 && chain == k_future_chain && t.batch_last != 0) {
      // Every record of the sorted part comes after it: the walk goes on
      // into the batch due now, and only right behind the batch does the
      // record stay in the sorted part.
      predecessor = walk_to_place(e, chain, t.batch_last, time, pr);
      if (predecessor != t.batch_last) unindex_record(e, chain, record);
    }
  }
  if (predecessor != 0) {
    chain_relink(e, chain, predecessor, record);
  } else {
    link_chain_entry(e, chain, t.chain_head[ix(chain)], record);
  }
  t.chain_size[ix(chain)] += 1;
  index_if_long(e, chain, walked);
}

// Files `record`, taken for the future-events chain, in the batch due now.
KELVO_HOT_INLINE void file_due_now(Engine& e, int record) {
  TxnStore& t = e.txn;
  if (t.chain_head[k_future_chain] == 0) {
    t.txn_prev[ix(record)] = 0;
    t.txn_next[ix(record)] = 0;
    t.chain_head[k_future_chain] = record;
    t.chain_tail[k_future_chain] = record;
    t.batch_last = record;
  } else if (t.batch_last == 0) {
    link_chain_entry(e, k_future_chain, t.chain_head[k_future_chain], record);
    t.batch_last = record;
  } else {
    const real8 pr = t.txn_priority[ix(record)];
    const real4 time = record_move_time(e, record);
    // Of two waiters woken from station lines, the one that joined its
    // line first moves first; its move time says so too, unless a retry
    // that found no room has set it to that retry's clock.
    const TxnMarks& marks = t.txn_marks[ix(record)];
    int predecessor = t.batch_last;
    while (predecessor != 0) {
      const real8 ahead_priority = t.txn_priority[ix(predecessor)];
      const TxnMarks& ahead_marks = t.txn_marks[ix(predecessor)];
      const bool both_station_waiters = marks.station != 0 && ahead_marks.station != 0;
      const bool earlier = both_station_waiters ? arrived_before(marks.line_arrival, ahead_marks.line_arrival)
                                                : time < record_move_time(e, predecessor);
      if (pr > ahead_priority || (pr == ahead_priority && earlier)) {
        predecessor = t.txn_prev[ix(predecessor)];
      } else {
        break;
      }
    }
    if (predecessor != 0) {
      const bool was_last = predecessor == t.batch_last;
      chain_relink(e, k_future_chain, predecessor, record);
      if (was_last) t.batch_last = record;
    } else {
      // It would go ahead of the whole batch. A waiter released by a
      // WAITIF on a station (whichever retry mark raised its priority)
      // goes behind a head that is about to enter the station or seize
      // it instead: a waiter that the same exit let in. So it finds the
      // station as that entry leaves it: a storage that a partial LEAVE
      // left short of full only until its waiting ENTER fills it again
      // stays full for the WAITIF.
      const int h = t.chain_head[k_future_chain];
      const int record_code = next_block_code(e, record_word(e, record, tw::next_block));
      const int head_code = next_block_code(e, record_word(e, h, tw::next_block));
      const bool released_station_waiter =
          t.txn_marks[ix(record)].retry != retry_mark::none && (record_code == bc::waitif || record_code == bc::waitif_station);
      if (released_station_waiter && record_move_time(e, h) <= time && (head_code == bc::enter || head_code == bc::seize)) {
        chain_relink(e, k_future_chain, h, record);
        // Behind a batch of one, it stands at the head of the sorted part,
        // which it may have put out of key order.
        if (h == t.batch_last) {
          const int after = t.txn_next[ix(record)];
          if (after != 0 && !key_at_or_before(e, k_future_chain, record, after)) t.index.walk_only[k_future_chain] = true;
          index_linked_record(e, k_future_chain, record, true);
        }
      } else {
        link_chain_entry(e, k_future_chain, h, record);
      }
    }
  }
  t.chain_size[k_future_chain] += 1;
}

}  // namespace

void insert_event_chain(Engine& e, int chain) {
  const real4 move_time = static_cast<real4>(e.act.cur_txn[tw::move_time]);
  file_in_order(e, chain, take_free_record(e, chain, move_time), move_time);
}

void insert_future_event(Engine& e, real4 move_time) {
  file_in_order(e, k_future_chain, take_free_record(e, k_future_chain, move_time), move_time);
}

void insert_chain_front(Engine& e, int chain) {
  TxnStore& t = e.txn;
  if (chain_ok(e, chain) && t.chain_head[ix(chain)] != 0 && e.act.cur_txn[tw::priority] < t.txn_priority[ix(t.chain_head[ix(chain)])]) {
    insert_event_chain(e, chain);
    return;
  }
  const int record = take_free_record(e, chain, static_cast<real4>(e.act.cur_txn[tw::move_time]));
  link_chain_entry(e, chain, t.chain_head[ix(chain)], record);
  if (chain != k_future_chain || t.batch_last == 0) index_linked_record(e, chain, record, false);
  t.chain_size[ix(chain)] += 1;
}

void return_to_station_line(Engine& e, int s) {
  TxnStore& t = e.txn;
  const int chain = station_chain(s);
  const int record = take_free_record(e, chain, static_cast<real4>(e.act.cur_txn[tw::move_time]));
  const real8 pr = t.txn_priority[ix(record)];
  const std::uint32_t arrival = t.txn_marks[ix(record)].line_arrival;
  // Walked from the head: a woken waiter stood near it (the line is
  // served from the head), so few records are passed.
  int after = t.chain_head[ix(chain)];
  while (after != 0) {
    const real8 pq = t.txn_priority[ix(after)];
    if (pr > pq || (pr == pq && arrived_before(arrival, t.txn_marks[ix(after)].line_arrival))) break;
    after = t.txn_next[ix(after)];
  }
  const int before = after != 0 ? t.txn_prev[ix(after)] : t.chain_tail[ix(chain)];
  if (before != 0) {
    chain_relink(e, chain, before, record);
  } else {
    link_chain_entry(e, chain, t.chain_head[ix(chain)], record);
  }
  t.chain_size[ix(chain)] += 1;
  if (t.index.indexed[ix(chain)]) {
    // The index orders equals by their filing: it can take the record as
    // the first or the last of its equals, not between two of them.
    const bool first = before == 0 || t.txn_priority[ix(before)] != pr;
    const bool last = after == 0 || t.txn_priority[ix(after)] != pr;
    if (first || last) {
      index_linked_record(e, chain, record, !first);
    } else {
      give_up_index(e, chain);
    }
  }
}

void insert_chain_ahead_of_equals(Engine& e, int chain) {
  TxnStore& t = e.txn;
  const int record = take_free_record(e, chain, static_cast<real4>(e.act.cur_txn[tw::move_time]));
  const real8 pr = t.txn_priority[ix(record)];
  int predecessor = 0;
  if (t.index.indexed[ix(chain)]) {
    predecessor = index_record(e, chain, record, 0.0f, pr, false);
  } else {
    for (int r = t.chain_head[ix(chain)]; r != 0 && t.txn_priority[ix(r)] > pr; r = t.txn_next[ix(r)]) predecessor = r;
  }
  if (predecessor != 0) {
    chain_relink(e, chain, predecessor, record);
  } else {
    link_chain_entry(e, chain, t.chain_head[ix(chain)], record);
  }
  t.chain_size[ix(chain)] += 1;
}

void take_off_waiting_chain(Engine& e, int record, int chain) {
  // Checked as unlink_transaction checks it.
  if (!record_ok(e, record) || !chain_ok(e, chain) || e.txn.txn_chain[ix(record)] != chain) report_transaction_overflow(e, StoreError::bad_unlink);
  take_off_chain(e, record, chain);
}

void set_record_key(Engine& e, int record, real4 time, real8 priority) {
  TxnStore& t = e.txn;
  // Rounded to single precision in the record as a filing rounds them.
  real4* w = &t.txn_pool[ix(record_base_word(e, record))];
  w[tw::move_time] = time;
  w[tw::priority] = static_cast<real4>(priority);
  t.txn_time[ix(record)] = time;
  t.txn_priority[ix(record)] = priority;
}

void file_taken_record(Engine& e, int record, bool due_now) {
  TxnStore& t = e.txn;
  // Checked as take_free_record checks the chain.
  if (t.chain_size[k_future_chain] < 0) report_transaction_overflow(e, StoreError::no_free_record);
  t.txn_chain[ix(record)] = k_future_chain;
  if (due_now) {
    file_due_now(e, record);
  } else {
    file_in_order(e, k_future_chain, record, record_move_time(e, record));
  }
}

namespace {

// Takes `record`, checked to be on `chain`, out of it into the active
// transaction and frees it.
KELVO_HOT_INLINE void unlink_checked(Engine& e, int record, int chain) {
  TxnStore& t = e.txn;
  const real4* w = &t.txn_pool[ix(record_base_word(e, record))];
  real8* c = e.act.cur_txn.data();
  c[tw::move_time] = w[tw::move_time];
  c[tw::next_block] = w[tw::next_block];
  c[tw::priority] = t.txn_priority[ix(record)];
  c[tw::qtable_entry] = w[tw::qtable_entry];
  c[tw::current_block] = w[tw::current_block];
  for (int i = tw::first_param, n = t.txn_words; i <= n; ++i) c[i] = w[i];
  e.act.cur_marks = t.txn_marks[ix(record)];
  const int before = t.txn_prev[ix(record)];
  take_off_chain(e, record, chain);
  t.txn_next[ix(record)] = t.free_head;
  t.txn_prev[ix(record)] = 0;
  t.txn_chain[ix(record)] = 0;
  t.free_head = record;
  if (chain == k_future_chain) {
    // A batch that ended with this record now ends with its predecessor; a
    // batch of this record alone is over.
    if (t.batch_last == record) t.batch_last = before > 0 ? before : 0;
    const int h = t.chain_head[k_future_chain];
    if (h != 0 && record_move_time(e, h) >= e.run.clock) e.run.next_event_time = record_move_time(e, h);
    if (e.run.next_event_time > e.run.end_time || h == 0) e.run.next_event_time = e.run.end_time;
  }
}

}  // namespace

void unlink_transaction(Engine& e, int record, int chain) {
  // A record that is not on `chain` (or a number outside the pool or the
  // chains) would corrupt the links: it is a fatal chain error.
  if (!record_ok(e, record) || !chain_ok(e, chain) || e.txn.txn_chain[ix(record)] != chain) report_transaction_overflow(e, StoreError::bad_unlink);
  unlink_checked(e, record, chain);
}

real8 unlink_first_event(Engine& e) {
  // The head of the future-events chain is on it: nothing to check.
  const int record = e.txn.chain_head[k_future_chain];
  const real8 next_block = record_word(e, record, tw::next_block);
  unlink_checked(e, record, k_future_chain);
  return next_block;
}

void remove_from_chain_and_count(Engine& e, int station, int record) {
  // The record moves in place: the active transaction is not touched.
  take_off_waiting_chain(e, record, station_chain(station));
  const double block = record_word(e, record, tw::current_block);
  if (record_word(e, record, tw::move_time) >= 0.0f) {
    const int b = trunc_i32(block);
    if (b >= 1 && b <= e.blocks.block_count) e.blocks.block_current[ix(b)] -= 1;
    // The block it will retry is carried as an integer mark.
    e.txn.txn_marks[ix(record)].station = trunc_i32(record_word(e, record, tw::next_block));
  } else if (station >= 1 && station < static_cast<int>(e.srv.station_contents.size())) {
    e.srv.station_contents.add(ix(station), 1, e.changes);
  }
  file_taken_record(e, record, true);
}

void enter_station_waiting_line(Engine& e, int b, int s) {
  auto& cur = e.act.cur_txn;
  if (b >= 1 && b <= e.blocks.block_count) e.blocks.block_entries[ix(b)] -= 1;
  const int c = trunc_i32(cur[tw::current_block]);
  const bool c_ok = c >= 1 && c <= e.blocks.block_count;
  if (c_ok && e.ent.par.trace_number_wanted_a && e.run.trace_switch && e.blocks.block_op[ix(c)] == bc::advance)
    write_trace_line(e, c, bc::advance, 0);
  const int f = e.act.cur_marks.station;
  if (c_ok) e.blocks.block_current[ix(c)] += 1;
  if (f == b && static_cast<double>(e.run.clock) == cur[tw::move_time]) {
    insert_chain_front(e, station_chain(s));
  } else {
    e.act.cur_marks.line_arrival = ++e.txn.line_arrivals;
    insert_event_chain(e, station_chain(s));
  }
  cur[tw::next_block] = -1.0;
}

void report_transaction_overflow(Engine& e, StoreError nr) {
  if (e.txn.txn_rec_words <= 1) report_zero_division(e);
  write_error_line(e, io::Rec().lit(" Unspecified error nr ").i(static_cast<int>(nr), 4).str());
  write_error_line(e, " Check in output below if very long waiting lines or extended stop time");
  write_error_line(e, " Is LEAVE, RELEASE or RETURN block missing?");
  run_error(e, io::Rec().lit(" Are too many transactions at same time in system?"));
}

void start_run_transactions(Engine& e) {
  TxnStore& t = e.txn;
  t.batch_last = 0;
  e.run.txn_counter = 0;
  e.run.report_written = false;
  e.run.preemption_happened = false;
  const int n = parameter_word(e.ent.par.param_count);
  if (e.ent.par.param_count < 0 || n + 1 > k_max_txn_words) {
    write_error_message(e, too_many<"parameters">());
    stop_program(e);
  }
  t.txn_words = n;
  t.txn_rec_words = n + 2;
  t.txn_slots = k_pool_words / t.txn_rec_words;
  // The future-events chain, a line per station, one per queue and the
  // WAITIF chain, at their fixed numbers.
  t.chain_count = k_max_chains;
  // Only PREEMPT looks for a facility's holder.
  t.holders.wanted = e.blocks.has_preempt();
  e.run.next_event_time = e.run.end_time;
  init_free_chain(e);
  start_waitif_entries(e);
  auto& cur = e.act.cur_txn;
  for (int b = 1; b <= e.blocks.block_count; ++b) {
    if (e.blocks.block_op[ix(b)] != bc::generate) continue;
    const int g = e.blocks.block_arg[ix(b)];
    if (g < 1 || g >= static_cast<int>(e.ent.gen.generate_first_time.size())) continue;
    // First creation time: a value >= 0 is the time itself, -1000 asks
    // for one inter-arrival time, another -i names decimal constant i.
    const real4 offset = static_cast<real4>(e.ent.gen.generate_first_time[ix(g)]);
    real4 first = 0.0f;
    if (offset >= 0.0f) {
      first = offset;
    } else if (offset == -1000.0f) {
      e.act.cur_txn[tw::next_block] = b;
      first = generate_interval(e, g);
      if (first < 0.0f) stop_with_block(e, " Negative IAT in block ", b);
    } else {
      const int i = trunc_i32(-offset);
      first = i <= e.ent.dec.decimal_count && i < static_cast<int>(e.ent.dec.decimal_value.size()) ? e.ent.dec.decimal_value[ix(i)] : 0.0f;
    }
    // The priority operand is the value itself: priorities down to
    // -k_priority_max are legal, so a negative value cannot name a decimal.
    const real4 priority = e.ent.gen.generate_priority[ix(g)];
    if (priority > e.run.max_priority) e.run.max_priority = priority;
    cur[tw::move_time] = first;
    cur[tw::next_block] = b;
    cur[tw::priority] = priority;
    cur[tw::qtable_entry] = k_no_qtable_entry;
    // A first arrival starts clean: every further word, the hidden
    // parameters included, and every mark.
    for (int i = tw::current_block; i < static_cast<int>(cur.size()); ++i) cur[ix(i)] = 0.0;
    e.act.cur_marks = TxnMarks{};
    insert_event_chain(e, k_future_chain);
  }
  find_last_due_event(e, 0.0f);
}

}  // namespace kelvo
