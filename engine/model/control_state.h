// Control state of the engine: run-mode flags, the model name, the
// numbered channel base, the run-time limit and the parse pass's flags.
// Written by program intake (main program, run cycle, statement reader);
// read everywhere.
#pragma once

#include <array>
#include <chrono>

#include "io/fixed_text.h"
#include "model/limits.h"

namespace kelvo {

struct ControlState {
  // ---- Run-mode flags (live for the whole process) ----
  bool newparse_mode = false;        // "newparse.zwx" exists: write parsefile/mainfile
  bool animation_mode = false;       // "zwxyqani" exists: automatic animation
  bool debug_mode = false;           // "zwxyqdeb" exists, or a DEB marker card
  bool auto_animation_flag = false;  // the model file has the extension ANI
  bool java_mode = false;            // "zwxyq.jav" exists: run under the front end
  bool java_cmd_read = false;        // the parse pass has read "zwxyq.jav"
  bool parse_took_experiment_model = false;  // the parse pass was given "$" and read the experiment's model instead
  bool cmd_file_present = false;     // "zwxyq" exists (tested by each run cycle)
  bool cdl_file_present = false;     // "zwxyq.cdl" exists (read by the translator)
  bool console_name_given = false;   // a model name was accepted on the console
  bool experi_present = false;       // the model holds an EXPERI statement
  bool experi_run = false;           // this run cycle runs an EXPERI experiment
  bool keyboard_start = false;       // "zwxyq" asked for experiment mode with '$'
  bool translate_needed = false;     // the model must be read and translated (again)
  bool error_found = false;          // a compile error was flagged; cleared per run cycle
  bool work_file_refused = false;    // a work file named no usable model: exit status 2

  // ---- Model name and channels ----
  Text125 program_file_name;   // model file name as read, blank padded
  Text125 saved_program_name;  // the user's model name while the animated copy runs
  int unit_base = 15;          // base of the numbered work-file channels
  char tab_code = 9;           // tab character turned into blanks by the readers

  // ---- Run-time limit ----
  std::chrono::steady_clock::time_point run_time_start{};  // start, monotonic
  int run_time_limit = k_run_time_limit_default;  // limit in whole seconds

  // ---- Run control words set by the run cycle ----
  bool name_from_cycle = false;        // the run cycle has the model's name: no prompt
  bool repeat_model = false;           // the end-of-run dialogue asked for the model again
  bool next_model_named = false;       // a new model name was typed at the stop question: run control returns and the run cycle starts again with it
  bool seed_reset_flag = false;        // seeds are reset before the next run
  bool edit_and_pause_flag = false;    // set by the translator: offer editing, pause at stop

  // ---- Parse pass ----
  int parse_line_count = 0;      // lines read by the parse pass
  bool parse_end_flag = false;   // the END statement has been read

  // ---- Statement reader flags ----
  bool listing_file_flag = false;     // model name has the extension RES or SLT
  bool txt_extension_flag = false;    // model name has the extension TXT
  bool first_line_read = false;       // convert_listing_line: a line was read successfully
};

}  // namespace kelvo
