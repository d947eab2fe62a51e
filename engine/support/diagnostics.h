// Compile-error reports and the error channel. Every error goes to the one
// error channel chosen by open_error_unit, in the engine's fixed layout:
// the message, any hint lines, " Error found at the following statement:",
// a line of two blanks and the statement indented by three columns.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "io/fixed_text.h"
#include "model/numbers.h"

namespace kelvo {

struct Engine;

// Chooses (and opens where needed) the error channel: the model's ATF file
// under automatic animation, its ERR file under the front end, else the
// output channel in use before the translator switched it.
int open_error_unit(Engine& e);
// Opens the ERR file under the front end and does nothing else.
void open_err_file_only(Engine& e);

// What a statement error does besides its report (one report per
// statement at most; the translation stops after a statement that set
// error_found).
enum class ErrorEffect {
  report,             // the report only: the model is not marked erroneous
  flag,               // marks the model erroneous (error_found), then reports
  flag_without_hint,  // the same without the address hint lines
};
void statement_error(Engine& e, std::string_view message, ErrorEffect effect);
// The three effects by name.
void report_statement_error(Engine& e, std::string_view message);
void flag_statement_error(Engine& e, std::string_view message);
void flag_error_without_hint(Engine& e, std::string_view message);
// The message of a table that is full: " Too many " and what ran out, as
// in too_many<"queues used">(). Every capacity message is made here, so
// that all read alike; the text is put together when the engine is
// compiled and kept for the whole process (nothing is allocated, and a
// caller may keep the view).
template <std::size_t N>
struct MessageWords {
  char text[N]{};
  constexpr MessageWords(const char (&words)[N]) {  // NOLINT: a literal converts
    for (std::size_t i = 0; i < N; ++i) text[i] = words[i];
  }
};
template <MessageWords what>
std::string_view too_many() {
  static constexpr std::string_view lead = " Too many ";
  static constexpr auto message = [] {
    std::array<char, lead.size() + sizeof(what.text) - 1> m{};
    for (std::size_t i = 0; i < lead.size(); ++i) m[i] = lead[i];
    for (std::size_t i = 0; i + 1 < sizeof(what.text); ++i) m[lead.size() + i] = what.text[i];
    return m;
  }();
  return {message.data(), message.size()};
}

// The next slot of a 1-based table: count + 1 (count raised), or 0 with
// the count unchanged after its message (too_many, as a rule).
int take_slot(Engine& e, int4& count, int capacity, std::string_view message, ErrorEffect effect);
// The " Error in next statement" report of the statement syntax checks.
void write_statement_error(Engine& e, std::string_view message);
// A new statement begins: nothing is reported for it yet (one report per
// statement) and no address hint is due. The one reset of the statement
// part of DiagnosticsState.
void begin_statement_diagnostics(Engine& e);

// One 50-character message line on the error channel.
void write_error_message(Engine& e, std::string_view message);
// One line written as it stands on the error channel.
void write_error_line(Engine& e, std::string_view line);
// A message the console shows as it stands; under the front end it also
// goes to the error channel, where the front end reads errors.
void write_console_message(Engine& e, std::string_view message);

// The model's base name followed by ERR (the front end's error file).
Text129 make_err_name(Engine& e);
// Deletes the model's ERR file left by an earlier run.
void delete_stale_err_file(Engine& e);

}  // namespace kelvo
