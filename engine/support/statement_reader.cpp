// The model file reader.
// Takes the model file named by program_file_name; produces 80-column
// statement lines (tabs in columns 1-65 turned into blanks), the operation
// table, listing lines and, for the parse pass, the split fields of each
// statement.
#include "support/statement_reader.h"

#include <algorithm>
#include <array>

#include "io/fixed_format.h"
#include "model/engine.h"
#include "support/console_answer.h"
#include "support/diagnostics.h"
#include "support/packed_names.h"
#include "support/stop.h"
#include "support/text_routines.h"

namespace kelvo {

namespace {

// A character that a name can hold: a letter, a digit or '.'.
bool is_name_char(char c) { return is_letter(c) || is_digit_char(c) || c == '.'; }

// word is the look-up key of at most six characters; display is the name shown for the code.
struct OpEntry {
  std::string_view word;
  std::string_view display;
};

// The index equals the operation code, so entry 0 is blank. Several codes share a word (IF, LET):
// operation_code_of_word returns the first match, so the later ones are reached only by code
// through parse_op_word or parse_op_display. The blank entry after COMM never matches, because an
// empty key returns 0 before the search.
constexpr std::array<OpEntry, k_parse_ops + 1> k_ops = {{
    {"", ""},
    {"GENERA", "GENERATE"}, {"TERMIN", "TERMINATE"}, {"SEIZE", "SEIZE"},   {"RELEAS", "RELEASE"},
    {"ADVANC", "ADVANCE"},  {"GOTO", "GOTO"},        {"ARRIVE", "ARRIVE"}, {"DEPART", "DEPART"},
    {"ENTER", "ENTER"},     {"LEAVE", "LEAVE"},      {"IF", "IF"},         {"IF", "IF"},
    {"WAITIF", "WAITIF"},   {"LET", "LET"},          {"LETP", "LET+"},     {"LETM", "LET-"},
    {"LET", "LET"},         {"LET", "LET"},          {"PRINT", "PRINT"},   {"GRAPH", "GRAPH"},
    {"TABULA", "TABULATE"}, {"SPLIT", "SPLIT"},      {"ASSEMB", "ASSEMBLE"}, {"TRACE", "TRACE"},
    {"MATRIX", "MATRIX"},   {"ANIM", "ANIM"},        {"PREEMP", "PREEMPT"}, {"RETURN", "RETURN"},
    {"SIMULA", "SIMULATE"}, {"START", "START"},      {"END", "END"},       {"QTABLE", "QTABLE"},
    {"INPUT", "INPUT"},     {"EXPERI", "EXPERI"},    {"RESET", "RESET"},   {"TABLE", "TABLE"},
    {"CAPACI", "CAPACITY"}, {"FUNCTI", "FUNCTION"},  {"VALUEO", "VALUEOF"}, {"LET", "LET"},
    {"COMM", "*"},          {"", ""},
    // The further words the translator knows.
    {"QUEUE", "QUEUE"},     {"PRIORI", "PRIORITY"}, {"SELECT", "SELECT"}, {"SEEDS", "SEEDS"},
    {"HELP", "HELP"},       {"ENDRUN", "ENDRUN"},
}};

// Tabs past this column stay as they are.
constexpr int k_tab_last_col = 65;

// The tab character compared is the configured tab_code.
void replace_tabs(const Engine& e, Line80& line) {
  for (int col = 1; col <= k_tab_last_col; ++col) {
    if (line.at(col) == e.ctl.tab_code) line.set(col, ' ');
  }
}

// The status is passed back so callers can tell end of file from other failures; the line is
// assigned whatever text was read, even when the read fails.
bool read_model_record(Engine& e, Line80& line, io::ReadStatus& status) {
  // The run-time limit holds while the model is read and translated too.
  if (e.hooks.stop_if_run_time_exceeded != nullptr) e.hooks.stop_if_run_time_exceeded(e);
  std::string text;
  status = e.ch.read_line(e.ctl.unit_base, text);
  line.assign(text);
  return status == io::ReadStatus::ok;
}

// Checked before each read against the caller's count.
void stop_if_too_many_lines(Engine& e, int count) {
  if (count > k_max_statements) {
    flag_error_without_hint(e, " Program has too many statements");
    stop_program(e);
  }
}

}  // namespace

// Codes outside 1..k_parse_ops, including 0, give an empty view.
std::string_view parse_op_word(int code) {
  return code >= 1 && code <= k_parse_ops ? k_ops[static_cast<std::size_t>(code)].word : std::string_view{};
}

std::string_view parse_op_display(int code) {
  return code >= 1 && code <= k_parse_ops ? k_ops[static_cast<std::size_t>(code)].display : std::string_view{};
}

// Example: "let+" becomes "LETP" and finds code 15; "GENERATE" is cut to "GENERA" and finds 1; a
// bare "LET" finds the first LET, which is 14.
int operation_code_of_word(std::string_view word) {
  // The look-up word: upper case, 6 characters, LET+ and LET- as LETP and LETM.
  std::string key(word.substr(0, std::min<std::size_t>(word.size(), 6)));
  for (char& ch : key) upcase_char(ch);
  if (key.size() >= 4 && key[3] == '+') key[3] = 'P';
  if (key.size() >= 4 && key[3] == '-') key[3] = 'M';
  if (key.empty()) return 0;
  for (int k = 1; k <= k_parse_ops; ++k) {
    if (parse_op_word(k) == key) return k;
  }
  return 0;
}

void ask_program_file_name(Engine& e) {
  e.ch.write(io::k_console_out, " What is the name of the KELVO program file");
  e.ch.write(io::k_console_out, "  ");
  e.ch.write(io::k_console_out, " At least 4 characters");
  e.ctl.program_file_name.clear();
  e.ctl.program_file_name.assign(read_console_line(e));
}

// The name is too short when its fourth column is blank. A short name beginning END in any case
// calls stop_now. The function returns false, with no message, for names of four or more
// characters.
bool check_file_name(Engine& e, const Text125& name) {
  if (name.at(4) != ' ') return false;
  if (upcased(name.at(1)) == 'E' && upcased(name.at(2)) == 'N' && upcased(name.at(3)) == 'D') stop_now(e);
  write_error_message(e, " Filename is too short");
  return true;
}

// The prompt is skipped only when no_prompt is set and the name is already known from an
// experiment run, a cycle or a repeated model.
void open_program_file_prompt(Engine& e, int unit, bool no_prompt) {
  ControlState& c = e.ctl;
  const bool name_known = c.experi_run || c.name_from_cycle || c.repeat_model;
  if (!(no_prompt && name_known)) ask_program_file_name(e);
  for (;;) {
    // get_program_base_name runs on each pass for a non-blank name, before the length check.
    if (!c.program_file_name.is_blank()) {
      int pos = 0;
      get_program_base_name(e, pos);
    }
    if (check_file_name(e, c.program_file_name)) {
      ask_program_file_name(e);
      continue;
    }
    const std::string_view path = c.program_file_name.trimmed();
    // A file is usable only if it exists, opens and yields a first line. It is then closed and
    // opened again so reading starts at its first line; an empty file is therefore reported as not
    // existing.
    if (io::Channels::exists(path) && e.ch.open_read(unit, path)) {
      std::string first;
      const bool readable = e.ch.read_line(unit, first) == io::ReadStatus::ok;
      e.ch.close(unit);
      if (readable && e.ch.open_read(unit, path)) return;
    }
    write_console_message(e, " File does not exist");
    // Nobody answers a prompt under the front end.
    if (c.java_mode) stop_program(e);
    ask_program_file_name(e);
  }
}

// Order matters here: the listing conversion sees first_line_read still false for the very first
// line, and the flag is set before the comment test.
void read_program_lines(Engine& e, int count, bool& ok, Line80& line) {
  stop_if_too_many_lines(e, count);
  io::ReadStatus status;
  if (read_model_record(e, line, status)) {
    if (e.ctl.listing_file_flag) convert_listing_line(e, count, e.ctl.first_line_read, line);
    e.ctl.first_line_read = true;
    bool late_text = false;
    for (int col = 75; col <= 80; ++col) late_text = late_text || line.at(col) != ' ';
    bool has_comment = false;
    for (int col = 1; col <= k_stmt_end_col; ++col) has_comment = has_comment || line.at(col) == '!';
    ok = true;
    // Text in columns 75-80 together with a '!' in the statement columns is an error. ok stays
    // true, but the line comes back with its tabs not replaced.
    if (late_text && has_comment) {
      e.diag.current_statement = line;
      flag_error_without_hint(e, " Comment extends beyond col. 74");
      write_error_message(e, " or the statement after");
      write_error_message(e, " ");
      return;
    }
    replace_tabs(e, line);
    return;
  }
  const int unit = e.ctl.unit_base;
  // End of file is not an error: the model channel is closed and a blank line comes back with ok
  // true.
  if (status == io::ReadStatus::end_of_file) {
    e.ch.close(unit);
    line.clear();
    ok = true;
    return;
  }
  // Any other failure sets ok false and opens the error unit; under newparse_mode nothing is
  // written.
  ok = false;
  open_error_unit(e);
  if (e.ctl.newparse_mode) return;
  // With count 0 the message is written and the channel closed without stopping; otherwise the
  // missing-END message is followed by stop_program.
  if (count == 0) {
    write_error_message(e, " Program does not exist");
    e.ch.close(unit);
    line.clear();
    return;
  }
  write_error_message(e, " END statement missing or erroneous");
  e.ch.close(unit);
  if (e.cs.flags.data_after_end_flag) write_error_message(e, " or # missing after data after END");
  stop_program(e);
}

// A '*' or '!' in column 7 with blank label columns becomes a comment line starting in column 1.
void convert_listing_line(Engine& e, int count, bool first_line_read, Line80& line) {
  const char c7 = line.at(7);
  if ((c7 == '*' || c7 == '!') && line.cols(1, k_label_cols) == "") {
    line.set(1, c7);
    line.set(7, ' ');
    return;
  }
  // Before the first line has been read, lines counted 4, 6 and 7 whose columns 2-3 read Ex, Bl or
  // no are blanked; nothing else changes.
  if (!first_line_read) {
    const std::string_view c23 = line.cols(2, 3);
    if ((count == 4 && c23 == "Ex") || (count == 6 && c23 == "Bl") || (count == 7 && c23 == "no")) line.clear();
    return;
  }
  // Without second_listing_flag, the only change is removing a '1' in column 4 before GE in
  // columns 14-15.
  if (!e.cs.flags.second_listing_flag) {
    if (line.at(4) == '1' && upcased(line.at(14)) == 'G' && upcased(line.at(15)) == 'E') line.set(4, ' ');
    return;
  }
  // Columns 2-3 are cleared first, so a digit in column 4 is blanked when column 3 held a digit or
  // a blank. For example, "123" in columns 2-4 disappears, while "A1" in columns 3-4 stays.
  if (is_digit_char(line.at(2))) line.set(2, ' ');
  if (is_digit_char(line.at(3))) line.set(3, ' ');
  if (is_digit_char(line.at(4)) && line.at(3) == ' ') line.set(4, ' ');
}

// Unlike read_program_lines, this reader does no listing conversion or comment check. Any failed
// read, not only end of file, closes the model and returns a blank line.
bool read_statement_line(Engine& e, Line80& line, int count) {
  stop_if_too_many_lines(e, count);
  io::ReadStatus status;
  if (read_model_record(e, line, status)) {
    replace_tabs(e, line);
    return true;
  }
  e.ch.close(e.ctl.unit_base);
  line.clear();
  return false;
}

StatementFields statement_fields(std::string_view statement) {
  // Fields begin at a character that is neither blank nor tab and end at
  // the first blank that is not between apostrophes.
  // The text after a third field is a comment, except after SELECT's
  // MIN or MAX word (a fourth field is kept for it).
  std::array<std::string_view, 4> fields{};
  int n = 0;
  std::size_t i = 0;
  // At most four words are taken; a tab inside a word does not end it, only a blank outside
  // apostrophes does.
  while (i < statement.size() && n < 4) {
    while (i < statement.size() && (statement[i] == ' ' || statement[i] == '\t')) ++i;
    if (i >= statement.size()) break;
    const std::size_t start = i;
    bool quoted = false;
    while (i < statement.size() && (quoted || statement[i] != ' ')) {
      if (statement[i] == '\'') quoted = !quoted;
      ++i;
    }
    fields[static_cast<std::size_t>(n++)] = statement.substr(start, i - start);
  }
  // A statement is [label] operation [operands]: the operation table tells
  // whether the first word is the operation or a label (a label that is
  // also an operation word is taken as a label only when an operation
  // follows it).
  const int fourth = n == 4 ? 1 : 0;
  // A fourth word is not counted in field_count but stays in fields for the SELECT case.
  n -= fourth;
  StatementFields f;
  f.field_count = n;
  const bool first_is_op = n >= 1 && operation_code_of_word(fields[0]) != 0;
  const bool second_is_op = n >= 2 && operation_code_of_word(fields[1]) != 0;
  int operand_field = 0;  // 1-based; 0: none
  // Example: "SEIZE FAC ! note" gives four words, so n becomes 3; SEIZE is an operation and FAC is
  // not, so they become operation and operands and the rest is dropped. "Q1 SEIZE FAC" takes Q1 as
  // the label. With n 0, all three views stay empty.
  if (n == 1) {
    f.operation = fields[0];
  } else if (first_is_op && !(n == 3 && second_is_op)) {
    f.operation = fields[0];
    f.operands = fields[1];
    operand_field = 2;
  } else {
    f.label = fields[0];
    f.operation = fields[1];
    f.operands = fields[2];
    operand_field = 3;
  }
  // SELECT MAX 1,Q,,1,5: the MIN or MAX word and the operands that follow
  // it make the operand field.
  const std::size_t next = static_cast<std::size_t>(operand_field);
  // Example: "SELECT MAX 1,Q,,1,5" first gives operands MAX; the next word exists, so operands
  // widen from MAX through the end of 1,Q,,1,5, blanks included. Only a six-character operation
  // matching SELECT qualifies, and with a label the next word is the fourth. The offsets rely on
  // every view pointing into statement.
  if (operand_field > 0 && next < fields.size() && !fields[next].empty() &&
      operation_code_of_word(f.operation) == k_op_select && f.operation.size() == 6) {
    const std::size_t from = static_cast<std::size_t>(f.operands.data() - statement.data());
    const std::size_t to = static_cast<std::size_t>(fields[next].data() - statement.data()) + fields[next].size();
    f.operands = statement.substr(from, to - from);
  }
  return f;
}

// Lengths are capped at the fixed widths (label k_label_cols, operation 9, operands 60); comment,
// comment_len and op_code keep their defaults.
ParsedStatement split_statement_fields(std::string_view statement) {
  ParsedStatement p;
  const StatementFields f = statement_fields(statement);
  p.field_count = f.field_count;
  const std::string_view label = f.label, op = f.operation, operands = f.operands;
  p.label.assign(label);
  p.label_len = static_cast<int>(std::min<std::size_t>(label.size(), k_label_cols));
  p.operation.assign(op);
  p.operation_len = static_cast<int>(std::min<std::size_t>(op.size(), 9));
  p.operands.assign(operands);
  p.operands_len = static_cast<int>(std::min<std::size_t>(operands.size(), 60));
  return p;
}

// Each pass finds the first '_' from the current column, but the search gives up at an apostrophe,
// so underscores after one are kept. The line shifts left by the suffix length with blanks fed in
// at k_stmt_end_col. The next search starts at the same column, which now holds the shifted text.
void strip_name_suffixes(Line80& line, int& removed, int& label_removed) {
  int first = 1;
  while (first <= k_stmt_end_col && line.at(first) == ' ') ++first;
  if (first > k_stmt_end_col) return;
  int from = first;
  for (;;) {
    int us = 0;
    for (int col = from; col <= k_stmt_end_col; ++col) {
      if (line.at(col) == '\'') break;
      if (line.at(col) == '_') {
        us = col;
        break;
      }
    }
    if (us == 0) return;
    // The suffix runs over the characters a name can hold; the first other
    // one (a relation, a parenthesis, an apostrophe, '!' ...) belongs to
    // the statement.
    int end = us + 1;
    while (end <= k_stmt_end_col && is_name_char(line.at(end))) ++end;
    // Example: QUEUE_1 followed by a blank has '_' at 6 and end at 8, so len is 2 and QUEUE_1
    // becomes QUEUE.
    const int len = end - us;  // the '_' and the suffix before the delimiter
    for (int col = us; col <= k_stmt_end_col; ++col) line.set(col, col + len <= k_stmt_end_col ? line.at(col + len) : ' ');
    // A suffix inside the first word keeps the listing's label column; one
    // inside the inline comment only shortens the comment, which nothing
    // follows.
    bool in_first_word = true;
    bool in_comment = false;
    for (int col = first; col < us; ++col) {
      in_first_word = in_first_word && line.at(col) != ' ';
      in_comment = in_comment || line.at(col) == '!';
    }
    // The label test reads the line after the shift. The suffix must start within five columns of
    // the first word's start with no blank before it, and the column two after that start must not
    // be blank.
    if (in_first_word && us - first <= 5 && line.at(first + 2) != ' ') {
      label_removed += len;
    } else if (!in_comment) {
      removed += len;
    }
    from = us;
  }
}

// Matches '(', 'L', 'o', any fourth character, then ':'; stopping at column 75 keeps col+4 within
// 80.
int find_location_tag(const Line80& line) {
  for (int col = 15; col <= 75; ++col) {
    if (line.at(col) == '(' && line.at(col + 1) == 'L' && line.at(col + 2) == 'o' && line.at(col + 4) == ':') return col;
  }
  return 0;
}

void remove_location_tag(Line80& line) {
  const int start = find_location_tag(line);
  if (start == 0) return;
  // Without a closing ')', everything from the tag to column 80 is blanked.
  int stop = 80;
  for (int col = start + 1; col <= 80; ++col) {
    if (line.at(col) == ')') {
      stop = col;
      break;
    }
  }
  for (int col = start; col <= stop; ++col) line.set(col, ' ');
  bool only_blanks = true;
  for (int col = stop + 1; col <= k_stmt_end_col; ++col) only_blanks = only_blanks && line.at(col) == ' ';
  // The comma before the tag is removed only when nothing but blanks follows the tag in the
  // statement columns: "SEIZE FAC,(Loc:3)" becomes "SEIZE FAC".
  if (!only_blanks) return;
  int last = start - 1;
  while (last >= 1 && line.at(last) == ' ') --last;
  if (last >= 1 && line.at(last) == ',') line.set(last, ' ');
}

void check_marker_card(Engine& e, const Line80& line, bool& marker, bool& simulate_card) {
  std::array<char, 5> u{};
  for (int k = 0; k < 5; ++k) u[static_cast<std::size_t>(k)] = upcased(line.at(k + 1));
  // Columns 1-5 are upcased so markers match in any case; word is columns 3-5.
  const std::string_view word(&u[2], 3);
  marker = u[0] == '*' && u[1] == ' ' &&
           (word == "PRO" || word == "EXE" || word == "DOM" || word == "DEB" || word == "VSC");
  if (marker) {
    if (word == "DEB") e.ctl.debug_mode = true;
  }
  // SIMULATE is recognised by SIMU in columns 1-4, a blank in column 9 and a digit in column 10.
  // read_program_header builds the line from only 10 columns, so column 10 is the last it can
  // test.
  simulate_card = std::string_view(u.data(), 4) == "SIMU" && line.at(9) == ' ' && is_digit_char(line.at(10));
}

// If the file cannot be opened or its first line cannot be read, header is left unchanged. The
// channel is closed before the line is checked.
void read_program_header(Engine& e, int unit, bool& header) {
  if (!e.ch.open_read(unit, e.ctl.program_file_name.trimmed())) return;
  std::string text;
  const bool read = e.ch.read_line(unit, text) == io::ReadStatus::ok;
  e.ch.close(unit);
  if (!read) return;
  const Line80 line(text.substr(0, std::min<std::size_t>(text.size(), 10)));
  bool marker = false, simulate_card = false;
  check_marker_card(e, line, marker, simulate_card);
  if (line.at(1) == '%' || marker || simulate_card) header = true;
}

// State lives in e.cs.pass across calls: cdl_line is being filled, cdl_length is its next free
// offset, cdl_pending holds a line that did not fit, and cdl_ready says that line is waiting.
bool copy_name_text(Engine& e, const Line80& l) {
  auto& p = e.cs.pass;
  if (p.cdl_ready) {
    // The line handed out last time was written: the held-back text starts the next.
    p.cdl_line.clear();
    for (int c = 1; c <= p.cdl_length - 1; ++c) p.cdl_line.set(c, p.cdl_pending.at(c));
  }
  p.cdl_ready = false;
  int last = Line80::size;
  while (last >= 1 && l.at(last) == ' ') --last;
  if (last == 0) return false;
  // Example: with cdl_length 0 and text "1,2", last is 3; columns 1-3 get the text and column 4
  // gets '/'. cdl_length becomes 5, leaving a blank at column 5.
  if (last + p.cdl_length < 70) {
    for (int c = 1; c <= last; ++c) p.cdl_line.set(p.cdl_length + c, l.at(c));
    p.cdl_line.set(p.cdl_length + last + 1, '/');
    p.cdl_length += last + 2;
    return false;
  }
  // A line that does not fit leaves cdl_line as it is for the caller to write and is held in
  // cdl_pending; the next call moves it to the front of a cleared cdl_line.
  p.cdl_ready = true;
  p.cdl_pending.clear();
  for (int c = 1; c <= last; ++c) p.cdl_pending.set(c, l.at(c));
  p.cdl_pending.set(last + 1, '/');
  p.cdl_length = last + 2;
  return true;
}

void write_program_line(Engine& e, int unit, int number, Line80& line) {
  // The location tag is removed from the caller's line itself, and only when translate_needed is
  // set.
  if (e.ctl.translate_needed) remove_location_tag(line);
  e.ch.write(unit, io::Rec().x(6).lit(line.cols(1, 68)).i(number, 3));
}

void split_operands(std::string_view text, int len, bool& comma, int& comma_col, bool& blank, int& blank_col) {
  comma = blank = false;
  comma_col = blank_col = 0;
  bool quoted = false;
  // Only the first len characters are scanned, and an apostrophe toggles quoting. In A,'X Y',B C,
  // the comma is at column 2 and the blank at column 10.
  const int n = std::min(len, static_cast<int>(text.size()));
  for (int k = 0; k < n; ++k) {
    const char ch = text[static_cast<std::size_t>(k)];
    if (ch == '\'') quoted = !quoted;
    if (quoted) continue;
    if (ch == ',' && !comma) {
      comma = true;
      comma_col = k + 1;
    }
    if (ch == ' ' && !blank) {
      blank = true;
      blank_col = k + 1;
    }
  }
}

}  // namespace kelvo
