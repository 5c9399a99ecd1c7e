// A part's system expressions and the scalars made from them. Formulas are
// evaluated by the part library's evaluator; names are kept unique per
// part through an index, so a look-up by name never walks the part.
#include "modelcore/expressions/expressions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "modeldoc/model/expression.h"
#include "modeldoc/model/point_collection.h"

namespace {

// Expression tags lie above every tag a model file or the point collection gives.
constexpr EXP_tag_t FIRST_EXPRESSION_TAG = 0x7c000000u;
// Seventeen significant digits are enough for any double to read back exactly, so
// EXP_format_value's search stops there at the latest.
constexpr int MOST_DIGITS = 17;

// One expression: its part, its name (unique within the part through by_name), the formula text as
// given, and the value evaluated once at creation and never recomputed.
struct expression_s {
  EXP_tag_t part;
  std::string name;
  std::string formula;
  double value;
};

// by_name is kept in step with expressions on each create and rename. system_counts only grows, so
// a part's "p<n>" numbers are not reused. scalar_expressions links each scalar made here to its
// expression.
struct state_s {
  // Tags are handed out upward from FIRST_EXPRESSION_TAG and never reused, so 0 can stand for
  // "none" in the look-ups below.
  EXP_tag_t next = FIRST_EXPRESSION_TAG;
  std::unordered_map<EXP_tag_t, expression_s> expressions;
  std::map<std::pair<EXP_tag_t, std::string>, EXP_tag_t> by_name;
  std::unordered_map<EXP_tag_t, int> system_counts; // per part: the last "p<n>"
  std::unordered_map<EXP_tag_t, EXP_tag_t> scalar_expressions;
};
state_s &state() {
  static state_s s;
  return s;
}

// A letter, then letters, digits or underscores, with 1 to EXP_NAME_MAX characters in all: "len_2"
// passes, while "2len" and "a-b" fail.
bool is_name(const char *name) {
  const std::size_t length = std::strlen(name);
  if (length == 0 || length > static_cast<std::size_t>(EXP_NAME_MAX))
    return false;
  if (!std::isalpha(static_cast<unsigned char>(name[0])))
    return false;
  for (std::size_t i = 1; i < length; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i])) && name[i] != '_')
      return false;
  return true;
}

} // namespace

// Tries 1 to 17 significant digits and keeps the first text that strtod reads back equal. For 2.5,
// "2" fails at one digit and "2.5" succeeds at two. A NaN never compares equal, so it ends with
// the 17-digit text.
void EXP_format_value(double value, char text[EXP_VALUE_TEXT_SIZE]) {
  for (int digits = 1; digits <= MOST_DIGITS; ++digits) {
    std::snprintf(text, EXP_VALUE_TEXT_SIZE, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value)
      return;
  }
}

int EXP_create_system_exp(EXP_tag_t part, const char *text, EXP_tag_t *expression) {
  *expression = 0;
  if (part == 0)
    return EXP_ERR_NO_PART;
  double value = 0;
  if (text == nullptr || EXP_evaluate(text, &value) != 0)
    return EXP_ERR_BAD_TEXT;
  state_s &s = state();
  std::string name;
  // Skips a "p<n>" that a rename already took. With the count at 1 and another expression renamed
  // to "p2", the count goes to 2, "p2" is found taken, and the new expression becomes "p3".
  do
    name = "p" + std::to_string(++s.system_counts[part]);
  while (s.by_name.count({part, name}) != 0);
  // A tag is taken only after the formula has evaluated, so failed creates leave no gap.
  const EXP_tag_t tag = s.next++;
  s.expressions[tag] = {part, name, text, value};
  s.by_name[{part, name}] = tag;
  *expression = tag;
  return 0;
}

bool EXP_ask_var_name_of_exp(EXP_tag_t expression, char name[EXP_NAME_SIZE]) {
  const auto found = state().expressions.find(expression);
  if (found == state().expressions.end())
    return false;
  std::snprintf(name, EXP_NAME_SIZE, "%s", found->second.name.c_str());
  return true;
}

int EXP_sys_rename_exp(EXP_tag_t expression, const char *name) {
  state_s &s = state();
  const auto found = s.expressions.find(expression);
  if (found == s.expressions.end())
    return EXP_ERR_NO_EXP;
  if (name == nullptr || !is_name(name))
    return EXP_ERR_BAD_NAME;
  expression_s &e = found->second;
  // Renaming to its own name returns here. Otherwise the check below would find that name already
  // in by_name and answer EXP_ERR_NAME_TAKEN.
  if (e.name == name)
    return 0;
  if (s.by_name.count({e.part, name}) != 0)
    return EXP_ERR_NAME_TAKEN;
  // The old key is erased before the new one is added, so the index keeps exactly one entry per
  // expression.
  s.by_name.erase({e.part, e.name});
  e.name = name;
  s.by_name[{e.part, e.name}] = expression;
  return 0;
}

// One map look-up by the (part, name) pair. An unknown part or name gives 0.
EXP_tag_t EXP_ask_exp_tag_of_var(EXP_tag_t part, const char *name) {
  if (name == nullptr)
    return 0;
  const auto found = state().by_name.find({part, name});
  return found != state().by_name.end() ? found->second : 0;
}

bool EXP_ask_formula(EXP_tag_t expression, char text[EXP_VALUE_TEXT_SIZE]) {
  const auto found = state().expressions.find(expression);
  if (found == state().expressions.end())
    return false;
  // Formulas longer than EXP_VALUE_TEXT_SIZE - 1 characters are truncated in the copy.
  std::snprintf(text, EXP_VALUE_TEXT_SIZE, "%s", found->second.formula.c_str());
  return true;
}

bool EXP_ask_value(EXP_tag_t expression, double *value) {
  const auto found = state().expressions.find(expression);
  if (found == state().expressions.end())
    return false;
  *value = found->second.value;
  return true;
}

int SCALAR_create_exp(EXP_tag_t part, EXP_tag_t expression, EXP_tag_t *scalar) {
  *scalar = 0;
  double value = 0;
  if (!EXP_ask_value(expression, &value))
    return EXP_ERR_NO_EXP;
  if (const int error = JA_SCALAR_COLLECTION_create_scalar(part, value, 0, 0, scalar); error != 0)
    return error;
  // The link is recorded only after the scalar was made.
  state().scalar_expressions[*scalar] = expression;
  return 0;
}

EXP_tag_t SCALAR_ask_exp(EXP_tag_t scalar) {
  const auto found = state().scalar_expressions.find(scalar);
  return found != state().scalar_expressions.end() ? found->second : 0;
}

// Replaces the whole state, so tags restart at FIRST_EXPRESSION_TAG and system counts at zero.
void EXP__reset_for_tests() { state() = state_s{}; }
