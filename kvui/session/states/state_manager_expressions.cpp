// State expressions: whether the states a button names block it, and quick
// access, which lets commands blocked only by a special dialog stay usable.
#include <cstdlib>
#include <optional>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/session/states/state_manager_internal.h"

namespace kvui::sm {

namespace {

// The states a special dialog holds; quick access takes them out.
constexpr int QUICK_ACCESS_STATES[] = {KVSTATE_IN_SPECIAL, KVSTATE_SPECIAL_OFF,
                                       KVSTATE_IN_EXTRA_SPECIAL, KVSTATE_GLOBAL_OFF,
                                       KVSTATE_IN_USER_FUNCTION};
constexpr char QUICK_ACCESS_ENV[] = "KVII_NO_QUICK_ACCESS_MENUS";

std::optional<bool> g_quick_access_off;

bool quick_access_state(int token) {
  for (int state : QUICK_ACCESS_STATES)
    if (token == state)
      return true;
  return false;
}

// A state number that is not the manager's (an expression read from a menu
// file may hold one) counts as off.
bool state_value(const SM_state_manager_s &manager, int state) {
  if (!manager.has(state))
    return false;
  // The extra-special mode stands inside a special one.
  if ((state == KVSTATE_IN_SPECIAL || state == KVSTATE_SPECIAL_OFF) &&
      manager.state(KVSTATE_IN_EXTRA_SPECIAL).on)
    return true;
  return manager.state(state).on;
}

struct verdict_s {
  bool blocked = false;
  std::vector<int> term; // the states of the term that blocks, when asked for
};

// `term` is filled only for the log: most evaluations need no allocation.
verdict_s judge(const SM_state_manager_s &manager, const int *expression, bool with_term) {
  verdict_s verdict;
  if (manager.state(KVSTATE_NO_USER_INTERFACE).on) {
    verdict.blocked = true;
    return verdict;
  }
  if (expression == nullptr)
    return verdict;
  bool result = false;
  bool carry = true;
  bool negated = false;
  bool joined = false; // the next state continues the term before
  for (const int *token = expression; *token != KVSTATE_NULL_STATE; ++token) {
    if (*token == KVSTATE_AND) {
      carry = result;
      result = false;
      joined = true;
    } else if (*token == KVSTATE_NOT) {
      negated = true;
    } else if (*token > 0) {
      const bool value = state_value(manager, *token);
      result = (negated ? !value : value) && carry;
      carry = true;
      negated = false;
      if (with_term) {
        if (!joined)
          verdict.term.clear();
        verdict.term.push_back(*token);
      }
      joined = false;
    }
    if (token[1] != KVSTATE_AND && result)
      break;
  }
  verdict.blocked = result;
  return verdict;
}

// The expression with the quick-access states taken out, together with a
// NOT before them and every AND they stand beside (and its other side).
// The copy lives in one buffer that the next call reuses (the user-interface
// thread alone evaluates states).
const std::vector<int> &without_quick_access_states(const int *expression) {
  static std::vector<int> tokens;
  tokens.clear();
  for (const int *token = expression; *token != KVSTATE_NULL_STATE; ++token)
    tokens.push_back(quick_access_state(*token) ? KVSTATE_REMOVED : *token);
  const std::size_t count = tokens.size();
  for (std::size_t i = 1; i < count; ++i)
    if (tokens[i] == KVSTATE_REMOVED && tokens[i - 1] == KVSTATE_NOT)
      tokens[i - 1] = KVSTATE_REMOVED;
  for (std::size_t i = 0; i < count; ++i) {
    if (tokens[i] != KVSTATE_AND)
      continue;
    const bool left_removed = i >= 1 && tokens[i - 1] == KVSTATE_REMOVED;
    const bool right_removed = i + 1 < count && tokens[i + 1] == KVSTATE_REMOVED;
    if (!left_removed && !right_removed)
      continue;
    tokens[i] = KVSTATE_REMOVED;
    if (i >= 1)
      tokens[i - 1] = KVSTATE_REMOVED;
    if (i >= 2 && tokens[i - 2] == KVSTATE_NOT)
      tokens[i - 2] = KVSTATE_REMOVED;
    std::size_t right = i + 1;
    if (right < count && tokens[right] == KVSTATE_NOT)
      tokens[right++] = KVSTATE_REMOVED;
    if (right < count && tokens[right] != KVSTATE_AND)
      tokens[right] = KVSTATE_REMOVED;
  }
  tokens.push_back(KVSTATE_NULL_STATE);
  return tokens;
}

bool names_quick_access_state(const int *expression) {
  for (const int *token = expression; *token != KVSTATE_NULL_STATE; ++token)
    if (quick_access_state(*token))
      return true;
  return false;
}

} // namespace

bool evaluate(const SM_state_manager_s &manager, const int *expression) {
  return !judge(manager, expression, false).blocked;
}

bool evaluate_logged(const SM_state_manager_s &manager, const int *expression) {
  const verdict_s verdict = judge(manager, expression, true);
  if (verdict.blocked && !verdict.term.empty()) {
    ERROR_lprintf("QUICK ACCESS MENU STATE DATA:\n");
    for (int state : verdict.term)
      ERROR_lprintf("  State %d <%s> is %s causing a quick access error.\n", state,
                    smUIstateName(state), state_value(manager, state) ? "on" : "off");
  }
  return !verdict.blocked;
}

bool passes(const SM_state_manager_s &manager, const int *expression) {
  if (manager.state(KVSTATE_NO_USER_INTERFACE).on)
    return false;
  if (evaluate(manager, expression))
    return true;
  if (quick_access_menus_off() || manager.state(KVSTATE_QUICK_ACCESS_OFF).on)
    return false;
  // Without a quick-access state the copy would be the expression itself.
  if (!names_quick_access_state(expression))
    return false;
  return evaluate(manager, without_quick_access_states(expression).data());
}

bool quick_access_menus_off() {
  if (!g_quick_access_off)
    g_quick_access_off = std::getenv(QUICK_ACCESS_ENV) != nullptr;
  return *g_quick_access_off;
}

void forget_quick_access_setting() { g_quick_access_off.reset(); }

} // namespace kvui::sm

bool STATE_evaluate_states(MB_menubar_data_s *menubar, const int *expression) {
  const SM_state_manager_s *manager = kvui::sm::manager_of(menubar);
  return manager == nullptr || kvui::sm::evaluate(*manager, expression);
}

bool STATE_evaluate_states_for_mb(MB_menubar_data_s *menubar, const int *expression) {
  const SM_state_manager_s *manager = kvui::sm::manager_of(menubar);
  return manager == nullptr || kvui::sm::evaluate_logged(*manager, expression);
}
