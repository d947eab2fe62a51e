// Queues and tables at run time: zero-time stays, the DEPART error,
// queues by parameter, the frequency classes and the near-integer snap.
#include "runtime/queues_tables.h"

#include "runtime_test_support.h"
#include "support/packed_names.h"

namespace kelvo::test {
namespace {

class QueuesTables : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    e->ent.q.queue_count = 2;
    e->ent.q.queue_name[1] = pack6("WAITQ");
    e->ent.q.queue_name[2] = pack6("OTHER");
    // -1 marks a queue with no QTABLE. In QueueFromAParameter, queue 5 receives table 1 while
    // queue 4 keeps -1.
    e->ent.q.queue_map.fill(-1);
    e->act.cur_txn[tw::qtable_entry] = k_no_qtable_entry;
    clear_server_statistics(*e);
  }
  // Table 1: first class up to `lower`, `classes` classes of `width`.
  void table(int lower, int width, int classes) {
    e->ent.tab.table_count = 1;
    e->ent.tab.table_lower[1] = lower;
    e->ent.tab.table_width[1] = width;
    e->ent.tab.table_classes[1] = classes;
    // The counters are cleared after the new bounds are set.
    restart_table_statistics(*e);
  }
};

TEST_F(QueuesTables, SameClockDepartureFromAnEmptiedQueueIsAZeroStay) {
  e->run.clock = 4.0f;
  queue_entry_block(*e, 1);
  // Entry and departure at clock 4 make one entry with a zero stay, and the queue ends empty.
  depart_adset(*e, 1);
  EXPECT_EQ(e->srv.queue_entries[1], 1);
  EXPECT_EQ(e->srv.queue_zero_entries[1], 1);
  EXPECT_EQ(e->srv.queue_current[1], 0);
}

TEST_F(QueuesTables, ZeroStayIsADepartureAtTheClockOfTheTransactionsOwnEntry) {
  // Each transaction's marks are swapped into cur_marks before it acts, so one current slot plays
  // several transactions.
  TxnMarks waiter{};
  TxnMarks passer{};
  e->run.clock = 1.0f;
  queue_entry_block(*e, 1);  // the waiter enters at 1
  waiter = e->act.cur_marks;
  e->run.clock = 10.0f;
  e->act.cur_marks = passer;
  queue_entry_block(*e, 1);  // another enters at 10 and stays
  passer = e->act.cur_marks;
  e->act.cur_marks = waiter;
  depart_adset(*e, 1);  // the waiter leaves at 10: a stay of 9
  EXPECT_EQ(e->srv.queue_zero_entries[1], 0);
  e->act.cur_marks = TxnMarks{};
  queue_entry_block(*e, 1);
  queue_entry_block(*e, 2);  // in two queues at once
  depart_adset(*e, 1);       // through queue 1 while the other still waits there
  // The departure at clock 10 matches this transaction's own entry, so it is a zero stay even
  // though the passer is still in queue 1.
  EXPECT_EQ(e->srv.queue_zero_entries[1], 1);
  e->run.clock = 12.0f;
  depart_adset(*e, 2);
  // The entry was at 10 and the departure at 12, so there is no zero stay. After leaving both
  // queues, the transaction has no stays recorded.
  EXPECT_EQ(e->srv.queue_zero_entries[2], 0);
  EXPECT_EQ(e->act.cur_marks.queue_stays, 0);
  e->act.cur_marks = passer;
  depart_adset(*e, 1);  // entered at 10
  // The passer entered at 10 and leaves at 12, so the zero count stays at 1.
  EXPECT_EQ(e->srv.queue_zero_entries[1], 1);
  e->act.cur_marks = TxnMarks{};
  queue_entry_block(*e, 1);
  queue_entry_block(*e, 2);
  leave_queue_entries(*e);  // leaves the run while in both
  EXPECT_EQ(e->act.cur_marks.queue_stays, 0);
  depart_adset(*e, 1);  // leaves a queue it is not in: no zero stay
  EXPECT_EQ(e->srv.queue_zero_entries[1], 1);
  // Leaving the run clears the transaction's marks but not the contents of queue 2.
  EXPECT_EQ(e->srv.queue_current[2], 1);
}

TEST_F(QueuesTables, TimeIntegralOfTheContents) {
  e->run.clock = 1.0f;
  queue_entry_block(*e, 1);
  e->run.clock = 3.0f;
  queue_entry_block(*e, 1);
  e->run.clock = 4.0f;
  depart_adset(*e, 1);
  // 1 in the queue from 1 to 3, 2 from 3 to 4, 1 from 4 to 6.
  e->run.clock = 6.0f;
  // The area holds running offsets, so adding contents * clock gives the integral: 1 * (3 - 1) + 2
  // * (4 - 3) + 1 * (6 - 4) = 6.
  EXPECT_FLOAT_EQ(e->srv.queue_area[1] + e->srv.queue_current[1] * e->run.clock, 6.0f);
}

TEST_F(QueuesTables, DepartFromAnEmptyQueueEndsTheRun) {
  console_input("\n");
  EXPECT_TRUE(stops([&] { depart_adset(*e, 2); }));
  EXPECT_EQ(lines_of(out.str()).at(0), " Illegal use of DEPART. Contents of AD-set:     -1");
}

TEST_F(QueuesTables, QueueFromAParameter) {
  e->ent.par.param_count = 1;
  // Word 6 is read as parameter 1 when the queue number is negative.
  e->act.cur_txn[6] = 2.0;
  queue_entry_block(*e, -1);
  EXPECT_EQ(e->srv.queue_current[2], 1);
  // A QTABLE of queue 5 by its number tabulates the queue made now.
  e->ent.tab.table_count = 1;
  e->ent.tab.table_queue_name[1] = numeric_name_key(5);
  e->act.cur_txn[6] = 5.0;
  queue_entry_block(*e, -1);
  // The count grows to queue 5, and the QTABLE named by that number becomes bound to it.
  EXPECT_EQ(e->ent.q.queue_count, 5);
  EXPECT_EQ(e->srv.queue_current[5], 1);
  EXPECT_EQ(e->ent.q.queue_map[5], 1);
  EXPECT_EQ(e->ent.q.queue_map[4], -1);
  // A parameter of 0 names no queue and ends the run.
  e->act.cur_txn[6] = 0.0;
  console_input("\n");
  EXPECT_TRUE(stops([&] { queue_entry_block(*e, -1); }));
  EXPECT_NE(out.str().find(" Parameter has illegal negative or 0 value"), std::string::npos);
}

TEST_F(QueuesTables, TooManyQueuesFromAParameter) {
  e->ent.par.param_count = 1;
  e->act.cur_txn[6] = k_queue_limit + 1;
  console_input("\n");
  EXPECT_TRUE(stops([&] { depart_adset(*e, -1); }));
  EXPECT_NE(out.str().find(" Too many queues used"), std::string::npos);
}

TEST_F(QueuesTables, ValuesGoToTheirClasses) {
  // The classes are: up to 10, then (10, 15], (15, 20], (20, 25], and above 25 the overflow class
  // 5. Each upper bound belongs to its class.
  table(10, 5, 4);
  EXPECT_EQ(table_class_of(*e, 1, 10.0f), 1);
  EXPECT_EQ(table_class_of(*e, 1, -3.0f), 1);
  EXPECT_EQ(table_class_of(*e, 1, 10.1f), 2);
  EXPECT_EQ(table_class_of(*e, 1, 15.0f), 2);
  EXPECT_EQ(table_class_of(*e, 1, 15.01f), 3);
  EXPECT_EQ(table_class_of(*e, 1, 25.0f), 4);
  EXPECT_EQ(table_class_of(*e, 1, 25.1f), 5);
  EXPECT_EQ(table_class_of(*e, 1, 1.0e6f), 5);
  EXPECT_EQ(table_class_of(*e, 1, 2.35e17f), 5);  // beyond 2^31 classes: no integer overflow
}

TEST_F(QueuesTables, OverflowValuesAreSummed) {
  table(10, 5, 4);
  // 25.0 is the upper bound of class 4 and does not count as overflow.
  enter_table_value(*e, 1, 25.0f, 1);
  enter_table_value(*e, 1, 25.5f, 2);
  const auto& s = e->srv;
  EXPECT_EQ(s.table_freq[1][4], 1);
  EXPECT_EQ(s.table_freq[1][5], 2);
  // Weight 2 counts the value twice, as in the frequency.
  EXPECT_FLOAT_EQ(s.table_overflow_sum[1], 51.0f);
  EXPECT_EQ(s.table_entries[1], 3);
  EXPECT_FLOAT_EQ(s.table_sum[1], 25.0f + 2 * 25.5f);
  EXPECT_FLOAT_EQ(s.table_sumsq[1], 625.0f + 2 * 650.25f);
  EXPECT_FLOAT_EQ(s.table_min[1], 25.0f);
  EXPECT_FLOAT_EQ(s.table_max[1], 25.5f);
}

TEST_F(QueuesTables, NearIntegersSnapToTheNearestInteger) {
  table(10, 5, 4);
  // 9.99995 snaps to 10, which lands in class 1, whose upper bound is inclusive. 9.5 is left as it
  // is.
  enter_table_value(*e, 1, 9.99995f, 1);
  EXPECT_FLOAT_EQ(e->srv.table_max[1], 10.0f);
  EXPECT_EQ(e->srv.table_freq[1][1], 1);
  enter_table_value(*e, 1, 9.5f, 1);
  EXPECT_FLOAT_EQ(e->srv.table_min[1], 9.5f);
  enter_table_value(*e, 1, -2.99995f, 1);
  EXPECT_FLOAT_EQ(e->srv.table_min[1], -3.0f);
}

TEST_F(QueuesTables, QtableTabulatesTheTimeInTheQueue) {
  table(0, 1, 10);
  e->ent.q.queue_map[1] = 1;
  e->ent.q.qtable_count = 1;
  e->run.clock = 2.0f;
  queue_entry_block(*e, 1);
  // Word 4 holds the entry clock while the transaction is in a tabulated queue.
  EXPECT_EQ(e->act.cur_txn[4], 2.0);
  e->run.clock = 5.0f;
  depart_adset(*e, 1);
  EXPECT_EQ(e->act.cur_txn[4], k_no_qtable_entry);
  EXPECT_EQ(e->srv.table_entries[1], 1);
  // Departure at 5 after entry at 2 tabulates 3 and clears the word.
  EXPECT_FLOAT_EQ(e->srv.table_sum[1], 3.0f);
}

TEST_F(QueuesTables, NestedQtableQueuesEnteredAtDifferentTimesEndTheRun) {
  table(0, 1, 10);
  e->ent.q.queue_map[1] = 1;
  e->ent.q.queue_map[2] = 1;
  e->ent.q.qtable_count = 2;
  e->run.clock = 2.0f;
  queue_entry_block(*e, 1);
  e->run.clock = 3.0f;
  console_input("\n");
  // Both queues feed table 1, and the second entry comes at a later clock than the first.
  EXPECT_TRUE(stops([&] { queue_entry_block(*e, 2); }));
  const auto lines = lines_of(out.str());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], " Illegal nesting of queues using QTABLEs. When nested each");
  EXPECT_EQ(lines[1], " transaction's entry into tables must be at SAME time");
  EXPECT_EQ(lines[2], " Run program repeatedly with one table at a time!");
}

TEST_F(QueuesTables, SavevaluesStartFromTheirInitialValues) {
  e->ent.sv.savevalue_count = 1;
  e->ent.sv.savevalue_init[1] = 2.5;
  e->ent.sv.savevalue_value.set(1, 9.0, e->changes);
  e->ent.sv.savevalue_value.set(300, 4.0, e->changes);
  // Savevalues within the count return to their initial values, and those beyond it, such as 300,
  // return to 0.
  setup_savevalues_and_records(*e);
  EXPECT_EQ(e->ent.sv.savevalue_value[1], 2.5);
  EXPECT_EQ(e->ent.sv.savevalue_value[300], 0.0);
}

}  // namespace
}  // namespace kelvo::test
