// Station blocks and their queues: the implicit queue of a station block
// that no ARRIVE or QUEUE precedes, parameter-selected storages, the
// PREEM: label and the removal block the end checks add for it.
#include <gtest/gtest.h>

#include <string>

#include "translate_fixture.h"

namespace kelvo::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture with no members of its own; each test drives the translator through TranslateTest's
// translate_fe, err_lines and first_error and then reads the engine tables through e_.
class StationQueueTest : public TranslateTest {};

// A machine taken straight after GENERATE: nothing names a queue there.
const char* k_seize_alone =
    "       SIMULATE\n"
    "       GENERATE  10,4\n"
    "       SEIZE     MACH\n"
    "       ADVANCE   8,3\n"
    "       RELEASE   MACH\n"
    "       TERMINATE 1\n"
    "       START     50\n"
    "       END\n";

// The base model's only queue is LINE and its station is MACH, so the names differ and station 1
// is given no implicit queue; queue_count stays at the single explicit queue.
TEST_F(StationQueueTest, SeizeAfterArriveHasNoImplicitQueue) {
  translate_fe(base_model());
  EXPECT_TRUE(err_lines().empty());
  EXPECT_EQ(e_->ent.q.queue_count, 1);
  EXPECT_EQ(e_->ent.st.station_implicit_queue[1], 0);
}

// With no ARRIVE or QUEUE before it, SEIZE MACH makes queue 1 under the station's own name, and
// station 1 records that queue's index 1 as its implicit queue.
TEST_F(StationQueueTest, SeizeWithoutArriveGetsTheStationsQueue) {
  translate_fe(k_seize_alone);
  EXPECT_TRUE(err_lines().empty());
  ASSERT_EQ(e_->ent.q.queue_count, 1);
  EXPECT_EQ(e_->ent.q.queue_name[1], e_->ent.st.station_name[1]);
  EXPECT_EQ(e_->ent.st.station_implicit_queue[1], 1);
  EXPECT_FALSE(e_->ctl.error_found);
}

// The second SEIZE MACH finds the station already has its implicit queue, so no second queue is
// made and queue_count stays at 1.
TEST_F(StationQueueTest, SecondSeizeOfTheSameStationKeepsOneQueue) {
  translate_fe(
      "       SIMULATE\n"
      "       GENERATE  10,4\n"
      "       SEIZE     MACH\n"
      "       RELEASE   MACH\n"
      "       SEIZE     MACH\n"
      "       RELEASE   MACH\n"
      "       TERMINATE 1\n"
      "       START     5\n"
      "       END\n");
  EXPECT_TRUE(err_lines().empty());
  EXPECT_EQ(e_->ent.q.queue_count, 1);
}

// Models refused with the first line of their report.
TEST_F(StationQueueTest, RefusedStationNames) {
  // Each case pairs a model with the first report line first_error returns for it: SEIZE claiming
  // MACH as an implicit queue before ARRIVE names MACH, ENTER P1 with only the named storage TANK
  // defined, and a PREEM: label placed on a GENERATE.
  const struct {
    std::string model;
    // The expected report lines keep their leading blank, as the translator writes them.
    const char* message;
  } cases[] = {
      {"       SIMULATE\n       GENERATE  10,4\n       SEIZE     MACH\n       RELEASE   MACH\n"
       "       ARRIVE    MACH\n       DEPART    MACH\n       TERMINATE 1\n       START     5\n       END\n",
       " Name in A operand used for implicit queue"},
      {"       SIMULATE\nTANK   CAPACITY  5\n       GENERATE  10,4\n       ENTER     P1\n       TERMINATE 1\n"
       "       START     5\n       END\n",
       " Parameter storages not properly defined"},
      {base_with(2, "PREEM: GENERATE  10,4"), "PREEM: illegally used. Use e.g. PREEM: GOTO"},
  };
  // The model is streamed after a failed check so the report shows which case broke.
  for (const auto& c : cases) EXPECT_EQ(first_error(c.model), c.message) << c.model;
}

// The reverse order of the first refused case: ARRIVE and DEPART make MACH a queue first, and the
// SEIZE that follows wants an implicit queue with that same name.
TEST_F(StationQueueTest, ImplicitQueueNameAlreadyAQueueIsReportedOnly) {
  translate_fe(
      "       SIMULATE\n"
      "       GENERATE  10,4\n"
      "       ARRIVE    MACH\n"
      "       DEPART    MACH\n"
      "       SEIZE     MACH\n"
      "       RELEASE   MACH\n"
      "       TERMINATE 1\n"
      "       START     5\n"
      "       END\n");
  // SEIZE could also be an address: the report carries the address hint.
  EXPECT_EQ(err_lines(), (Lines{" Implicit QUEUE name already used", " Error might possibly be due to first word being",
                                " an address, not an operation code", " Error found at the following statement:", "",
                                "          SEIZE     MACH"}));
  // A report, not a flagged error: the model still runs.
  EXPECT_FALSE(e_->ctl.error_found);
  // Because the name is already taken, station 1 records no implicit queue index.
  EXPECT_EQ(e_->ent.st.station_implicit_queue[1], 0);
}

// ENTER of storage 1 by its number asks for no implicit queue, even though no ARRIVE or QUEUE
// precedes it.
TEST_F(StationQueueTest, EnterOfANumberedStorageAsksForNoQueue) {
  translate_fe(
      "1      CAPACITY  2\n"
      "       SIMULATE\n"
      "       GENERATE  10,4\n"
      "       ENTER     1\n"
      "       ADVANCE   5\n"
      "       LEAVE     1\n"
      "       TERMINATE 1\n"
      "       START     5\n"
      "       END\n");
  EXPECT_TRUE(err_lines().empty());
  EXPECT_EQ(e_->ent.st.station_implicit_queue[1], 0);
}

// Unlike the refused TANK case, numbered storages 1 and 2 let ENTER P1 select a storage through
// the parameter.
TEST_F(StationQueueTest, EnterByParameterWithNumberedStoragesIsAccepted) {
  translate_fe(
      "       SIMULATE\n"
      "1      CAPACITY  5\n"
      "2      CAPACITY  5\n"
      "       GENERATE  10,4\n"
      "       ENTER     P1\n"
      "       LEAVE     P1\n"
      "       TERMINATE 1\n"
      "       START     5\n"
      "       END\n");
  EXPECT_TRUE(err_lines().empty());
  // Block 2 is the ENTER; its argument is -1 rather than the index of a storage.
  EXPECT_EQ(e_->blocks.block_arg[2], -1);
}

// Blocks are GENERATE, PREEMPT, ADVANCE, RETURN, TERMINATE and the labelled TERMINATE, so the
// PREEM: block is block 6 and carries k_preem_label_code as its label.
TEST_F(StationQueueTest, PreemLabelGetsTheRemovalCode) {
  translate_fe(
      "       SIMULATE\n"
      "       GENERATE  10,4\n"
      "       PREEMPT   MACH\n"
      "       ADVANCE   8\n"
      "       RETURN    MACH\n"
      "       TERMINATE 1\n"
      "PREEM: TERMINATE\n"
      "       START     5\n"
      "       END\n");
  EXPECT_TRUE(err_lines().empty());
  ASSERT_EQ(e_->blocks.block_count, 6);
  EXPECT_EQ(e_->blocks.block_label[6], k_preem_label_code);
  // Seeing the label sets preem_name_seen, which is what stops the end checks from adding a
  // removal block of their own.
  EXPECT_TRUE(e_->cs.flags.preem_name_seen);
}

// PREEMPT names PREEM: as its target but no block carries that label, so the end checks append one
// themselves.
TEST_F(StationQueueTest, PreemptToPreemWithoutSuchBlockAddsTheRemovalBlock) {
  translate_fe(
      "       SIMULATE\n"
      "       GENERATE  10,4\n"
      "       PREEMPT   MACH,PREEM:\n"
      "       ADVANCE   8\n"
      "       RETURN    MACH\n"
      "       TERMINATE 1\n"
      "       START     5\n"
      "       END\n");
  EXPECT_TRUE(err_lines().empty());
  // The five written blocks plus the appended one make 6.
  ASSERT_EQ(e_->blocks.block_count, 6);
  EXPECT_EQ(e_->blocks.block_op[6], bc::terminate);
  EXPECT_EQ(e_->blocks.block_label[6], k_preem_label_code);
  // The appended TERMINATE gets terminate entry 2 with value 0, and block 6's argument points to
  // that entry.
  ASSERT_EQ(e_->ent.term.terminate_count, 2);
  EXPECT_EQ(e_->ent.term.terminate_value[2], 0);
  EXPECT_EQ(e_->blocks.block_arg[6], 2);
  EXPECT_FALSE(e_->ctl.error_found);
}

// Here the model writes the PREEM: block itself, so the count stays at the 6 written blocks.
TEST_F(StationQueueTest, PreemptToPreemWithSuchBlockAddsNothing) {
  translate_fe(
      "       SIMULATE\n"
      "       GENERATE  10,4\n"
      "       PREEMPT   MACH,PREEM:\n"
      "       ADVANCE   8\n"
      "       RETURN    MACH\n"
      "       TERMINATE 1\n"
      "PREEM: TERMINATE 1\n"
      "       START     5\n"
      "       END\n");
  EXPECT_TRUE(err_lines().empty());
  EXPECT_EQ(e_->blocks.block_count, 6);
}

// The appended removal block would be block 1001, one past the table, so it is refused.
TEST_F(StationQueueTest, RemovalBlockBeyondTheBlockTableIsAnError) {
  // GENERATE, PREEMPT, 997 ADVANCE and TERMINATE fill the 1000 blocks.
  std::string model = "       SIMULATE\n       GENERATE  10\n       PREEMPT   MACH,PREEM:\n";
  for (int i = 0; i < 997; ++i) model += "       ADVANCE   1\n";
  model += "       TERMINATE 1\n       START     5\n       END\n";
  translate_fe(model);
  ASSERT_FALSE(err_lines().empty());
  EXPECT_EQ(err_lines()[0], " Too many blocks");
  // The table holds at its 1000 written blocks and error_found is set.
  EXPECT_EQ(e_->blocks.block_count, 1000);
  EXPECT_TRUE(e_->ctl.error_found);
}

}  // namespace
}  // namespace kelvo::test
