/*
 * Holds one hidden-line computation in session state. Starting it sets the running flag and makes
 * lists 0 and 1 afresh. hl0095 frees a held list found by its pointer, while hl0099 only clears
 * the flag. Lists therefore stay held after the computation ends until they are freed or the
 * session is reset.
 */
#include "obscura/hidden_line.h"

#include <memory>

struct OBSCURA_list_s {
  int which;
};

namespace {

struct computation_s {
  bool running = false;
  std::unique_ptr<OBSCURA_list_s> lists[2];
};
computation_s g_computation;

} // namespace

void OBSCURA_start_computation() {
  g_computation.running = true;
  g_computation.lists[0] = std::make_unique<OBSCURA_list_s>(OBSCURA_list_s{0});
  g_computation.lists[1] = std::make_unique<OBSCURA_list_s>(OBSCURA_list_s{1});
}

bool OBSCURA_is_computation_running() { return g_computation.running; }

OBSCURA_list_s *OBSCURA_ask_list(int which) {
  if (which != 0 && which != 1)
    return nullptr;
  return g_computation.lists[which].get();
}

int OBSCURA_live_list_count() {
  return (g_computation.lists[0] ? 1 : 0) + (g_computation.lists[1] ? 1 : 0);
}

// A pointer that is not held is ignored; once a list is freed, OBSCURA_ask_list returns null for
// it.
void hl0095(OBSCURA_list_s *list) {
  for (std::unique_ptr<OBSCURA_list_s> &held : g_computation.lists)
    if (list != nullptr && held.get() == list)
      held.reset();
}

void hl0099() { g_computation.running = false; }

void OBSCURA_reset_session() { g_computation = computation_s{}; }
