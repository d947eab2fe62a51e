/*
 * Tests how the parse pass's line classifier turns model lines into records in the file
 * "parsefile" and copies statements to "mainfile". A header record carries a number and the
 * statement word, and each operand record carries the text's length and then the text, for example
 * "    2 10". The fixture resets the parse state, opens both files on channels counted from the
 * engine's unit_base, feeds the lines through classify_line numbered from 1, closes the files and
 * reads "parsefile" back. Further tests call the record writer, the operand splitter and the ANIM
 * refusal directly on the fixture's engine.
 */
#include "exchange/parse_file.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "../engine_fixture.h"
#include "io/channels.h"
#include "support/statement_reader.h"

namespace kelvo {
namespace {

// True when want occurs as one contiguous run of lines in have.
bool contains_run(const std::vector<std::string>& have, const std::vector<std::string>& want) {
  // Without this early return an empty have could never hold a longer want anyway, but the check
  // ends the search before the loop; an empty want matches at position 0.
  if (want.size() > have.size()) return false;
  for (std::size_t i = 0; i + want.size() <= have.size(); ++i) {
    if (std::equal(want.begin(), want.end(), have.begin() + static_cast<long>(i))) return true;
  }
  return false;
}

// Brackets around each line make trailing blanks and empty lines visible in a failure message.
std::string show(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

// Each helper call works on the fixture's single engine, so state left by one parse call would
// leak into the next without the reset at its start.
class ParseFile : public testing::EngineTest {
 protected:
  // Runs the parse pass's classification over the model lines with
  // "newparse.zwx" in force; returns the lines of "parsefile".
  std::vector<std::string> parse(const std::vector<std::string>& model, bool newparse = true) {
    // Tests call parse more than once, and first_generate_seen decides whether a LET becomes a
    // StartValues record, so the reset keeps one call's GENERATE from changing the next call's
    // records.
    reset_parse_state(e());
    // Cleared here because the no-newparse test reads this flag to see that the pass reached END.
    e().ctl.parse_end_flag = false;
    e().ctl.newparse_mode = newparse;
    // The files are opened only in newparse mode; the test without it checks that neither file
    // then exists.
    if (newparse) {
      e().ch.open_new(e().ctl.unit_base + io::offset::parsefile, "parsefile");
      e().ch.open_new(e().ctl.unit_base + io::offset::mainfile, "mainfile");
    }
    int count = 0;
    for (const auto& text : model) classify_line(e(), ++count, Line80(text));
    e().ch.close(e().ctl.unit_base + io::offset::parsefile);
    e().ch.close(e().ctl.unit_base + io::offset::mainfile);
    // The file is read only after the close above, so it holds every record written.
    return testing::stripped_lines(read_file("parsefile"));
  }
};

// A case checks only a run of records, not the whole file; "if_long_target" checks just two
// records to show a nine-letter target cut to "ABCDEF".
struct RecordCase {
  const char* name;
  std::vector<std::string> model;
  std::vector<std::string> records;  // right-trimmed, one contiguous run
};

const std::vector<RecordCase>& record_cases() {
  // Built once and kept for all runs. In "generate", GENERATE 10,5 gives "    2 10" and "    1 5"
  // and then three empty "    0" records for operands not written. A LET before the first GENERATE
  // becomes a StartValues record holding only the name A; after it, the same LET keeps "X$A". A
  // TERMINATE operand of 60 letters is cut to 8, while a GENERATE operand of 60 digits is kept
  // whole as "   60" and its text.
  static const std::vector<RecordCase> cases = {
      {"generate", {"       GENERATE  10,5"}, {"  108 GENERATE", "    2 10", "    1 5", "    0", "    0", "    0"}},
      {"generate_empty_operand", {"       GENERATE  ,5"}, {"  108 GENERATE", "    0", "    1 5", "    0"}},
      {"advance", {"       GENERATE 1", "       ADVANCE 5"}, {"  505 ADVANCE", "    1 5", "    0"}},
      {"advance_empty_operand", {"       GENERATE 1", "       ADVANCE ,5"}, {"  505 ADVANCE", "    1", "    1 5"}},
      {"start_end",
       {"       GENERATE 1", "       START 100,NP", "       END"},
       {" 3003 START", "    3 100", "    1 N", " 3101 END"}},
      {"start_without_option", {"       START 100", "       END"}, {" 3003 START", "    3 100", "    1", " 3101 END"}},
      {"let_before_generate",
       {"       LET X$A=5"},
       {" 4005 StartValues", "    1 A", "    1 5", "    0", "    0"}},
      {"let_after_generate",
       {"       GENERATE 1", "       LET X$A=5"},
       {" 1407 LET", "    1", "    3 X$A", "    1 0", "    1 5"}},
      {"let_plus_priority", {"       GENERATE 1", "       LET+ PR=2"}, {" 1507 LET+", "    2", "    0", "    1 1", "    1 2"}},
      {"let_plus_comma", {"       GENERATE 1", "       LET+ X$A,2"}, {" 1507 LET+", "    2", "    3 X$A", "    1 0", "    1 2"}},
      {"let_minus_priority_comma", {"       GENERATE 1", "       LET- PR,P1"}, {" 1607 LET-", "    4", "    0", "    1 1", "    2 P1"}},
      {"let_statistic",
       {"       GENERATE 1", "       LET X$AV=S,Q$WQ,M"},
       {" 1708 LET", "    5", "    2 AV", "    1 3", "    1 M", "    2 WQ"}},
      {"let_range",
       {"       GENERATE 1", "       LET X$HI=MAX,X$A,X$B"},
       {" 1809 LET", "    3", "    2 HI", "    1 X", "    1 5", "    3 X$B", "    0"}},
      {"if_condition",
       {"       GENERATE 1", "       IF Q$WQ>5,LOOP"},
       {" 1108 IF", "    1", "    4 Q$WQ", "    2", "    1 5", "    4 LOOP"}},
      {"if_two_character_relation",
       {"       GENERATE 1", "       IF X$A<>P1,AWAY"},
       {" 1108 IF", "    1", "    3 X$A", "    6", "    2 P1", "    4 AWAY"}},
      {"if_server_state", {"       GENERATE 1", "       IF FAC=U,LOOP"}, {" 1107 IF", "    2", "    3 FAC", "    1", "    4 LOOP"}},
      {"waitif_server_state", {"       GENERATE 1", "       WAITIF FAC=NE,2"}, {" 1306 WAITIF", "    3 FAC", "    4", "    2"}},
      {"print_text", {"       GENERATE 1", "       PRINT 'HELLO',X"}, {" 1908 PRINT", "    1 1", "    5 HELLO", "    0", "    1 F", "    1"}},
      {"print_section", {"       GENERATE 1", "       PRINT Q"}, {" 1908 PRINT", "    1 3", "    0", "    0", "    1 F", "    1"}},
      {"print_unknown_letter", {"       GENERATE 1", "       PRINT Z"}, {" 1908 PRINT", "    1 0", "    0", "    0"}},
      {"function_random", {"       FUNCTION RN3,R"}, {" 3805 FUNCTION", "    1", "    3 RN3", "    1 R"}},
      {"function_two_digit_stream", {"       FUNCTION RN12,R"}, {" 3805 FUNCTION", "    1", "    4 RN12", "    1 R"}},
      {"function_plain", {"       FUNCTION X$A,d"}, {" 3805 FUNCTION", "    2", "    3 X$A", "    1 D"}},
      {"capacity_empty", {"       CAPACITY"}, {" 3704 CAPACITY", "    0", "    1"}},
      {"capacity", {"       CAPACITY TANK,5"}, {" 3704 CAPACITY", "    6 TANK,5", "    0"}},
      {"experi",
       {"       EXPERI X$A,X$B,5,2,10,ABL"},
       {" 3408 EXPERI", "    1 A", "    1 B", "    1 5", "    1 2", "    2 10", "    3 ABL", "    1"}},
      {"reset_after_start",
       {"       START 100,NP", "       RESET 5"},
       {" 3504 WARM UP", "    3 100", "    1 N", "    1 05"}},
      {"enter_queue", {"       GENERATE 1", "       ENTER TANK,Q"}, {"  906 ENTER", "    4 TANK", "    0", "    1"}},
      {"seize_items", {"       GENERATE 1", "       SEIZE MACH,B,C"}, {"  306 SEIZE", "    4 MACH", "    1 B", "    1 C"}},
      {"return", {"       GENERATE 1", "       RETURN MACH"}, {" 2805 RETURN", "    4 MACH", "   -1"}},
      {"split", {"       GENERATE 1", "       SPLIT 2,LOOP,P$A"}, {" 2206 SPLIT", "    1 2", "    4 LOOP", "    1 A"}},
      {"trace_on", {"       GENERATE 1", "       TRACE ON"}, {" 2404 TRACE", "    1"}},
      {"matrix", {"       MATRIX ,B,'TITLE'"}, {" 2506 MATRIX", "    0", "    1 B", "    5 TITLE"}},
      {"anim_create", {"       GENERATE 1", "       ANIM CREATE,P$SEG1,FIG1"}, {" 2606 ANIM", "    3", "    4 SEG1", "    4 FIG1"}},
      {"table", {"       TABLE T1,X$A,0,10,c"}, {" 3607 TABLE", "    2 T1", "    3 X$A", "    1 0", "    2 10", "    1 C"}},
      {"simulate", {"       SIMULATE"}, {" 2903 SIMULATE", "    0", "    0"}},
      {"label_and_inline_comment",
       {"       GENERATE 1", "LOOP   ADVANCE 5 ! wait here"},
       {"  505 ADVANCE", "    1 5", "    0", "    4 LOOP", "    9 wait here"}},
      {"data_line", {"       FUNCTION X$A,D", "0.5 10"}, {" 4317 0.5      10"}},
      {"held_text_for_input",
       {"! Give the rate", "       INPUT X$RATE"},
       {" 3305 StartValues", "    4 RATE", "    0", "    0", "   13 Give the rate"}},
      {"input_without_held_text", {"       INPUT X$RATE"}, {" 3305 StartValues", "    4 RATE", "    0", "    1", "    0"}},
      {"comment_after_generate", {"       GENERATE 1", "*  A comment"}, {" 4102 *", "    9 A comment"}},
      // Unchecked text: missing parts are empty, long parts cut.
      {"if_without_relation_or_comma", {"       GENERATE 1", "       IF X"}, {" 1108 IF", "    1", "    1 X", "    0", "    0", "    0"}},
      {"if_without_comma", {"       GENERATE 1", "       IF Q$A>=5"}, {" 1108 IF", "    1", "    3 Q$A", "    4", "    1 5", "    0"}},
      {"if_long_target", {"       GENERATE 1", "       IF Q$A>5,ABCDEFGHI"}, {"    1 5", "    6 ABCDEF"}},
      {"if_server_long_target", {"       GENERATE 1", "       IF F=U,ABCDEFGHI"}, {"    1", "    6 ABCDEF"}},
      {"let_without_equals", {"       GENERATE 1", "       LET X$A"}, {" 1407 LET", "    1", "    3 X$A", "    1 0", "    0"}},
      {"let_short_name_before_generate", {"       LET X=5"}, {" 4005 StartValues", "    0", "    1 5"}},
      {"terminate_long_operand",
       {"       GENERATE 1", "       TERMINATE " + std::string(60, 'A')},
       {"  204 TERMINATE", "    8 AAAAAAAA"}},
      {"generate_long_operand", {"       GENERATE " + std::string(60, '9')}, {"  108 GENERATE", "   60 " + std::string(60, '9')}},
      {"function_cut_short", {"       FUNCTION R"}, {" 3805 FUNCTION", "    1", "    3 RN", "    1 R"}},
      {"split_short_item", {"       GENERATE 1", "       SPLIT 1,L,P"}, {"    1 L", "    0"}},
      {"print_empty_quotes", {"       GENERATE 1", "       PRINT ''"}, {" 1908 PRINT", "    1 1", "    0", "    0"}},
      // The further words the translator knows.
      {"queue", {"       GENERATE 1", "QLAB   QUEUE LINE"}, {" 4304 QUEUE", "    4 LINE", "    4 QLAB"}},
      {"priority", {"       GENERATE 1", "       PRIORITY 2"}, {" 4405 PRIORITY", "    1 2", "    0"}},
      {"select_min_max",
       {"       GENERATE 1", "SEL    SELECT MAX 1,Q,,1,X$TOP"},
       {" 4505 SELECT", "    3 MAX", "   12 1,Q,,1,X$TOP", "    3 SEL"}},
      {"seeds", {"       SEEDS 7,11"}, {" 4604 SEEDS", "    4 7,11"}},
      {"help", {"       GENERATE 1", "       HELP SNAQS,Q$LINE,6,X$W"}, {" 4705 HELP", "    5 SNAQS", "   12 Q$LINE,6,X$W"}},
      {"endrun", {"       START 10", "       ENDRUN", "       END"}, {" 4801 ENDRUN", " 3003 START", "    2 10"}},
  };
  return cases;
}

// SCOPED_TRACE names the failing case; each case runs on a freshly reset parse.
TEST_F(ParseFile, EachStatementKindWritesItsRecords) {
  for (const RecordCase& c : record_cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> have = parse(c.model);
    EXPECT_TRUE(contains_run(have, c.records)) << show(have);
  }
}

// The file is read raw here, because the stripped lines used elsewhere would hide the blanks kept
// after the record numbers.
TEST_F(ParseFile, RecordsKeepTheBlanksWrittenAfterTheirNumber) {
  // Records whose number is followed by blanks keep those blanks.
  parse({"       GENERATE 10,5", "       IF Q$WQ>5,LOOP"});
  const std::string text = read_file("parsefile");
  EXPECT_NE(text.find("  108 GENERATE\n    2 10\n    1 5\n    0\n    0\n    0\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 1108 IF\n    1  \n    4 Q$WQ\n    2  \n    1 5\n    4 LOOP\n"), std::string::npos) << text;
  parse({"       LET X$A=5"});
  // The whole file is compared, so a LET before any GENERATE writes exactly these five records and
  // nothing else.
  EXPECT_EQ(read_file("parsefile"), " 4005 StartValues\n    1 A\n    1 5\n    0   \n    0  \n");
}

// write_statement_record takes the code by reference and may change it; the second argument is the
// text's length (5, 13, 16 and 16 for the four texts).
TEST_F(ParseFile, StatisticAndStartValueWritersChangeTheCode) {
  int code = pop::let;
  write_statement_record(e(), "X$A=5", 5, code, Text6());
  EXPECT_EQ(code, pop::let_start_value);
  // Set directly so that the next LETs count as coming after a GENERATE without a GENERATE line
  // being parsed.
  e().parse.first_generate_seen = true;
  code = pop::let;
  write_statement_record(e(), "X$AV=S,Q$WQ,M", 13, code, Text6());
  EXPECT_EQ(code, pop::let_statistic);
  code = pop::let;
  write_statement_record(e(), "X$HI=MAX,X$A,X$B", 16, code, Text6());
  EXPECT_EQ(code, pop::let_range);
  code = pop::let;
  write_statement_record(e(), "X$MX=MX$M(1,2),3", 16, code, Text6());
  // A matrix reference whose brackets hold a comma does not make this a statistic or range form,
  // so the code stays let.
  EXPECT_EQ(code, pop::let);
}

// Only the statement, the "*" comment written after it and END reach mainfile; the comment before
// the statement, the "!" line and the blank line leave no line there.
TEST_F(ParseFile, MainFileHoldsStatementsAndCommentGroups) {
  const std::string stmt = "       GENERATE  10,5";
  parse({"*  Before", "! held", stmt, "*  A comment", "", "       END"});
  const std::vector<std::string> main = testing::stripped_lines(read_file("mainfile"));
  // A comment after a statement is stored as its own line with a leading blank, followed by its
  // records: "*" as a one-letter word and the nine-letter text.
  const std::vector<std::string> want = {stmt, " *  A comment", "    0", "    1 *", "    0", "    9 A comment",
                                         "       END"};
  EXPECT_EQ(main, want);
  // The statement line keeps its 80 columns.
  EXPECT_EQ(read_file("mainfile").substr(0, 81), stmt + std::string(80 - stmt.size(), ' ') + "\n");
}

// With newparse off the pass still classifies every line, so END still sets parse_end_flag and a
// GENERATE still sets first_generate_seen.
TEST_F(ParseFile, WithoutNewparseThePassReadsToEndAndWritesNoFile) {
  parse({"       SIMULATE", "       LET X$A=5", "       GENERATE 1", "       LET X$B=2", "       ADVANCE 5",
         "       FUNCTION RN1,R", "1 2", "       TERMINATE 1", "       START 1", "       END"},
        false);
  EXPECT_TRUE(e().ctl.parse_end_flag);
  parse({"       HELP MARSE", "       TRACE ON", "       GENERATE 1", "       QUEUE LINE", "       PRIORITY 2",
         "       SELECT MIN 1,Q,,1,2", "       HELP SNAQS,Q$LINE,6,X$W", "       SEEDS 3", "       END"},
        false);
  EXPECT_TRUE(e().parse.first_generate_seen);
  EXPECT_TRUE(e().ctl.parse_end_flag);
  // No records are written in this mode, and the test checks that no file of either name was made.
  EXPECT_FALSE(io::Channels::exists("parsefile"));
  EXPECT_FALSE(io::Channels::exists("mainfile"));
}

// ANIM is refused only in a model that is to be animated automatically;
// an animated model (an ANI file) keeps its ANIM statements.
TEST_F(ParseFile, AnimIsRefusedOnlyWhenTheModelIsToBeAnimated) {
  // The same ANIM line is classified twice: once as the animated copy is run and once as a user's
  // model that is to be animated.
  const Line80 line("       ANIM      CREATE,P$SEG1,FIG1");
  // With auto_animation_flag set, the line is read as part of an animated model, which keeps its
  // ANIM statements.
  e().ctl.auto_animation_flag = true;
  EXPECT_FALSE(stops([&] { classify_line(e(), 1, line); }));
  e().ctl.auto_animation_flag = false;
  e().ctl.animation_mode = true;
  e().ctl.program_file_name.assign("M.TXT");
  // A trace from an earlier run is written first, so that the checks below can see it replaced by
  // the refusal.
  std::ofstream("M.ATF") << " TIME       5.00\n END\n";
  EXPECT_TRUE(stops([&] { classify_line(e(), 1, line); }));
  // The refusal replaces an earlier run's animation.
  const std::string atf = read_file("M.ATF");
  EXPECT_EQ(atf.rfind("Due to error, no ATF file produced\n", 0), 0u) << atf;
  EXPECT_NE(atf.find(" Automatic animation not allowed with ANIM"), std::string::npos) << atf;
  // No "TIME" may remain, so the old trace was overwritten and not appended to.
  EXPECT_EQ(atf.find("TIME"), std::string::npos) << atf;
}

TEST_F(ParseFile, StartValueBookkeepingForTheAnimatedModel) {
  // The lower-case "X$dum" still counts as the model setting the dummy delay.
  parse({"       LET X$dum=3", "       EXPERI X$A,X$B,5,2,10,AB"});
  EXPECT_TRUE(e().parse.model_sets_x_dum);
  // From EXPERI X$A,X$B,5,2,10,AB the start line takes the first item, X$A, as its name and the
  // fourth item, 2, as its value.
  EXPECT_EQ(e().parse.experi_start_line.trimmed_right(), "LET X$A=2");
}

TEST_F(ParseFile, SplitKeepsQuotedCommasAndSevenItems) {
  const std::string text = "'A,B',,C,4,5,6,7,8";
  // Eight items are written, counting the empty second one, but the count stops at 7; items are
  // numbered from 1, and the eighth slot is left empty.
  const OperandItems it = split_operand_items(text, static_cast<int>(text.size()));
  EXPECT_EQ(it.count, 7);
  EXPECT_EQ(it[1], "'A,B'");
  // An empty item between two commas reads as a single blank, not as an empty string.
  EXPECT_EQ(it[2], " ");
  EXPECT_EQ(it[7], "7");
  EXPECT_EQ(it[8], "");
  // A length of 0 yields no items, even though the text is not empty.
  EXPECT_EQ(split_operand_items(text, 0).count, 0);
}

// Every operation word with every awkward operand, before and after the
// first GENERATE: records stay well formed and nothing is read or written
// out of bounds (the sanitizer build runs this too).
TEST_F(ParseFile, MalformedStatementsWriteClampedRecords) {
  const std::vector<std::string> operands = {
      "",    ",",   "=",     "'",        "''",   "X",     ",,,,,,,,,,", "A=",  "=,",    "<",   ">=",
      "<>",  ",R",  "R",     "'ab,c",    "F=U",  "F=NU,", "X$A=S,",     "X$=M", "PR=",  "1,2", "Q",
      "'x'", "A,'", "RN,R",  "X$A=MX,1", "L",    "ON",    std::string(60, 'Z'), std::string(59, ',') + "Z"};
  std::vector<std::string> model;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) model.push_back("       GENERATE 1");
    for (int code = 1; code <= 41; ++code) {
      // END would end the pass early, so it is written only once, as the model's last line.
      if (code == 31) continue;  // END closes the pass
      const std::string word(parse_op_display(code));
      // Of the words beginning with "LET", only codes 14 to 16 are fed; the other LET codes are
      // skipped.
      if (word.rfind("LET", 0) == 0 && code != 14 && code != 15 && code != 16) continue;
      for (const std::string& op : operands) model.push_back("LAB    " + word + " " + op + " ! note");
    }
  }
  model.push_back("       END");
  const std::vector<std::string> have = parse(model);
  // The model has more than a thousand lines, so the classifier must have written at least that
  // many records.
  ASSERT_GT(have.size(), 1000u);
  for (const std::string& line : have) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line[0], ' ') << line;
    // Every record starts with a blank and keeps within 84 columns, even for the 60-column
    // operands.
    EXPECT_LE(line.size(), 84u) << line;
  }
  // END is classified last, so its record closes the file.
  EXPECT_EQ(have.back(), " 3101 END");
}

}  // namespace
}  // namespace kelvo
