/*
 * Drives pieces of the run cycle directly on the fixture's engine instead of running the whole
 * engine. One test reads the command file under a time limit that has already passed. Others
 * script console answers to the end-of-run dialogue and check its return value and the repeat,
 * translate and seed-reset flags in ctl. The last fills statistics, savevalues, block counts and
 * the clock, then checks what reset_model_state leaves.
 */
#include "driver/run_cycle.h"

#include <chrono>
#include <filesystem>

#include "../engine_fixture.h"
#include "runtime/run_control.h"

namespace kelvo {
namespace {

using Dialogue = testing::EngineTest;
using ModelState = testing::EngineTest;

// Under the front end the model is looked at for an EXPERI statement once
// the limit is known, so a line of gigabytes there (a sparse file) ends the
// engine at the limit.
TEST_F(ModelState, LongModelLineEndsAtTheRunTimeLimit) {
  write_file("M.TXT", "       SIMULATE\n");
  // 1 << 26 is 67,108,864 bytes, so everything after SIMULATE is one unterminated run of zero
  // bytes.
  std::filesystem::resize_file("M.TXT", std::uintmax_t{1} << 26);
  write_file("zwxyq.jav", "M.TXT\n      1\n");
  e().ctl.java_mode = true;
  e().ctl.run_time_start = std::chrono::steady_clock::now() - std::chrono::seconds(3);
  bool experi = false;
  EXPECT_TRUE(stops([&] { read_java_command(e(), experi); }));
  // Channels are closed before M.ERR is read back.
  e().ch.close_all();
  // rfind with position 0 only matches at the start, so this checks that the ERR text begins with
  // the message.
  EXPECT_EQ(read_file("M.ERR").rfind(" Program run time exceeds limit", 0), 0u);
}

// --- The end-of-run dialogue ------------------------------------------------

TEST_F(Dialogue, RepeatWithSameProgramAsksAboutSeeds) {
  // Y repeats the same program, so no translation is needed, and N keeps the seeds.
  console_input("Y\nN\n");
  EXPECT_EQ(end_of_run_dialogue(e()), 1);
  EXPECT_TRUE(e().ctl.repeat_model);
  EXPECT_FALSE(e().ctl.translate_needed);
  EXPECT_FALSE(e().ctl.seed_reset_flag);
  EXPECT_EQ(console_output(),
            " Shall same program be repeated? Y, N or new name\n Shall seeds be reset? Y or N\n");
}

TEST_F(Dialogue, NewNameOrNoTranslatesAgainWithNewSeeds) {
  // An answer other than Y or N is taken as a new program name, which needs translation and new
  // seeds.
  console_input("next.txt\n");
  EXPECT_EQ(end_of_run_dialogue(e()), 1);
  EXPECT_TRUE(e().ctl.repeat_model);
  EXPECT_TRUE(e().ctl.translate_needed);
  EXPECT_TRUE(e().ctl.seed_reset_flag);
  EXPECT_EQ(e().ctl.program_file_name.trimmed(), "next.txt");
  // A lowercase n is accepted and ends the repeat.
  console_input("n\n");
  EXPECT_EQ(end_of_run_dialogue(e()), 1);
  EXPECT_FALSE(e().ctl.repeat_model);
}

TEST_F(Dialogue, EditRequestWritesTheEditFileAndReturnsZero) {
  e().ctl.edit_and_pause_flag = true;
  e().ctl.program_file_name.assign("model.txt");
  console_input("y\ny\n");
  EXPECT_EQ(end_of_run_dialogue(e()), 0);
  // The 9-character name is padded with 116 spaces to a 125-character record.
  EXPECT_EQ(read_file("zwxyq.edt"), "model.txt" + std::string(116, ' ') + "\n");
}

TEST_F(Dialogue, SeveralSimulatesResetSeedsAfterAPause) {
  e().ent.steps.simulate_count = 3;
  // The first answer repeats the run. The empty line answers the pause that follows the seed
  // message.
  console_input("y\n\n");
  EXPECT_EQ(end_of_run_dialogue(e()), 1);
  EXPECT_NE(console_output().find(" With SIMULATE  3, seeds are reset"), std::string::npos);
}

// --- The model state cleared before a translation or a run -----------------

TEST_F(ModelState, ResetClearsStatisticsAndRestoresSavevalues) {
  e().ent.sv.savevalue_init[3] = 2.5;
  e().ent.sv.savevalue_value.set(3, 9.0, e().changes);
  e().ent.sv.savevalue_value.set(250, 7.0, e().changes);
  e().srv.station_contents.set(4, 2, e().changes);
  e().srv.queue_area[1] = 12.0f;
  e().blocks.block_current[7] = 3;
  e().run.clock = 99.0f;
  reset_model_state(e());
  EXPECT_EQ(e().ent.sv.savevalue_value[3], 2.5);
  // Savevalue 250 has no initial value set, so it goes back to zero.
  EXPECT_EQ(e().ent.sv.savevalue_value[250], 0.0);
  EXPECT_EQ(e().srv.station_contents[4], 0);
  EXPECT_EQ(e().srv.queue_area[1], 0.0f);
  EXPECT_EQ(e().blocks.block_current[7], 0);
  EXPECT_EQ(e().run.clock, 0.0f);
  EXPECT_EQ(e().run.end_time, 1.0e8f);
}

}  // namespace
}  // namespace kelvo
