// Models built to overflow each table, the numbering rules of numbered
// storages, the station blocks' operands and the GENERATE and ADVANCE
// time rows: every overflow gives its own message, never a write past
// the end of a table.
#include <gtest/gtest.h>

#include <string>

#include "translate_fixture.h"
#include "support/diagnostics.h"
#include "support/output_files.h"
#include "support/packed_names.h"
#include "support/statement_reader.h"
#include "support/stop.h"
#include "support/text_routines.h"

namespace kelvo::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture with no members of its own; tests read the stop flag stopped_ and the engine tables
// through the TranslateTest base.
class LimitTest : public TranslateTest {};

// Joins n copies of a statement, each ended with a newline, for filling a table.
std::string repeat(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line + "\n";
  return out;
}

// Gives a distinct three-letter name for each i below 676: i = 27 gives "QBB".
std::string letters3(int i) {
  std::string s = "Q";
  s += static_cast<char>('A' + i / 26);
  s += static_cast<char>('A' + i % 26);
  return s;
}

// Wraps blocks between a GENERATE and a TERMINATE, adding two blocks and one terminate entry to
// whatever the test supplies.
std::string frame(const std::string& blocks) {
  return "       SIMULATE\n       GENERATE  10\n" + blocks + "       TERMINATE 1\n       START     1\n       END\n";
}

// ---- Table capacities.

TEST_F(LimitTest, ThousandBlocksAreAccepted) {
  // 998 ADVANCE blocks plus the frame's two fill the table at exactly 1000.
  EXPECT_EQ(first_error(frame(repeat("       ADVANCE   1", 998))), "");
  EXPECT_EQ(e_->blocks.block_count, 1000);
}

// 999 + 2 asks for block 1001: translation stops and the table holds at 1000.
TEST_F(LimitTest, BlockThousandAndOneStops) {
  EXPECT_EQ(first_error(frame(repeat("       ADVANCE   1", 999))), " Too many blocks");
  EXPECT_TRUE(stopped_);
  EXPECT_EQ(e_->blocks.block_count, 1000);
}

// The 601st queue is refused while 600 are kept; this sets error_found instead of stopping the
// run.
TEST_F(LimitTest, TooManyQueues) {
  std::string blocks;
  for (int i = 0; i < 601; ++i) blocks += "       ARRIVE    " + letters3(i) + "\n";
  EXPECT_EQ(first_error(frame(blocks)), " Too many queues or AD sets");
  EXPECT_TRUE(e_->ctl.error_found);
  EXPECT_EQ(e_->ent.q.queue_count, 600);
}

// Names X$V1000 to X$V1200 give 201 distinct savevalues, and the 201st is refused while 200 are
// kept.
TEST_F(LimitTest, TooManyNamedSavevalues) {
  std::string lets;
  for (int i = 0; i < 201; ++i) lets += "       LET       X$V" + std::to_string(1000 + i) + "=1\n";
  EXPECT_EQ(first_error(lets + frame("")), " Too many savevalues with names");
  EXPECT_EQ(e_->ent.sv.savevalue_count, 200);
}

// The 601st station stops translation instead of only setting error_found.
TEST_F(LimitTest, TooManyStationsStops) {
  std::string blocks;
  for (int i = 0; i < 601; ++i) blocks += "       SEIZE     " + letters3(i) + "\n";
  EXPECT_EQ(first_error(frame(blocks)), " Too many facilities and storages");
  EXPECT_TRUE(stopped_);
}

// The 500 written TERMINATE blocks plus the frame's one make 501; the table keeps 500.
TEST_F(LimitTest, TooManyTerminateBlocks) {
  EXPECT_EQ(first_error(frame(repeat("       TERMINATE 1", 500))), " Too many TERMINATE blocks");
  EXPECT_EQ(e_->ent.term.terminate_count, 500);
}

// 200 written GENERATE blocks plus the frame's one make 201; the table keeps 200.
TEST_F(LimitTest, TooManyGenerateBlocks) {
  EXPECT_EQ(first_error(frame(repeat("       GENERATE  10", 200))), " Too many GENERATE blocks");
  EXPECT_EQ(e_->ent.gen.generate_count, 200);
}

// 700 lines of three decimals ask for 2100 entries; the table keeps its 2000.
TEST_F(LimitTest, TooManyDecimalNumbers) {
  EXPECT_EQ(first_error(frame(repeat("       ADVANCE   2.5,1.5,3.5", 700))), " Too many decimal numbers");
  EXPECT_EQ(e_->ent.dec.decimal_count, 2000);
}

// ---- Numbered and named storages.

TEST_F(LimitTest, NumberedStoragesInOrder) {
  // Each numbered storage appears as a station named by its number, with a queue of the same
  // number.
  const std::string model = "1      CAPACITY  2\n2      CAPACITY  2\n3      CAPACITY  2\n" + frame("");
  EXPECT_EQ(first_error(model), "");
  EXPECT_EQ(dump_entities(*e_), (Lines{"station 1 1 cap=2", "station 2 2 cap=2", "station 3 3 cap=2", "queue 1 1",
                                       "queue 2 2", "queue 3 3", "terminate 1 1", "steps 2"}));
}

// The missing storage 2 is filled in with the shared capacity 2 and the numeric key for 2 as its
// name.
TEST_F(LimitTest, GapWithEqualCapacitiesIsFilled) {
  EXPECT_EQ(first_error("1      CAPACITY  2\n3      CAPACITY  2\n" + frame("")), "");
  EXPECT_EQ(e_->ent.st.storage_count, 3);
  EXPECT_EQ(e_->ent.st.station_capacity[2], 2);
  EXPECT_EQ(e_->ent.st.station_name[2], numeric_name_key(2));
}

// A gap between storages of different capacity cannot be filled, so translation stops with a
// two-line report.
TEST_F(LimitTest, GapWithDifferentCapacitiesStops) {
  translate_fe("1      CAPACITY  2\n3      CAPACITY  4\n" + frame(""));
  EXPECT_TRUE(stopped_);
  EXPECT_EQ(err_lines(), (Lines{" Gap in numbers of storages, but capacity of storage  1",
                                " differs from capacity of storage  3"}));
}

TEST_F(LimitTest, FirstNumberedStorageMustBeOne) {
  EXPECT_EQ(first_error("2      CAPACITY  2\n" + frame("")), " First numerical storage must be 1");
}

// A numbered storage after a named one is reported but not flagged as an error, and no storage is
// counted.
TEST_F(LimitTest, NumberedAfterNamedStorageIsReportedAndIgnored) {
  EXPECT_EQ(first_error("TANK   CAPACITY  5\n1      CAPACITY  2\n" + frame("")),
            " Numerical STORAGES must come before named ones");
  EXPECT_FALSE(e_->ctl.error_found);
  EXPECT_EQ(e_->ent.st.storage_count, 0);
}

TEST_F(LimitTest, StorageOutOfOrderIsReported) {
  EXPECT_EQ(first_error("1      CAPACITY  2\n2      CAPACITY  2\n2      CAPACITY  2\n" + frame("")),
            " Storage already defined");
}

// The default capacity is 2,000,000,000. ENTER and LEAVE are blocks 2 and 3, and both point at
// station 1.
TEST_F(LimitTest, CapacityWithoutOperandGetsDefault) {
  EXPECT_EQ(first_error("TANK   CAPACITY\n" + frame("       ENTER     TANK\n       LEAVE     TANK\n")), "");
  EXPECT_EQ(e_->ent.st.station_capacity[1], 2000000000);
  EXPECT_EQ(e_->blocks.block_arg[2], 1);
  EXPECT_EQ(e_->blocks.block_arg[3], 1);
}

// ---- Station blocks.

TEST_F(LimitTest, EnterOfUndefinedStorage) {
  // The name is reported on its own line, before the reason.
  translate_fe(frame("       ENTER     TANK\n"));
  EXPECT_EQ(err_lines().at(0), " TANK   is");
  EXPECT_EQ(err_lines().at(1), " storage for which capacity has not been defined");
}

// No compile error, but the warnings file gets a block of two warnings, framed by lines of 62
// stars.
TEST_F(LimitTest, ReleaseBeforeSeizeWarnsTwice) {
  EXPECT_EQ(first_error(frame("       RELEASE   PUMP\n")), "");
  const std::string stars(62, '*');
  EXPECT_EQ(file_lines("m.WRN"), (Lines{stars, " WARNING: RELEASE comes before SEIZE for facility PUMP", stars,
                                        " WARNING: RELEASE lacks corresponding SEIZE in segment",
                                        " Result output might hence be misleading"}));
}

// With SEIZE first in the segment the warnings file stays empty.
TEST_F(LimitTest, ReleaseAfterItsSeizeWritesNoWarning) {
  EXPECT_EQ(first_error(frame("       SEIZE     PUMP\n       RELEASE   PUMP\n")), "");
  EXPECT_TRUE(file_lines("m.WRN").empty());
}

// 21 is the length of the replaced RELEASE statement. Both ENTER and LEAVE use X$UNITS as their
// unit count, so each adds a row to the sna_b tables: kind savevalue, value 1 for the model's
// first savevalue.
TEST_F(LimitTest, SnaUnitCountIsLinkedToItsEntity) {
  std::string model = "TANK   CAPACITY  5\n       LET       X$UNITS=2\n" + base_with(4, "       ENTER     TANK,X$UNITS");
  model.replace(model.find("       RELEASE   MACH"), 21, "       LEAVE     TANK,X$UNITS");
  ASSERT_TRUE(translate_fe(model));
  EXPECT_FALSE(e_->ctl.error_found);
  const auto& st = e_->ent.st;
  ASSERT_EQ(st.sna_b_count, 2);
  EXPECT_EQ(st.sna_b_kind[1], opnd::savevalue);
  EXPECT_EQ(st.sna_b_value[1], 1);
  EXPECT_EQ(e_->blocks.block_units[3], -100);
}

// A constant 0 as the unit count is refused.
TEST_F(LimitTest, EnterWithZeroUnitsIsRefused) {
  translate_fe("TANK   CAPACITY  5\n" + base_with(4, "       ENTER     TANK,0"));
  EXPECT_EQ(err_lines().at(0), " Illegal 0 in B operand");
}

// ---- GENERATE and ADVANCE.

TEST_F(LimitTest, GenerateWithZeroLimitWarns) {
  // A GENERATE whose fourth operand is 0 compiles but leaves a warning naming block 1.
  EXPECT_EQ(first_error("       SIMULATE\n       GENERATE  10,,,0\n       TERMINATE\n"
                        "       GENERATE  10\n       TERMINATE 1\n       START     1\n       END\n"),
            "");
  EXPECT_EQ(file_lines("m.WRN"), (Lines{" No transactions will be generated", " from GENERATE block   1"}));
}

TEST_F(LimitTest, GenerateTimeRowOfConstants) {
  EXPECT_EQ(first_error(base_model()), "");
  // Row 1 of the time table holds the first GENERATE's time entries, indexed from 1.
  const auto& row = e_->ent.gen.generate_time_table[1];
  EXPECT_EQ(row[1], 6.0f);
  EXPECT_EQ(row[2], 8.0f);
  EXPECT_EQ(row[3], -1.0f);
  EXPECT_EQ(row[4], 0.0f);
}

// Transaction attributes such as P1 cannot be GENERATE operands.
TEST_F(LimitTest, ParameterInGenerate) {
  EXPECT_EQ(first_error(base_with(2, "       GENERATE  P1")), " Parameter or PRiority illegal in GENERATE");
}

}  // namespace
}  // namespace kelvo::test
