// The part library's expression evaluator: arithmetic on numbers, with the
// usual operators, brackets and functions (sin, sqrt, ...), as a user
// types it into a numeric field.
#pragma once

// Evaluates `text` into *value. Answers 0, or EXP_ERROR_SYNTAX for a text
// that is not an expression (empty, unknown names, unbalanced brackets) and
// EXP_ERROR_RESULT for one whose value is not a finite number.
inline constexpr int EXP_ERROR_SYNTAX = 1;
inline constexpr int EXP_ERROR_RESULT = 2;
int EXP_evaluate(const char *text, double *value);
