// Operand and expression evaluation: the operator rules, nesting,
// operand kinds, parameters used as entity numbers, the built-in
// functions, the B operand of station blocks, and run-time input (console
// numbers, extern.dat, INPUT, the experiment's input and VALIN calls).
#include "runtime/operand_eval.h"
#include "support/console_answer.h"

#include "runtime_test_support.h"

namespace kelvo::test {
namespace {

// Each test gets a fresh engine state from RuntimeTest, and SetUp below prepares it: expressions
// start empty, the current transaction carries three parameters, and the model has 10 blocks.
class Evaluation : public RuntimeTest {
 protected:
  // Every item slot of every expression starts as k_expr_end, so item() always appends at index 1
  // first. Block_count 10 is the bound that the parameter range test passes with 11.
  void SetUp() override {
    RuntimeTest::SetUp();
    for (auto& row : e->expr.expr_item_kind) row.fill(k_expr_end);
    e->ent.par.param_count = 3;
    e->act.cur_txn[2] = 7;  // the block named in error reports
    e->blocks.block_count = 10;
  }
  // Appends item (kind, op, arg) to expression x.
  void item(int x, int kind, int op, int arg) {
    // Scans from index 1 to the first end marker, so items land in call order and index 0 is never
    // written.
    auto& kinds = e->expr.expr_item_kind[static_cast<std::size_t>(x)];
    int i = 1;
    while (kinds[static_cast<std::size_t>(i)] != k_expr_end) ++i;
    kinds[static_cast<std::size_t>(i)] = kind;
    e->expr.expr_item_op[static_cast<std::size_t>(x)][static_cast<std::size_t>(i)] = op;
    e->expr.expr_item_arg[static_cast<std::size_t>(x)][static_cast<std::size_t>(i)] = arg;
  }
  // Trailing blanks are trimmed before comparing, so expectations give the message text without
  // the engine's padding.
  bool has(const std::string& text) const {
    for (const auto& l : lines_of(out.str()))
      if (trim_right(l) == text) return true;
    return false;
  }
};

// --- Expressions ---

TEST_F(Evaluation, MultiplicationBindsToTheRunningTerm) {
  // 10 - 2 * 3
  item(1, 0, 1, 10);
  // As the comments read them, op 1 adds, 2 subtracts, 3 multiplies and 4 divides: 10, then minus
  // a term 2 that times 3 gives 6, leaves 4.
  item(1, 0, 2, 2);
  item(1, 0, 3, 3);
  EXPECT_EQ(eval_variable_1(*e, 1), 4.0f);
  // -5 + 8 / 2: a leading minus negates the first term.
  item(2, 0, 2, 5);
  item(2, 0, 1, 8);
  item(2, 0, 4, 2);
  EXPECT_EQ(eval_variable_1(*e, 2), -1.0f);
}

TEST_F(Evaluation, RemainderBindsLikeDivisionAndKeepsTheDividendSign) {
  // 10 - 7 % 4 = 10 - 3
  item(1, 0, 1, 10);
  // The op 6 remainder takes the running term 7: 7 % 4 = 3, and 10 - 3 = 7.
  item(1, 0, 2, 7);
  item(1, 0, 6, 4);
  EXPECT_EQ(eval_variable_1(*e, 1), 7.0f);
  // -7 % 4 = -3 (as the first term, negated by the leading minus first)
  item(2, 0, 2, 7);
  item(2, 0, 6, 4);
  EXPECT_EQ(eval_variable_1(*e, 2), -3.0f);
}

TEST_F(Evaluation, ParenthesisedPartsGoThroughTemporarySlots) {
  // (2 + 3) * 4: the part is stored in slot 1 and used as a term.
  item(1, 0, 1, 2);
  // Op 5 moves the running value 2 + 3 = 5 into slot 1 and leaves 0. Kind 14 then adds slot 1 back
  // as a term, and 5 * 4 = 20.
  item(1, 0, 1, 3);
  item(1, 0, 5, 1);
  item(1, 14, 1, 1);
  item(1, 0, 3, 4);
  EXPECT_EQ(eval_variable_1(*e, 1), 20.0f);
}

TEST_F(Evaluation, DivisionByAZeroSavevalueEndsTheRun) {
  // Kind 8 reads savevalue 5, which was never set. The blank console line answers the prompt that
  // follows the error, and block 7 comes from cur_txn[2].
  item(1, 0, 1, 1);
  item(1, 8, 4, 5);  // X5 = 0
  console_input("\n");
  EXPECT_TRUE(stops([&] { eval_variable_1(*e, 1); }));
  EXPECT_TRUE(has(" Division with     0.00000000"));
  EXPECT_TRUE(has(" Error found at block    7"));
}

TEST_F(Evaluation, TinyDivisorsAreRefusedBelowOneHundredMillionth) {
  // 1 / 1e-7 is accepted as about 1e7, within a float tolerance of 1. 1 / 5e-9 stops the run.
  e->ent.dec.decimal_count = 2;
  e->ent.dec.decimal_value[1] = 5.0e-9f;
  e->ent.dec.decimal_value[2] = 1.0e-7f;
  item(1, 0, 1, 1);
  item(1, 13, 4, 2);
  EXPECT_NEAR(eval_variable_1(*e, 1), 1.0e7f, 1.0f);
  item(2, 0, 1, 1);
  item(2, 13, 4, 1);
  console_input("\n");
  EXPECT_TRUE(stops([&] { eval_variable_1(*e, 2); }));
}

TEST_F(Evaluation, SixLevelsOfVariablesAreTooDeep) {
  // Expressions 1 to 5 each call the next as kind 7, so expression 1 reaches six levels and stops.
  for (int x = 1; x <= 5; ++x) item(x, 7, 1, x + 1);
  item(6, 0, 1, 42);
  EXPECT_TRUE(stops([&] { eval_variable_1(*e, 1); }));
  EXPECT_TRUE(has(" Expressions or functions nested too far"));
  // Five levels are fine.
  out.str("");
  // Chain 10 → 2 → 3 → 4 → 5 is five levels. Expression 5's first item is rewritten to the
  // constant 9, so the chain yields 9.
  item(10, 7, 1, 2);
  e->expr.expr_item_kind[5][1] = 0;
  e->expr.expr_item_arg[5][1] = 9;
  EXPECT_EQ(eval_variable_1(*e, 10), 9.0f);
}

TEST_F(Evaluation, NestedLevelsKeepTheTemporarySlotsOfTheCaller) {
  // The caller's slot 1 holds 11 before the call and still holds 11 after it. The inner write of 3
  // to slot 1 never reaches it, so the result is 0 + 11.
  e->ev.eval_stack[1] = 11.0;
  item(2, 0, 1, 3);
  item(2, 0, 5, 1);  // the inner expression writes slot 1
  item(1, 7, 1, 2);
  item(1, 14, 1, 1);
  // Inner value 0 (its sum went into the slot), plus the caller's slot 1.
  EXPECT_EQ(eval_variable_1(*e, 1), 11.0f);
  EXPECT_EQ(e->ev.eval_stack[1], 11.0);
}

TEST_F(Evaluation, UnknownNamedSavevalueAtLevelOneIsAnError) {
  // An unknown named savevalue reads as 0 and sets error_found, with no stop.
  item(1, 8, 1, pack6("NONE"));
  EXPECT_EQ(eval_variable_1(*e, 1), 0.0f);
  EXPECT_TRUE(e->ctl.error_found);
  EXPECT_TRUE(has(" Savevalue in B operand not given value above"));
}

// --- Operands and parameters ---

TEST_F(Evaluation, OperandKinds) {
  // Kind 1 with index 0 gives clock minus reset time (250 - 100 = 150), and with index 2 it gives
  // the clock. Kind 0 returns the index itself.
  e->run.clock = 250.0f;
  e->run.reset_time = 100.0f;
  int index = 0;
  EXPECT_EQ(operand_index_value(*e, 1, index), 150.0f);
  index = 2;
  EXPECT_EQ(operand_index_value(*e, 1, index), 250.0f);
  index = 12345;
  EXPECT_EQ(operand_index_value(*e, 0, index), 12345.0f);
  // Kinds 4 and 5 read station 4's contents (2) and its free units (5 - 2 = 3). Kind 12 reads
  // cur_txn[3].
  e->ent.st.station_capacity[4] = 5;
  e->srv.station_contents.set(4, 2, e->changes);
  index = 4;
  EXPECT_EQ(operand_index_value(*e, 4, index), 2.0f);
  EXPECT_EQ(operand_index_value(*e, 5, index), 3.0f);
  e->act.cur_txn[3] = 7;
  EXPECT_EQ(operand_index_value(*e, 12, index), 7.0f);
  e->ent.sv.savevalue_count = 1;
  e->ent.sv.savevalue_name[1] = pack6("R");
  e->ent.sv.savevalue_init[1] = 4.5;
  // read_operand with a packed name also returns where it found the savevalue: entry 1, with its
  // initial value 4.5.
  const OperandRead named = read_operand(*e, 8, pack6("R"));
  EXPECT_EQ(named.value, 4.5f);
  EXPECT_EQ(named.index, 1);
  index = pack6("NONE");
  EXPECT_EQ(operand_index_value(*e, 8, index), 0.0f);
}

TEST_F(Evaluation, ParameterAsEntityNumberAddsATenThousandth) {
  // P1 is cur_txn[6]. 2.99995 plus a ten-thousandth truncates to 3, so kind -3 reads block 3's
  // entry count, 17. P1 = 0.5 gives 0 and stops the run.
  e->act.cur_txn[6] = 2.99995;  // P1
  e->blocks.block_entries[3] = 17;
  const OperandRead through_parameter = read_operand(*e, -3, 1);
  EXPECT_EQ(through_parameter.value, 17.0f);
  EXPECT_EQ(through_parameter.index, 3);
  int index = 1;
  e->act.cur_txn[6] = 0.5;
  index = 1;
  console_input("\n");
  EXPECT_TRUE(stops([&] { operand_index_value(*e, -3, index); }));
  EXPECT_TRUE(has("   0 = illegal value of parameter"));
  EXPECT_TRUE(has(" Is parameter name correct?"));
}

// Q*j: numbers up to the storages' count are the storages' own queues,
// higher numbers follow the queues the model names (here 3 of them).
TEST_F(Evaluation, QueueNumberFromAParameter) {
  // With one storage and three named queues, P1 = 1 reads queue 1 (5) and P1 = 2 reads entry 4,
  // where 7 was set.
  e->ent.st.storage_count = 1;
  e->ent.q.named_queue_count = 3;
  e->srv.queue_current.set(1, 5, e->changes);
  e->srv.queue_current.set(4, 7, e->changes);
  for (const auto& [number, contents] : {std::pair{1, 5.0f}, std::pair{2, 7.0f}}) {
    e->act.cur_txn[6] = number;  // P1
    int index = 1;
    EXPECT_EQ(operand_index_value(*e, -opnd::queue, index), contents) << number;
  }
}

TEST_F(Evaluation, ParameterConstructionsAndRanges) {
  // Each case clears the output first, so has() sees only its own message. Kind -10 is refused
  // outright, P1 = 11 goes past the 10 blocks, and parameter 13 goes past 12.
  e->act.cur_txn[6] = 4;
  int index = 1;
  console_input("\n");
  EXPECT_TRUE(stops([&] { operand_index_value(*e, -10, index); }));
  EXPECT_TRUE(has(" Parameter construction illegal"));
  out.str("");
  e->act.cur_txn[6] = 11;  // beyond block_count 10
  index = 1;
  EXPECT_TRUE(stops([&] { operand_index_value(*e, -9, index); }));
  EXPECT_TRUE(has(" Parameter value  11 out of range"));
  out.str("");
  index = 13;
  EXPECT_TRUE(stops([&] { operand_index_value(*e, 11, index); }));
  EXPECT_TRUE(has("  13 = illegal number of parameter"));
  EXPECT_TRUE(has(" Not more than 12 parameters allowed"));
}

// --- Built-in functions and the B operand of station blocks ---

TEST_F(Evaluation, BuiltInFunctions) {
  struct Case {
    int code;
    float x;
    float result;
  };
  // Codes are paired with input and result: 7 gives -3, 0 and 2 for -2, -0.5 and 2.7. Code 10
  // gives 0 and -1, 5 gives 4, 6 gives 3, and 19 gives -0.25.
  const Case exact[] = {{7, -2.0f, -3.0f}, {7, -0.5f, 0.0f},  {7, 2.7f, 2.0f},  {10, 0.000005f, 0.0f},
                        {10, -0.5f, -1.0f}, {5, 16.0f, 4.0f}, {6, -3.0f, 3.0f}, {19, -2.25f, -0.25f}};
  for (const Case& c : exact) EXPECT_EQ(eval_math_function(*e, c.code, c.x), c.result) << c.code << " " << c.x;
  EXPECT_NEAR(eval_math_function(*e, 18, 30.0f), 0.5f, 1e-6f);
  // 88 is accepted for code 9 and 88.1 stops the run. The tolerance is 1e32 because exp(88) is
  // near 1.65e38.
  EXPECT_NEAR(eval_math_function(*e, 9, 88.0f), std::exp(88.0f), 1e32f);
  console_input("\n");
  EXPECT_TRUE(stops([&] { eval_math_function(*e, 9, 88.1f); }));
  EXPECT_TRUE(has(" Illegal argument of FN$EXP:  88.100"));
}

TEST_F(Evaluation, StationBOperand) {
  // A B operand of 0 means one unit. Only k_try_units sets station_b_flag, and only for the given
  // block 3.
  EXPECT_EQ(resolve_operand_value(*e, 0, 3), 1);
  EXPECT_EQ(resolve_operand_value(*e, 4, 3), 4);
  EXPECT_FALSE(e->srv.station_b_flag[3]);
  // TRY is one unit and marks its own block alone.
  EXPECT_EQ(resolve_operand_value(*e, k_try_units, 3), 1);
  EXPECT_TRUE(e->srv.station_b_flag[3]);
  EXPECT_FALSE(e->srv.station_b_flag[4]);
  // Negative B operands name operand_ref entries of kind 13. -1 reads -0.5 and yields 0, while -2
  // reads -1.2 and stops with the "< 0" message.
  e->ent.dec.decimal_value[1] = -0.5f;
  e->ent.dec.decimal_value[2] = -1.2f;
  e->expr.operand_ref_kind[1] = 13;
  e->expr.operand_ref_index[1] = 1;
  e->expr.operand_ref_kind[2] = 13;
  e->expr.operand_ref_index[2] = 2;
  EXPECT_EQ(resolve_operand_value(*e, -1, 3), 0);
  console_input("\n");
  EXPECT_TRUE(stops([&] { resolve_operand_value(*e, -2, 3); }));
  EXPECT_TRUE(has(" Value of B operand of ENTER or LEAVE block < 0"));
}

// --- Run-time input ---

TEST_F(Evaluation, ConsoleNumbersAreAskedAgainUntilValid) {
  // After "abc" the engine asks again and takes 5. If input ends after an invalid line, the run
  // stops.
  console_input("abc\n5\n");
  EXPECT_EQ(read_input_number(*e), 5.0);
  EXPECT_TRUE(has(" Incorrect format for number"));
  EXPECT_TRUE(has(" Input number again"));
  console_input("abc\n");
  EXPECT_TRUE(stops([&] { read_input_number(*e); }));
}

TEST_F(Evaluation, ExternDatIsReadOrReportedMissing) {
  // ScratchDir gives an empty directory, so the first read finds no extern.dat. The file then
  // written holds a name, a real number and an integer, one per line.
  ScratchDir dir("extern");
  EXPECT_TRUE(stops([&] { (void)read_extern_dat(*e); }));
  EXPECT_TRUE(has(" The following file is missing: extern.dat"));
  { std::ofstream("extern.dat") << "MODEL.TXT\n     250\n  12\n"; }
  const ExternNumbers numbers = read_extern_dat(*e);
  EXPECT_EQ(numbers.real_value, 250.0f);
  EXPECT_EQ(numbers.int_value, 12);
  EXPECT_EQ(e->ctl.program_file_name.trimmed(), "MODEL.TXT");
}

class RunTimeInput : public RuntimeTest {};

TEST_F(RunTimeInput, InputOfANamedSavevalueIsKeptForLaterAlternatives) {
  // With keep_input on, alternative 1 asks the console and keeps 7.5 in input_keep[3]. Alternative
  // 2 returns the kept value without reading the console, which has no input left.
  e->ent.sv.savevalue_count = 3;
  e->ent.sv.savevalue_name[3] = pack6("LIM");
  e->ev.keep_input = true;
  e->ev.experi_alternative = 1;
  console_input("7.5\n");
  EXPECT_EQ(input_savevalues(*e, 3, 0.0f), 7.5f);
  EXPECT_EQ(e->ev.input_keep[3], 7.5);
  e->ev.experi_alternative = 2;
  EXPECT_EQ(input_savevalues(*e, 3, 0.0f), 7.5f);  // nothing asked
}

TEST_F(RunTimeInput, InputWithoutASavevalueNameIsAStatementError) {
  // Savevalue 4 has no name, since the count is 0. The call returns the given 2.0 and flags an
  // error without stopping.
  e->diag.current_statement.assign("       INPUT  X$ABC");
  EXPECT_EQ(input_savevalues(*e, 4, 2.0f), 2.0f);
  EXPECT_TRUE(e->ctl.error_found);
  EXPECT_NE(out.str().find(" In INPUT block A operand missing"), std::string::npos);
}

TEST_F(RunTimeInput, ExperimentInputValue) {
  // Outside an experiment run the given value 3 comes back. Inside one, experi_input_value 12 is
  // used and input_used_mark becomes 1.
  EXPECT_EQ(take_input_value(*e, 3.0f), 3.0f);
  e->ctl.experi_run = true;
  e->ev.experi_input_value = 12.0f;
  EXPECT_EQ(take_input_value(*e, 3.0f), 12.0f);
  EXPECT_EQ(e->ev.input_used_mark, 1);
}

}  // namespace
}  // namespace kelvo::test
