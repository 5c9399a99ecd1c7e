// Stands for the MB3 pop-up gesture until it is built: an MB3 click shows
// the window's object popup as a list (no radial popup, no view popup, no
// "Select from List..." entry, no object selected just for the menu).
// Selection intent may make the pop-up from the candidates under the
// pointer; otherwise the context's popup callback decides what the popup
// offers for the object the context's pop-up mode finds there.
#include <kvui/dyn_pop.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>

#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/git_selection_internal.h"

namespace {

// The object under the pointer among the objects of a list.
tag_t listed_under_pointer(KVUI_selection_s *c, SEL_list_s *list, bool deselecting) {
  GIT_SEL_find_request_s request{c, list, GIT_U_POPUP, deselecting, {}};
  return GIT_SEL__find_cand_from_list(&request) ? request.object.eid : NULL_TAG;
}

tag_t first_candidate(KVUI_selection_s *c) {
  SEL_list_s *candidates = nullptr;
  SEL_selected_object_s *first = nullptr;
  if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, c, &candidates) ||
      !SEL_find_head_of_list(candidates, &first))
    return NULL_TAG;
  return first->eid;
}

// The object the pop-up is for: a selected object under the pointer comes
// first; on the persistent context any object under it will do; then
// what the client's candidate list offers there.
tag_t popup_object(KVUI_selection_s *c) {
  tag_t object = listed_under_pointer(c, &c->selected_list, true);
  if (object == NULL_TAG && c == SEL_ask_persistent_context())
    object = first_candidate(c);
  if (object == NULL_TAG && c->popup_cand_list_cb != nullptr) {
    SEL_list_s offered;
    SEL_initialize_selection_list(&offered);
    kvui::on_exit free_offered([&] { SEL_free_list(&offered, false); });
    c->popup_cand_list_cb(c, c->popup_data, &offered);
    object = listed_under_pointer(c, &offered, false);
  }
  return object;
}

// Selection intent's pop-up for the candidates under the pointer, if it
// makes one.
DYN_POP_manager_list_s *intent_popup(KVUI_selection_s *c) {
  if (!UI_SC_can_process_popup(c))
    return nullptr;
  int count = 0;
  SEL_selected_object_s *candidates = nullptr;
  if (!GIT_SEL__find_sc_popup_cand(c, c->point, &count, &candidates) || count <= 0)
    return nullptr;
  kvui::on_exit free_candidates([&] { SM_free(candidates); });
  GIT_popup_event_s event{};
  event.object = candidates[0].eid;
  event.view_seq = static_cast<std::uint32_t>(c->vsn);
  for (int axis = 0; axis < 3; ++axis)
    event.point[axis] = candidates[0].abspoint[axis];
  DYN_POP_manager_list_s *list = nullptr;
  UI_SC_process_popup(c, count, candidates, &event, &list);
  return list;
}

DYN_POP_manager_list_s *client_popup(KVUI_selection_s *c) {
  if (c->popup_cb == nullptr || c->dyn_popup_mode == GIT_DYNPOP_DISABLED)
    return nullptr;
  const tag_t object = popup_object(c);
  if (object == NULL_TAG && c->dyn_popup_mode != GIT_DYNPOP_ANYWHERE)
    return nullptr;
  void *popup = nullptr;
  if (!GIT_invoke_popup_cb(c, object, &popup))
    return nullptr;
  return static_cast<DYN_POP_manager_list_s *>(popup);
}

} // namespace

void GIT_cancel_popup() {}

namespace git {

void process_popup_event(const GIT_physical_gesture_s *g, void *) {
  if (g == nullptr || g->evt_type != MB_UP || g->button != GIT_MB3)
    return;
  KVUI_selection_s *c = SEL_ask_git_context(g->window);
  if (c == nullptr)
    return;
  double vdc[3];
  if (!git::window_test(g->window, g->x, g->y, vdc))
    return;
  for (int i = 0; i < 3; ++i)
    c->point[i] = vdc[i];
  c->point[2] = 0;
  c->device = g->window;
  c->view = c->vsn = git::view_at(g->window, vdc);
  DYN_POP_manager_list_s *list = intent_popup(c);
  if (list == nullptr)
    list = client_popup(c);
  if (list == nullptr)
    return;
  list->free_after_show = 0;
  DYN_POP_show_menu(nullptr, g->x, g->y, list, true);
  DYN_POP_free_list(list);
}

} // namespace git

void GIT_warp_cursor_to_MB3_pos() {}
