// Operand and expression evaluation: the value of a coded operand, of a
// compiled expression at nesting levels 1 to 5, the built-in arithmetic
// functions, a block's B operand as a unit count, and run-time input of
// numbers from the console and from "extern.dat".
#pragma once

#include <string>

#include "model/numbers.h"

namespace kelvo {

struct Engine;

// An operand's value and the entity number it was read from: the written
// index, or the one a parameter or a savevalue name resolved it to.
struct OperandRead {
  real4 value;
  int index;
};
OperandRead read_operand(Engine& e, int kind, int index);
// The value of operand (kind, index) alone.
inline real4 operand_index_value(Engine& e, int kind, int index) { return read_operand(e, kind, index).value; }
// The entity number that index, taken from a parameter, names for an
// operand of `kind` (stops when it names none).
int check_parameter_index(Engine& e, int kind, int index);
// Value of compiled expression x at nesting level 1..5 (level 1 rounds to
// single precision).
real8 eval_variable(Engine& e, int x, int level);
real4 eval_variable_1(Engine& e, int x);
// The argument of expression call i: the call's class (which expression)
// and the argument's value.
struct CallArgument {
  int cls;
  real8 value;
};
CallArgument eval_call_argument(Engine& e, int i);
// Stores argument v where the expression of call class `cls` reads it;
// returns that expression.
int bind_expression_argument(Engine& e, int cls, real8 v);
// Binds the argument and evaluates the called expression at `level`.
real8 eval_level(Engine& e, int level, int cls, real8 v);
real4 eval_math_function(Engine& e, int code, real4 x);
// Units of block b's coded B operand; TRY gives 1 and marks b a try entry.
int resolve_operand_value(Engine& e, int code, int b);
// INPUT of savevalue k: the value read for it (`current` when none is
// read).
real4 input_savevalues(Engine& e, int k, real4 current);
// The experiment's input value (`current` outside experiments).
real4 take_input_value(Engine& e, real4 current);
// The two numbers of "extern.dat" after the model file name: an integer
// handed back as a real, and a second integer.
struct ExternNumbers {
  real4 real_value;
  int int_value;
};
ExternNumbers read_extern_dat(Engine& e);

}  // namespace kelvo
