// The expression evaluator, on the muparser library.
#include "modeldoc/model/expression.h"

#include <cmath>

#include <muParser.h>

// A null argument or any muparser exception gives EXP_ERROR_SYNTAX; *value is written only on
// success.
int EXP_evaluate(const char *text, double *value) {
  if (text == nullptr || value == nullptr)
    return EXP_ERROR_SYNTAX;
  try {
    mu::Parser parser;
    parser.SetExpr(text);
    const double result = parser.Eval();
    // Infinite or NaN results are refused, *value untouched.
    if (!std::isfinite(result))
      return EXP_ERROR_RESULT;
    *value = result;
    return 0;
  } catch (const mu::Parser::exception_type &) {
    return EXP_ERROR_SYNTAX;
  }
}
