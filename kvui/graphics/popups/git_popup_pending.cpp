// Stands for the MB3 pop-up gesture until it is built: an MB3 click shows
// the window's object popup as a list (no radial popup, no view popup, no
// "Select from List..." entry). The object under the pointer is the first
// candidate of a single-selection search; the context's popup callback
// decides what the popup offers for it.
#include <kvui/dyn_pop.h>
#include <kvui/git.h>
#include <kvui/sel.h>

#include "kvui/graphics/events/git_engine.h"

namespace {

tag_t object_under_pointer(KVUI_selection_s *c, int window, const double vdc[3]) {
  for (int i = 0; i < 3; ++i)
    c->point[i] = vdc[i];
  c->device = window;
  c->view = c->vsn = git::view_at(window, vdc);
  SEL_list_s *candidates = nullptr;
  SEL_selected_object_s *first = nullptr;
  if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, c, &candidates) ||
      !SEL_find_head_of_list(candidates, &first))
    return NULL_TAG;
  return first->eid;
}

} // namespace

void GIT_cancel_popup() {}

namespace git {

void process_popup_event(const GIT_physical_gesture_s *g, void *) {
  if (g == nullptr || g->evt_type != MB_UP || g->button != GIT_MB3)
    return;
  KVUI_selection_s *c = SEL_ask_git_context(g->window);
  if (c == nullptr || c->popup_cb == nullptr)
    return;
  double vdc[3];
  if (!git::window_test(g->window, g->x, g->y, vdc))
    return;
  void *popup = nullptr;
  if (!GIT_invoke_popup_cb(c, object_under_pointer(c, g->window, vdc), &popup) || popup == nullptr)
    return;
  auto *list = static_cast<DYN_POP_manager_list_s *>(popup);
  list->flags &= ~DYN_POP_FREE_AFTER_SHOW;
  DYN_POP_show_menu(nullptr, g->x, g->y, list, true);
  DYN_POP_free_list(list);
}

} // namespace git
