// Confirmation of ambiguous picks: whether the pick under the cursor hits
// more candidates than the context wants, the timer that opens the
// confirmation zone, and the on-site confirmation itself (the quick-pick
// list, or the older confirmation dialog), with each current candidate
// previewed as a preselection while the user browses.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/layui.h>
#include <kvui/macro.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_ui.h>
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>
#include <kvui/ui_qp.h>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "seli/model/lists/sel_list_walk.h"

namespace {

constexpr int MAX_CONF_DELAY = 100;
constexpr double CONF_DELAY_STEP = 11.363636363636363;
constexpr unsigned SHORTEST_CONF_MS = 125, NO_DELAY_CONF_MS = 5;
constexpr unsigned STATUS_DELAY_MS = 50;
constexpr std::uint32_t OPTION_NO_CONFIRMATION = 0x10000;
constexpr std::uint32_t OPTION_HILITED_OK = 0x100;
constexpr std::uint16_t DRAG_OR_DBCLICK_ONLY = SEL_OBJ_DRAG_ONLY | SEL_OBJ_DBCLICK_ONLY;
constexpr const char *BLANK_ICON = "blank";
constexpr int CUE_KIND_LIST = 1;
constexpr int SNAP_KIND_INTERSECTION = 8;
constexpr const char *VIEW_POPUP = "KV_GATEWAY_VIEW_POPUP";

namespace text {
constexpr const char *IN_CALLBACK = "\nGIT_on_site_confirmation may NOT be called from within a sel cb!\n";
constexpr const char *PREVIEW_FAILED = "\nERROR_REC: conf_callback() - while in QuickPick.\n";
} // namespace text

struct client_s;

struct state_s {
  client_s *confirming = nullptr; // the confirmation on screen
};
state_s s;
const kvui::session_registration reg{"confirmation of ambiguous picks", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// One entry of a confirmation: a candidate (its index in the list) or a
// snap point (its index among the accepted snap points).
struct entry_s {
  bool snap;
  int index;
};

// What the preview callback works on.
struct client_s {
  KVUI_selection_s *context;
  SEL_list_s *list;
  bool processing;
  std::vector<const char *> labels;
  std::vector<entry_s> entries;
  std::vector<tag_t> objects;        // each entry's object (a snap point's own)
  std::vector<bool> deleted;         // each entry's object deleted while the list is up
  UI_QP_sectors_s *items = nullptr; // the quick pick's, while it is up
};

// The filter procedure's answer for an object (true without one).
bool passes_filter(KVUI_selection_s *c, const SEL_selected_object_s *o) {
  if (c->filter.filterProc == nullptr)
    return true;
  tag_t tag = o->eid;
  int type_subtype[2] = {o->type, o->subtype};
  return c->filter.filterProc(&tag, type_subtype, c->appl_data, c) != 0;
}

int threshold(const KVUI_selection_s *c) {
  if (c->user_gesture == GIT_U_PRE_DESEL)
    return 1;
  return c->num_to_select > 0 ? c->num_to_select : 1;
}

// An object deleted while a confirmation is up is no longer offered: its
// row leaves the quick pick (which ends when none is left), and it is
// never the answer.
void candidate_deleted(MODEL_tag_t object) {
  client_s *client = s.confirming;
  if (client == nullptr || object == NULL_TAG)
    return;
  for (std::size_t i = 0; i < client->objects.size(); ++i) {
    if (client->objects[i] != object || client->deleted[i])
      continue;
    client->deleted[i] = true;
    if (client->items != nullptr)
      UI_QP_remove_item(client->items, static_cast<int>(i));
  }
}

// The candidates that pass the filter procedure, counted as the
// confirmation point would see them.
int count_passing(KVUI_selection_s *c) {
  kvui::restore_on_exit<std::int32_t> action(c->action, GIT_A_confirm_pt);
  const bool deselecting = c->user_gesture == GIT_U_DESEL_SNGL || c->user_gesture == GIT_U_PRE_DESEL;
  kvui::restore_on_exit<std::int32_t> gesture(c->user_gesture,
                                              deselecting ? GIT_U_PRE_DESEL : GIT_U_PRE_SEL_ND);
  kvui::restore_on_exit<std::int32_t> view(c->objView);
  int passing = 0;
  // A filter that takes a candidate off the list does not lose the walk's
  // place.
  for (SEL__list_walk_s walk(&c->q_cand_list); SEL_selected_object_s *o = walk.next();) {
    c->objView = o->view;
    if (passes_filter(c, o))
      ++passing;
  }
  return passing;
}

// The preview goes to the client as a preselection, or as a plain
// position when the client does not ask for preselections, and not at all
// when it asks for neither.
void report_preview(KVUI_selection_s *c) {
  if (c->gesture_cb == nullptr)
    return;
  const bool presel_notify = (c->type & GIT_GCB_PRESEL_NOTIFY) != 0;
  if (!presel_notify && (c->g == KVUI_PRE_SELECT || c->g == KVUI_PRE_RESEL || c->g == KVUI_PRE_UNSEL))
    c->g = KVUI_PRE_POSITION;
  if (c->g == KVUI_PRE_POSITION && !presel_notify && (c->type & GIT_GCB_PRE_POSITION_NOTIFY) == 0)
    return;
  if (c->g == KVUI_PRE_DESEL && (c->type & GIT_GCB_PRE_DESELECT_NOTIFY) == 0)
    return;
  GIT_report_gesture(c);
}

// The rubber band over the previewed choice (not while a macro plays back).
void draw_rubber_band(KVUI_selection_s *c) {
  // The client's report may have ended the context.
  if (!git::macro_playing() && SEL_is_live_context(c))
    GIT_RUB__display(c, GIT_crosshairs_wanted(c));
}

int device_coordinate(double value) { return static_cast<int>(std::lround(value)); }

// A snap point previewed as the position it would give.
void preview_snap(KVUI_selection_s *c, INFER_PT_data_s *point, const char *label) {
  c->g = KVUI_SNAP_PRE_POSITION;
  c->snap_data_ptr = point;
  SEL_initialize_selected_object(&c->presel, point->object1.eid, 0, 0);
  SEL_selected_object_s objects[2];
  SEL_initialize_selected_object(&objects[0], point->object1.eid, 0, 0);
  SEL_initialize_selected_object(&objects[1], point->object2.eid, 0, 0);
  SEL_set_only_superhilite(point->snap_type == SNAP_KIND_INTERSECTION ? 2 : 1, objects);
  if (c->action != GIT_A_confirm_pt_pb) {
    c->view = INFER_PT_ask_snap_vseq(point);
    git::draw_snap_marker(point);
  }
  if (label != nullptr)
    MT_display_status_area_timer(label, STATUS_DELAY_MS, 0, false);
  report_preview(c);
  draw_rubber_band(c);
}

void preview(KVUI_selection_s *c, SEL_list_s *list, int index, bool processing,
             const char *label) {
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  git::delete_overlay();
  if (!processing) {
    SEL_selected_object_s *cursor = nullptr;
    if (!SEL_find_head_of_list(list, &cursor))
      return;
    for (int i = 0; i < index && cursor != nullptr; ++i)
      if (!SEL_find_next_in_list(list, &cursor))
        cursor = nullptr;
    if (cursor != nullptr)
      SEL_set_only_superhilite(1, cursor);
    return;
  }
  if (c->user_gesture == GIT_U_PRE_DESEL) {
    GIT_SEL__deselect_candidate(c, index);
  } else {
    c->g = KVUI_PRE_SELECT;
    GIT_SEL__select_candidate(c, index);
  }
  if (label != nullptr)
    MT_display_status_area_timer(label, STATUS_DELAY_MS, 0, false);
  report_preview(c);
  draw_rubber_band(c);
}

// The preview callback of the quick pick (value) and of the dialog
// (index, on).
void conf_callback(int index, void *data) {
  auto *client = static_cast<client_s *>(data);
  git::abort_lock_up();
  SEL_lock_presel_feedback(false);
  try {
    const char *label = index >= 0 && index < static_cast<int>(client->labels.size())
                            ? client->labels[static_cast<std::size_t>(index)]
                            : nullptr;
    const bool known = index >= 0 && index < static_cast<int>(client->entries.size());
    const entry_s entry = known ? client->entries[static_cast<std::size_t>(index)]
                                : entry_s{false, index};
    if (entry.snap && client->processing) {
      if (INFER_PT_data_s *point = git::snap_point(entry.index))
        preview_snap(client->context, point, label);
    } else {
      preview(client->context, client->list, client->processing ? entry.index : index,
              client->processing, label);
    }
  } catch (...) {
    SEL_lock_presel_feedback(true);
    git::abort_lock_down();
    ERROR_lprintf("%s", text::PREVIEW_FAILED);
    throw;
  }
  SEL_lock_presel_feedback(true);
  git::abort_lock_down();
}

void dialog_highlight(int index, bool on, void *data) {
  if (on)
    conf_callback(index, data);
}

// The label of a candidate in the list: selection intent's cue, else the
// context's cue, else its preselection message.
char *label_of(KVUI_selection_s *c, SEL_selected_object_s *o, int age) {
  char *intent = nullptr;
  bool intent_own = false;
  if (UI_SC_get_selection_cue(c, o, CUE_KIND_LIST, &intent, &intent_own) && intent != nullptr)
    return intent_own ? intent : SM_string_copy(intent);
  if (c->selection_cue_cb != nullptr) {
    bool own = false;
    if (const char *cue = c->selection_cue_cb(c, o, 1, &own); cue != nullptr)
      return SM_string_copy(cue);
  }
  char *message = SEL_create_presel_msg(o, age, false, nullptr);
  return message != nullptr ? message : SM_string_copy("");
}

// The label of a snap point: its cue and its object's preselection text.
char *snap_label_of(const INFER_PT_data_s *point) {
  SEL_selected_object_s object;
  SEL_initialize_selected_object(&object, point->object1.eid, 0, 0);
  char *message = point->object1.eid != NULL_TAG ? SEL_create_presel_msg(&object, 0, false, nullptr)
                                                 : nullptr;
  const char *cue = INFER_PT_ask_cue_for_type(point->snap_type);
  char *label = SM_sprintf("%s - %s", cue != nullptr ? cue : "", message != nullptr ? message : "");
  SM_free(message);
  return label;
}

// The chosen object's pop-up menu, on the main view pop-up, where the
// quick pick was.
void open_object_popup(KVUI_selection_s *c, const int position[2]) {
  c->presel.eid = NULL_TAG;
  if (MB_menubar_data_s *menubar = MB_ask_menubar_by_name(VIEW_POPUP))
    MB_show_popup(LAYUI_ask_default_parent_handle(), position[0], position[1], menubar);
}

} // namespace

namespace git {

bool has_viable_conf_list(KVUI_selection_s *c) {
  if (c->snap_cand_count >= 2)
    return true;
  int counted = 0, handles = 0;
  bool first_non_handle_seen = false, first_non_handle_dbclick = false;
  SEL__list_walk_s walk(&c->q_cand_list);
  for (int i = 0; SEL_selected_object_s *o = walk.next(); ++i) {
    if (DISP_OBJ_is_handle(o->eid)) {
      ++counted;
      ++handles;
      SEL_selected_object_s *listed = nullptr;
      const bool selected = SEL_find_in_list(&c->selected_list, o->eid, &listed);
      if (i == 0 && o->eid == c->presel.eid &&
          ((selected && c->user_gesture != GIT_U_PRE_DESEL &&
            (c->options_mask & OPTION_HILITED_OK) == 0) ||
           !passes_filter(c, o)))
        o->int_flag |= SEL_OBJ_DRAG_ONLY;
      continue;
    }
    if (!first_non_handle_seen) {
      first_non_handle_seen = true;
      first_non_handle_dbclick = (o->int_flag & SEL_OBJ_DBCLICK_ONLY) != 0;
    }
    if ((c->sel_options & OPTION_NO_CONFIRMATION) != 0 || first_non_handle_dbclick ||
        (o->int_flag & DRAG_OR_DBCLICK_ONLY) != 0)
      continue;
    ++counted;
  }
  if (counted == 0)
    return false;
  if (c->snap_cand_count == 1)
    return true;
  if (handles == counted)
    return counted > 1;
  return counted > threshold(c);
}

void start_conf_timer(KVUI_selection_s *c) {
  if (!SEL_ask_confirmation(c))
    return;
  if (c->snap_cand_count < 2 && c->filter.filterProc != nullptr) {
    const int passing = count_passing(c);
    if (passing == 0 || (c->snap_cand_count == 0 && passing <= threshold(c)))
      return;
  }
  if (c->action_info.action == GIT_A_cod_timeout) {
    GIT_STATE_begin_conf_zone();
    GIT_CSR_update_cursor(true);
    return;
  }
  int delay = GIT_ask_confirmation_delay();
  delay = delay < 0 ? 0 : delay > MAX_CONF_DELAY ? MAX_CONF_DELAY : delay;
  const unsigned ms = delay == 0 ? NO_DELAY_CONF_MS
                                 : static_cast<unsigned>((delay - 1) * CONF_DELAY_STEP +
                                                         SHORTEST_CONF_MS);
  arm_conf_timer(ms);
}

bool do_on_site_confirmation(KVUI_selection_s *c, SEL_list_s *list, bool run_processing,
                             int *index) {
  *index = 0;
  const bool own_candidates = list == nullptr;
  if (own_candidates) {
    has_viable_conf_list(c); // for its drag-only marks
    list = &c->q_cand_list;
  }
  const int count = SEL_ask_num_objects_in_list(list);
  if (count == 0)
    return false;
  SEL_selected_object_s *first = nullptr;
  SEL_find_head_of_list(list, &first);
  if ((c->sel_options & OPTION_NO_CONFIRMATION) != 0 && !DISP_OBJ_is_handle(first->eid))
    return true;

  // The cursor position in the cursor window's device units.
  const int window = DSS_DVC_ask_cursor_window();
  double device[3] = {c->point[0], c->point[1], 0};
  DSS_DVC_map_device_point(window, DSS_DVC_VDC_TO_DEVICE, c->point, device);
  const int position[2] = {device_coordinate(device[0]), device_coordinate(device[1])};

  std::vector<SEL_selected_object_s *> candidates;
  for (SEL_selected_object_s *o = first; o != nullptr;) {
    candidates.push_back(o);
    if (!SEL_find_next_in_list(list, &o))
      break;
  }
  // The entries: the candidates, and with snap points the snap points
  // between the handles and the other candidates.
  std::vector<entry_s> entries;
  const int snaps = own_candidates ? c->snap_cand_count : 0;
  if (snaps == 0) {
    for (std::size_t i = 0; i < candidates.size(); ++i)
      entries.push_back({false, static_cast<int>(i)});
  } else {
    const bool first_handle = DISP_OBJ_is_handle(first->eid);
    if (first_handle)
      for (std::size_t i = 0; i < candidates.size(); ++i)
        entries.push_back({false, static_cast<int>(i)});
    for (int k = 0; k < snaps; ++k)
      entries.push_back({true, k});
    if (!first_handle && (c->sel_options & OPTION_NO_CONFIRMATION) == 0)
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::uint16_t flags = candidates[i]->int_flag;
        if (i == 0 && (flags & SEL_OBJ_DBCLICK_ONLY) != 0)
          break;
        if ((flags & DRAG_OR_DBCLICK_ONLY) == 0)
          entries.push_back({false, static_cast<int>(i)});
      }
  }
  int ages[2] = {0, 0};
  if (snaps == 0 && entries.size() == 2) {
    const SEL_selected_object_s pair[2] = {*candidates[0], *candidates[1]};
    SEL_ask_ages_for_confirmation(pair, ages);
  }
  client_s client{c, list, run_processing, {}, entries, {}, std::vector<bool>(entries.size()), nullptr};
  std::vector<char *> labels;
  UI_QP_sectors_s *items = UI_QP_create_items();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const entry_s &entry = entries[i];
    if (INFER_PT_data_s *point = entry.snap ? snap_point(entry.index) : nullptr) {
      client.objects.push_back(point->object1.eid);
      labels.push_back(snap_label_of(point));
      client.labels.push_back(labels.back());
      UI_QP_add_item(items, SEL_fp_ask_default_cat_index(), static_cast<int>(i), labels.back(),
                     BLANK_ICON);
      continue;
    }
    SEL_selected_object_s *o = candidates[static_cast<std::size_t>(entry.index)];
    client.objects.push_back(o->eid);
    labels.push_back(label_of(c, o, i < 2 ? ages[i] : 0));
    client.labels.push_back(labels.back());
    UI_QP_add_item(items, SEL_fp_ask_cat_index_of_object(o), static_cast<int>(i), labels.back(),
                   BLANK_ICON);
  }
  ERROR_check(items->total == static_cast<int>(entries.size()), "inx == button_count");

  SEL_lock_presel_feedback(true);
  abort_lock_up();
  KVUI_begin_transient_status();
  const bool quick_pick = GIT_ask_use_quick_pick();
  int final_state = UI_QP_INACTIVE;
  int chosen = UI_QP_CANCEL;
  {
    bool failed = true;
    client_s *outer = s.confirming;
    kvui::on_exit cleanup([&] {
      s.confirming = outer;
      KVUI_end_transient_status();
      UI_QP_free_items(items);
      if (chosen == UI_QP_CANCEL)
        KVUI_replace_cached_status_message();
      abort_lock_down();
      SEL_lock_presel_feedback(false);
      for (char *label : labels)
        SM_free(label);
      SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
      GIT_STATE_reset_last_pos();
      if (failed && own_candidates) {
        SEL_free_candidate_list(c);
        clear_snap_data(c);
      }
    });
    s.confirming = &client;
    UPDATE_add_delete_cb(candidate_deleted);
    if (quick_pick) {
      client.items = items;
      chosen = UI_QP_run(items, window, position, conf_callback, &client, &final_state);
    } else {
      chosen = MT_CONF_confirm(static_cast<int>(entries.size()), client.labels.data(), window,
                               position[0], position[1], dialog_highlight, &client);
    }
    failed = false;
  }
  *index = chosen;
  if (chosen == UI_QP_CANCEL || chosen < 0 || chosen >= static_cast<int>(entries.size()) ||
      client.deleted[static_cast<std::size_t>(chosen)]) {
    *index = UI_QP_CANCEL;
    if (own_candidates) {
      SEL_free_candidate_list(c);
      clear_snap_data(c);
    }
    c->presel.eid = NULL_TAG;
    return false;
  }
  if (!own_candidates)
    return true;

  const entry_s entry = entries[static_cast<std::size_t>(chosen)];
  if (entry.snap) {
    INFER_PT_data_s *point = snap_point(entry.index);
    if (point == nullptr || (quick_pick && final_state == UI_QP_CHOSEN_LIST)) {
      if (point != nullptr) {
        open_object_popup(c, position);
        set_reentry();
      }
      SEL_free_candidate_list(c);
      clear_snap_data(c);
      return false;
    }
    c->snap_data_ptr = point;
    c->view = INFER_PT_ask_snap_vseq(point);
    c->objView = point->view;
    *index = -1;
    return true;
  }
  clear_snap_data(c);
  SEL_selected_object_s copy = *candidate_at(c, entry.index);
  copy.tool_data = nullptr;
  SEL_free_candidate_list(c);
  if (DISP_OBJ_is_handle(copy.eid) && (copy.int_flag & SEL_OBJ_DRAG_ONLY) != 0)
    return false;
  if (quick_pick && final_state == UI_QP_CHOSEN_LIST && c->user_gesture != GIT_U_PRE_DESEL) {
    // Chosen in the list: the object's pop-up menu is what the user asked
    // for; nothing is selected.
    GIT_do_qp_popup(nullptr, c, &copy, copy.view, c->device, position);
    set_reentry();
    return false;
  }
  SEL_add_to_list(&c->q_cand_list, &copy);
  c->objView = copy.view;
  *index = 0;
  if (((c->type & GIT_GCB_DBCLICK) != 0 || c == SEL_ask_persistent_context()) &&
      (!quick_pick || final_state == UI_QP_IN_LIST))
    GIT_STATE_set_dbclick_after_conf();
  return true;
}

} // namespace git

bool GIT_on_site_confirmation(KVUI_selection_s *c, int count, SEL_selected_object_s *objects,
                              int *index) {
  ERROR_check(c != nullptr && objects != nullptr, "context and objects");
  if (c == nullptr || objects == nullptr || index == nullptr)
    return false;
  if (c->gesture_in_progress) {
    ERROR_lprintf("%s", text::IN_CALLBACK);
    return false;
  }
  if (count == 1) {
    *index = 0;
    return true;
  }
  if (count < 1)
    return false;
  SEL_list_s list;
  SEL_initialize_selection_list(&list);
  for (int i = 0; i < count; ++i)
    SEL_add_to_list(&list, &objects[i]);
  git::clear_snap_data(c);
  bool chosen = false;
  {
    kvui::on_exit free_list([&] { SEL_free_list(&list, false); });
    chosen = git::do_on_site_confirmation(c, &list, false, index);
  }
  return chosen;
}
