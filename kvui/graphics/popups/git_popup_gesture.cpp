// The MB3 pop-up gesture: a press opens the object pop-up of the window's
// selection context (or, with CTRL or without a context, the view pop-up);
// released within the hold time it shows as a list, held longer as the
// radial pop-up whose sector the release chooses. An object that was not
// selected is selected for the menu and deselected again when nothing was
// chosen. With an ambiguous pick the list starts with "Select from List...".
#include <cstring>
#include <string>

#include "basesvc/memory/sm.h"
#include "basesvc/registry/env.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include <kvui/infer_pt.h>
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "winlayer/window_sys.h"
#include <kvui/dyn_pop.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/macro.h>
#include <kvui/macro_boxes.h>
#include <kvui/macro_control.h>
#include <kvui/mb.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_intent.h>
#include <kvui/sm_ui.h>
#include <kvui/uipopup.h>
#include <kvui/uipos.h>

namespace {

constexpr unsigned RADIAL_HOLD_MS = 300;
constexpr const char *RADIAL_VARIABLE = "KVII_RADIAL_POPUP";
constexpr const char *NO_QUICK_PICK_VARIABLE = "VELK_DISABLE_QP_ON_POPUP";
constexpr const char *OBJECT_POPUP_NAME = "KV_OBJECT_POPUP";
constexpr const char *SELECT_FROM_LIST_LABEL = "Select from List...";
constexpr int NO_WARP = -1;

namespace text {
constexpr const char *TITLE = "MB3 Popup Gesture Processor";
constexpr const char *NEED_CALLBACK = "current context to provide a popup callback";
constexpr const char *NO_CALLBACK = "no popup callback to invoke";
constexpr const char *NEED_OBJECT = "to find selected object at MB3-Down position";
constexpr const char *NO_OBJECT = "no selected object";
constexpr const char *NEED_ITEMS = "current context to provide popup menu items";
constexpr const char *NO_ITEMS = "no popup menu items provided";
} // namespace text

struct state_s {
  bool settings_read = false;
  bool radial_on = true;
  bool quick_pick_disabled = false;

  bool in_progress = false;
  KVUI_selection_s *context = nullptr;
  bool cleanup_needed = false;
  DYN_POP_manager_list_s *list = nullptr;
  GIT_popup_cleanup_cb_t cleanup_cb = nullptr;
  void *cleanup_data = nullptr;
  bool object_selected = false;
  bool item_chosen = false;
  bool object_expected = false;
  void *radial = nullptr;
  EVT_registered_timeout_s *radial_timeout = nullptr;
  SEL_list_s saved{};
  bool saved_kept = false;
  int warp_window = NO_WARP, warp_x = 0, warp_y = 0;
  std::int32_t cleanups = 0;
  UIPOPUP_client_data_s client{};
  bool client_kept = false; // a played-back pop-up has none: its choice comes from the macro
  int window_word = 0;
  int view = 0;
  KVUI_selection_s *quick_pick_context = nullptr;
  double press_point[3] = {};
  SEL_selected_object_s quick_pick_object{}; // the object chosen in QuickPick with MB3
  bool launch_pending = false;
  // The ambiguous pick of the press, kept for "Select from List...": its
  // candidates and copies of its snap points.
  SEL_list_s quick_pick_candidates{};
  bool candidates_kept = false;
  INFER_PT_data_s **quick_pick_snaps = nullptr;
  int quick_pick_snap_count = 0;
};
state_s s;

void forget_quick_pick_candidates() {
  if (s.candidates_kept)
    SEL_free_list(&s.quick_pick_candidates, false);
  s.candidates_kept = false;
  for (int i = 0; i < s.quick_pick_snap_count; ++i)
    INFER_PT_free_data(s.quick_pick_snaps[i]);
  SM_free(s.quick_pick_snaps);
  s.quick_pick_snaps = nullptr;
  s.quick_pick_snap_count = 0;
}

const UIPOPUP_client_data_s *client() { return s.client_kept ? &s.client : nullptr; }

void copy_list(SEL_list_s *from, SEL_list_s *to) {
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(from, &cursor); more; more = SEL_find_next_in_list(from, &cursor))
    SEL_add_to_list(to, cursor);
}

void forget_timeout() {
  if (s.radial_timeout != nullptr)
    EVT_remove_timeout(s.radial_timeout);
  s.radial_timeout = nullptr;
}

const kvui::session_registration registration{"MB3 pop-up", [] {
                                                forget_timeout();
                                                if (s.saved_kept)
                                                  SEL_free_list(&s.saved, false);
                                                forget_quick_pick_candidates();
                                                s = state_s{};
                                              }};

bool same_text_ignoring_case(const char *a, const char *b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

void read_settings() {
  if (s.settings_read)
    return;
  s.settings_read = true;
  if (const char *value = ENV_translate_variable(RADIAL_VARIABLE); value != nullptr) {
    if (same_text_ignoring_case(value, "1"))
      s.radial_on = true;
    else if (same_text_ignoring_case(value, "0"))
      s.radial_on = false;
  }
  s.quick_pick_disabled = ENV_is_set(NO_QUICK_PICK_VARIABLE);
}

MB_menubar_data_s *view_popup_menubar() { return MB_ask_menubar_by_id(UIPOPUP_VIEW_MENUBAR_ID); }

void no_quick_pick(bool on) {
  if (MB_menubar_data_s *menubar = view_popup_menubar()) {
    if (on)
      smUIenterState(menubar, KVSTATE_NO_QUICK_PICK);
    else
      smUIexitState(menubar, KVSTATE_NO_QUICK_PICK);
  }
}

// ---- The selection made only for the menu ----

void save_selection(KVUI_selection_s *c) {
  if (s.saved_kept)
    SEL_free_list(&s.saved, false);
  SEL_initialize_selection_list(&s.saved);
  SEL_selected_object_s *cursor = nullptr;
  for (bool more = SEL_find_head_of_list(&c->selected_list, &cursor); more;
       more = SEL_find_next_in_list(&c->selected_list, &cursor))
    SEL_add_to_list(&s.saved, cursor);
  s.saved_kept = true;
}

// The saved list goes back whole, in one selection gesture: one object at a
// time cost a gesture, a report and a redraw of the overlay each.
void restore_selection(KVUI_selection_s *c) {
  if (!s.saved_kept)
    return;
  kvui::on_exit forget([] {
    SEL_free_list(&s.saved, false);
    s.saved_kept = false;
  });
  git::select_list(c, s.view, &s.saved);
}

// The user's selection comes back when the menu ran nothing.
void put_selection_back(KVUI_selection_s *c) {
  MACRO_record_cursor_event(s.view, GIT_A_prog, 0, GIT_U_DESEL_ALL);
  GIT_deselect_all(c);
  restore_selection(c);
}

void cleanup() {
  ++s.cleanups;
  KVUI_selection_s *c = s.context;
  if (!MACRO_isPlayback() && c != nullptr && s.object_selected && (!s.item_chosen || s.launch_pending))
    put_selection_back(c);
  forget_timeout();
  if (s.saved_kept)
    SEL_free_list(&s.saved, false);
  s.saved_kept = false;
  s.list = nullptr;
  s.cleanup_cb = nullptr;
  s.cleanup_data = nullptr;
  s.in_progress = false;
  s.context = nullptr;
  s.object_selected = false;
  s.item_chosen = false;
  s.cleanup_needed = false;
  s.radial = nullptr;
  no_quick_pick(false);
}

void cleanup_if_needed() {
  if (s.cleanup_needed)
    cleanup();
}

// ---- Building the object menu ----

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

bool listed(KVUI_selection_s *c, tag_t object) {
  SEL_selected_object_s *found = nullptr;
  return SEL_find_in_list(&c->selected_list, object, &found);
}

tag_t popup_object(KVUI_selection_s *c) {
  if (c->user_gesture == GIT_U_QP_POPUP)
    return s.quick_pick_object.eid;
  const bool persistent = c == SEL_ask_persistent_context();
  tag_t object = listed_under_pointer(c, &c->selected_list, true);
  if (object == NULL_TAG && persistent)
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

// Where the pop-up was asked for: the object, the pop-up view's active view
// sequence and the pop-up point in model space in that view.
GIT_popup_event_s popup_event(const KVUI_selection_s *c, int view, tag_t object) {
  GIT_popup_event_s event{};
  event.object = object;
  event.view_seq = DISPLAY_ask_tag_of_active_vseq(view);
  const double position[2] = {c->point[0], c->point[1]};
  UIPOS_in_view(position, view, event.point);
  return event;
}

// The context's pop-up for the object; an empty list is freed at once.
DYN_POP_manager_list_s *built_popup(KVUI_selection_s *c, int view, tag_t object) {
  GIT_popup_event_s event = popup_event(c, view, object);
  DYN_POP_manager_list_s *list = nullptr;
  GIT_invoke_popup_cb(c, &event, &list);
  if (list != nullptr && list->count == 0) {
    if (c->popup_cleanup_cb != nullptr)
      c->popup_cleanup_cb(list, c->popup_data);
    list = nullptr;
  }
  return list;
}

DYN_POP_manager_list_s *intent_popup(KVUI_selection_s *c) {
  if (!UI_SC_can_process_popup(c))
    return nullptr;
  int count = 0;
  SEL_selected_object_s *candidates = nullptr;
  if (!GIT_SEL__find_sc_popup_cand(c, c->point, &count, &candidates) || count <= 0)
    return nullptr;
  kvui::on_exit free_candidates([&] { SM_free(candidates); });
  const GIT_popup_event_s event = popup_event(c, s.view, candidates[0].eid);
  DYN_POP_manager_list_s *list = nullptr;
  UI_SC_process_popup(c, count, candidates, &event, &list);
  return list;
}

// Selects the object alone for the menu, keeping the user's selection to
// put back; what the context says of the gesture stays as it was.
void select_for_menu(KVUI_selection_s *c, tag_t object) {
  save_selection(c);
  s.object_selected = true;
  const int action = c->action, gesture = c->user_gesture;
  double point[3];
  std::memcpy(point, c->point, sizeof point);
  try {
    GIT_deselect_all(c);
    SEL_selected_object_s record{};
    record.eid = object;
    GIT_select_single(c, s.view, &record);
  } catch (...) {
    // The user's selection comes back before the error goes on.
    put_selection_back(c);
    s.object_selected = false;
    throw;
  }
  c->action = action;
  c->user_gesture = gesture;
  std::memcpy(c->point, point, sizeof point);
}

DYN_POP_manager_list_s *client_popup(KVUI_selection_s *c) {
  if (c->popup_cb == nullptr || c->dyn_popup_mode == GIT_DYNPOP_DISABLED)
    return nullptr;
  const tag_t object = popup_object(c);
  s.object_expected = object == NULL_TAG;
  if (object == NULL_TAG && c->dyn_popup_mode != GIT_DYNPOP_ANYWHERE)
    return nullptr;
  if (object != NULL_TAG && c == SEL_ask_persistent_context() &&
      (c->user_gesture == GIT_U_QP_POPUP || !listed(c, object)))
    select_for_menu(c, object);
  DYN_POP_manager_list_s *list = built_popup(c, s.view, object);
  if (list != nullptr) {
    s.cleanup_cb = c->popup_cleanup_cb;
    s.cleanup_data = c->popup_data;
  }
  return list;
}

// QuickPick is offered when the pick under the pointer is ambiguous, as a
// confirmation would find it: the candidates and snap points of the press
// are kept for "Select from List...", since the menu may search again
// before the entry runs.
void prepare_quick_pick(KVUI_selection_s *c, int modifiers) {
  s.quick_pick_context = nullptr;
  forget_quick_pick_candidates();
  std::memcpy(s.press_point, c->point, sizeof s.press_point);
  constexpr std::uint32_t PICKING = GIT_GCB_SNAP | GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_SINGLE_SELECTION;
  if (s.quick_pick_disabled || modifiers != 0 || !SEL_ask_confirmation(c) || (c->type & PICKING) == 0)
    return;
  if (git::candidate_count(c) < 1)
    return;
  s.quick_pick_snap_count = git::copy_snap_candidates(c, &s.quick_pick_snaps);
  SEL_initialize_selection_list(&s.quick_pick_candidates);
  copy_list(&c->q_cand_list, &s.quick_pick_candidates);
  s.candidates_kept = true;
  if (git::has_viable_conf_list(c))
    s.quick_pick_context = c;
  else
    forget_quick_pick_candidates();
}

void add_quick_pick_entry() {
  if (s.quick_pick_context == nullptr || s.list == nullptr) {
    no_quick_pick(true);
    return;
  }
  DYN_POP_item_s *separator = nullptr;
  DYN_POP_init_item(&separator);
  separator->type = DYN_POP_SEPARATOR;
  separator->radial_spot = DYN_POP_RADIAL_EMPTY;
  DYN_POP_add_item(separator, 0, s.list);
  DYN_POP_item_s *entry = nullptr;
  DYN_POP_init_item(&entry);
  entry->id = UIPOPUP_SELECT_FROM_LIST_BUTTON;
  entry->label = SM_string_copy(SELECT_FROM_LIST_LABEL);
  entry->radial_spot = DYN_POP_RADIAL_EMPTY;
  DYN_POP_add_item(entry, 0, s.list);
  no_quick_pick(false);
}

bool build_menu(KVUI_selection_s *c, int action, int modifiers) {
  double point[3] = {};
  UIPOPUP_get_menu_info(&s.view, point);
  if (s.view <= 0)
    s.view = c->view;
  if (action == GIT_A_popup_pb && c->popup_cb == nullptr && !UI_SC_can_process_popup(c)) {
    MACRO_sync_error(text::TITLE, nullptr, text::NEED_CALLBACK, text::NO_CALLBACK);
    return false;
  }
  s.quick_pick_context = nullptr;
  if (c->user_gesture != GIT_U_QP_POPUP)
    prepare_quick_pick(c, modifiers);
  s.object_expected = false;
  s.list = intent_popup(c);
  if (s.list == nullptr)
    s.list = client_popup(c);
  // The list lives until its clean-up after the menu.
  if (s.list != nullptr)
    s.list->free_after_show = 0;
  if (action == GIT_A_popup) {
    if (s.list != nullptr) {
      MACRO_record_popup_event(OBJECT_POPUP_NAME, s.view, c->point);
      MACRO_record_cursor_event(s.view, GIT_A_popup_pb, modifiers, GIT_U_POPUP);
      MACRO_record_cpos(s.view, c->point, nullptr);
    } else {
      MACRO_record_popup_event(MB_VIEW_POPUP_NAME, s.view, c->point);
    }
  } else if (action == GIT_A_popup_pb && s.list == nullptr) {
    if (s.object_expected)
      MACRO_sync_error(text::TITLE, nullptr, text::NEED_OBJECT, text::NO_OBJECT);
    else
      MACRO_sync_error(text::TITLE, nullptr, text::NEED_ITEMS, text::NO_ITEMS);
    return false;
  }
  return true;
}

void cleanup_list(DYN_POP_manager_list_s *list, void *) {
  if (s.cleanup_cb != nullptr)
    s.cleanup_cb(list, s.cleanup_data);
  else
    DYN_POP_free_list(list);
}

unsigned radial_fired(void *) {
  s.radial_timeout = nullptr;
  // MB3 still held, moved or not.
  if (s.radial != nullptr && GIT_STATE_ask_drag_button(true) == GIT_MB3)
    UIPOPUP_display_radial_popup(s.radial);
  return 0;
}

void popup_pressed(KVUI_selection_s *c, int action, int modifiers, bool immediate) {
  s.radial = nullptr;
  s.list = nullptr;
  s.cleanup_cb = nullptr;
  s.cleanup_data = nullptr;
  s.object_selected = false;
  s.launch_pending = false;
  if (c != nullptr && !build_menu(c, action, modifiers))
    return;
  if (immediate) {
    s.cleanup_needed = true;
    if (c != nullptr) {
      add_quick_pick_entry();
      s.item_chosen = s.list != nullptr && UIPOPUP_show_menu(nullptr, s.list, cleanup_list, client(), 0);
    } else {
      no_quick_pick(true);
      UIPOPUP_show_menu(nullptr, nullptr, nullptr, client(), 0);
    }
    cleanup_if_needed();
    return;
  }
  if (c != nullptr)
    add_quick_pick_entry();
  else
    no_quick_pick(true);
  if (s.radial_on)
    s.radial = UIPOPUP_build_radial_popup(s.list, client());
  if (s.radial != nullptr && s.in_progress) {
    forget_timeout();
    s.radial_timeout = EVT_add_timeout(radial_fired, nullptr, RADIAL_HOLD_MS);
  }
}

void popup_released(KVUI_selection_s *c, const GIT__ACTION *a) {
  forget_timeout();
  int radial_item = DYN_POP_RADIAL_NONE;
  if (s.radial != nullptr)
    radial_item = UIPOPUP_set_radial_popup_button(s.radial, client());
  if (radial_item == DYN_POP_RADIAL_NONE)
    GIT_STATE_reset_last_pos();
  else
    s.warp_window = NO_WARP;
  void *radial = s.radial;
  s.radial = nullptr;
  s.cleanup_needed = true;
  (void)a;
  if (c != nullptr)
    s.item_chosen = s.list != nullptr &&
                    UIPOPUP_do_popup(nullptr, s.list, cleanup_list, client(), 0, radial, radial_item);
  else
    UIPOPUP_do_popup(nullptr, nullptr, nullptr, client(), 0, radial, radial_item);
  s.warp_window = NO_WARP;
  cleanup_if_needed();
}

void popup_dragged() {
  if (s.radial == nullptr || !UIPOPUP_is_radial_popup_displayed(s.radial))
    return;
  const int spot = UIPOPUP_set_radial_popup_button(s.radial, client());
  GIT_STATE_set_bogus_drag(spot == DYN_POP_RADIAL_EMPTY);
}

// The windowing layer's window of a graphics device: the pop-ups come up
// over it, and the view pop-up's gateway finds the device, its layout and
// the view under the pointer from it.
void *window_handle(int device) {
  s.window_word = device;
  void *window = WINDOW_SYS_ask_graphics_window(device);
  return window != nullptr ? window : &s.window_word;
}

void client_from(const GIT_physical_gesture_s *g) {
  s.client = UIPOPUP_client_data_s{window_handle(g->window), g->x, g->y, view_popup_menubar()};
  s.client_kept = true;
}

} // namespace

namespace git {

void process_popup_gesture(KVUI_selection_s *c) {
  GIT__ACTION a = c->action_info;
  a.action = c->action;
  a.button = GIT_MB3;
  GIT__process_mb3_gesture(c, &a, (c->modifiers >> GIT_CODE_KEYS_SHIFT) & GIT_CODE_FIELD);
}

void forget_popup_client() { s.client_kept = false; }

} // namespace git

void GIT__process_mb3_gesture(KVUI_selection_s *c, const GIT__ACTION *a, int modifiers) {
  switch (a->action) {
  case GIT_A_popup:
  case GIT_A_popup_pb:
    popup_pressed(c, a->action, modifiers,
                  MACRO_isPlayback() || (c != nullptr && c->user_gesture == GIT_U_QP_POPUP));
    break;
  case GIT_A_single_pt:
  case GIT_A_two_pt:
    popup_released(c, a);
    break;
  case GIT_A_begin_drag:
  case GIT_A_drag:
  case GIT_A_bogus_drag:
    popup_dragged();
    break;
  case GIT_A_term_drag:
    cleanup_if_needed();
    forget_timeout();
    s.radial = nullptr;
    break;
  default:
    break;
  }
}

void GIT__popup_event(const GIT_physical_gesture_s *g, void *) {
  if (g == nullptr)
    return;
  read_settings();
  // A second press in the double-click time comes as a double click.
  const bool press = g->evt_type == MB_DOWN || g->evt_type == DBCLICK;
  if (press && s.cleanup_needed && s.context != nullptr)
    cleanup();
  const GIT_STATE_settings_s settings{true, true, false, true, true};
  if (g->evt_type == MB_UP && GIT_STATE_is_bogus_drag())
    GIT_STATE_set_bogus_drag(false);
  GIT__ACTION a{};
  GIT_STATE_ask_action(g, &settings, &a);
  if (a.dbclick_canceled)
    GIT_report_dbclick_canceled(nullptr);
  if (a.action == GIT_A_none)
    return;
  client_from(g);
  if (press) {
    s.context = nullptr;
    s.in_progress = false;
    s.warp_window = NO_WARP;
    if (a.button != GIT_MB3 || !a.mb3_release)
      return;
    if (GIT_is_qp_active() && g->modifiers != 0 && g->modifiers != GIT_MOD_CTRL)
      return;
    git::delete_overlay();
    GIT_STATE_reset_last_pos();
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_FINAL);
    if (g->modifiers == 0)
      s.context = SEL_ask_git_context(g->window);
    else if (g->modifiers != GIT_MOD_CTRL)
      return;
    s.warp_window = g->window;
    s.warp_x = g->x;
    s.warp_y = g->y;
    s.in_progress = true;
  }
  if (!s.in_progress)
    return;
  if (a.action == GIT_A_mb_down_dz) {
    a.action = GIT_A_popup;
    KVUI_selection_s *c = s.context;
    if (c == nullptr) {
      GIT__process_mb3_gesture(nullptr, &a, g->modifiers);
      return;
    }
    // The press becomes the context's pop-up gesture on the one road of
    // user gestures, which comes back here with the gesture taken.
    double vdc[3] = {};
    git::window_test(g->window, g->x, g->y, vdc);
    vdc[2] = 0;
    UIPOPUP_set_menu_info(git::view_at(g->window, vdc), vdc);
    c->action_info = a;
    const int code = (a.button << GIT_CODE_BUTTON_SHIFT) | (a.press_modifiers << GIT_CODE_PRESS_SHIFT) |
                     (a.modifiers << GIT_CODE_KEYS_SHIFT);
    GIT_inject_user_gesture(c, g->window, 0, GIT_A_popup, code, GIT_U_POPUP, vdc, vdc);
    return;
  }
  GIT__process_mb3_gesture(s.context, &a, g->modifiers);
}

void GIT_cancel_popup() {
  if (!s.in_progress)
    return;
  if (s.radial != nullptr)
    UIPOPUP_dismiss_radial_popup(s.radial, nullptr, true);
  s.radial = nullptr;
  forget_timeout();
  cleanup();
}

void GIT_warp_cursor_to_MB3_pos() {
  if (s.warp_window == NO_WARP)
    return;
  const int position[2] = {s.warp_x, s.warp_y};
  const int window = s.warp_window;
  s.warp_window = NO_WARP;
  GIT_CSR__warp_cursor(window, position);
  GIT_post_cursor_motion(nullptr, nullptr);
}

namespace {

// QuickPick starts from the event loop, once the pop-up is gone and the
// selection made for it is put back.
bool launch_quick_pick(void *) {
  EVT_remove_event_cb(launch_quick_pick);
  s.launch_pending = false;
  KVUI_selection_s *c = s.quick_pick_context;
  if (c == nullptr)
    return false;
  // Where the cursor is now (back at the press once the menu warped it
  // there), else the press.
  std::memcpy(c->point, s.press_point, sizeof s.press_point);
  int cursor[2] = {0, 0};
  double vdc[3] = {};
  if (GIT_CSR_ask_cursor_pos(c->device, cursor) && git::window_test(c->device, cursor[0], cursor[1], vdc)) {
    c->point[0] = vdc[0];
    c->point[1] = vdc[1];
    c->point[2] = 0;
  }
  if (s.candidates_kept) {
    SEL_free_list(&c->q_cand_list, false);
    SEL_initialize_selection_list(&c->q_cand_list);
    copy_list(&s.quick_pick_candidates, &c->q_cand_list);
    git::replace_snap_candidates(s.quick_pick_snaps, s.quick_pick_snap_count);
    c->snap_cand_count = git::snap_count();
    c->snap_data_ptr = git::snap_point(0);
    forget_quick_pick_candidates();
  }
  int index = -1;
  return GIT__do_on_site_confirmation(c, &index);
}

} // namespace

int GIT_quick_pick_button_cb(int, void *, MB_callback_info_t *) {
  if (s.quick_pick_context == nullptr || MACRO_isPlayback())
    return 0;
  EVT_attribute_t attributes{};
  EVT_init_attributes(launch_quick_pick, nullptr, EVT_WITHIN_WHILE_LOOP, &attributes);
  EVT_add_event_cb(&attributes);
  s.launch_pending = true;
  return 0;
}

namespace {

// The object pop-up after a QuickPick choice made with MB3, asked for from
// the event loop once QuickPick has closed.
struct qp_popup_s {
  KVUI_selection_s *context = nullptr;
  SEL_selected_object_s object{};
  int view = 0;
  int window = 0;
  int position[2] = {};
};
qp_popup_s g_qp_popup;

bool qp_popup_callback(void *) {
  EVT_remove_event_cb(qp_popup_callback);
  KVUI_selection_s *c = g_qp_popup.context;
  g_qp_popup.context = nullptr;
  // The object is looked for by its tag: one deleted meanwhile is skipped,
  // whatever now lives at its old address.
  if (c == nullptr || !MODEL_object_exists(g_qp_popup.object.eid))
    return false;
  if (SEL_ask_git_context(g_qp_popup.window) != c || c->popup_cb == nullptr ||
      c->dyn_popup_mode == GIT_DYNPOP_DISABLED)
    return false;
  c->action = GIT_A_popup;
  c->user_gesture = GIT_U_QP_POPUP;
  c->objView = g_qp_popup.view;
  s.quick_pick_object = g_qp_popup.object;
  s.client = UIPOPUP_client_data_s{window_handle(g_qp_popup.window), g_qp_popup.position[0], g_qp_popup.position[1],
                                   view_popup_menubar()};
  s.client_kept = true;
  GIT__ACTION a{};
  a.action = GIT_A_popup;
  a.button = GIT_MB3;
  GIT_CSR_set_override_cursor(0);
  kvui::on_exit cursor_back([] { GIT_CSR_set_override_cursor(-1); });
  s.context = c;
  GIT__process_mb3_gesture(c, &a, 0);
  cleanup_if_needed();
  return false;
}

} // namespace

void GIT_do_qp_popup(void *, KVUI_selection_s *context, const SEL_selected_object_s *object, int view, int window,
                     const int position[2]) {
  if (MACRO_isPlayback() || context == nullptr || object == nullptr)
    return;
  g_qp_popup = qp_popup_s{context, *object, view, window, {position != nullptr ? position[0] : 0,
                                                           position != nullptr ? position[1] : 0}};
  EVT_attribute_t attributes{};
  EVT_init_attributes(qp_popup_callback, nullptr, EVT_WITHIN_WHILE_LOOP, &attributes);
  EVT_add_event_cb(&attributes);
}

DYN_POP_manager_list_s *GIT__build_popup(KVUI_selection_s *context, std::uint32_t object) {
  return context != nullptr ? built_popup(context, context->view, object) : nullptr;
}
