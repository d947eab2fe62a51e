// State of the error reports: the statement a report shows and what has
// been reported for it, and the files that take the reports. Written by
// the diagnostics routines and by the readers that hand them a statement.
#pragma once

#include "io/fixed_text.h"

namespace kelvo {

struct DiagnosticsState {
  // ---- The statement under report: cleared as each statement begins (begin_statement_diagnostics) ----
  Line80 current_statement;       // the statement a report shows
  bool error_reported = false;    // the current statement has had its report
  bool error_seen = false;        // some report was asked for in this statement
  bool hint_flag = false;         // first word may be an address: add hint lines
  int hint_field_word = 0;        // scanner column word: 0 = nothing scanned yet

  // ---- The files that take the reports (for the whole process) ----
  bool address_function_flag = false;  // the parse pass met an address function: automatic animation refuses the model
  bool atf_replaced = false;      // the ATF file holds the error notice
  Text129 error_file_name;        // the ATF file's name once opened (blank before), for the error notice
  bool err_file_open = false;     // the ERR file is open on unit_base + 24
  bool wrn_open = false;          // the model's WRN file is open on unit_base + 55
};

}  // namespace kelvo
