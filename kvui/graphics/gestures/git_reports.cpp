// The only road to a context's gesture callback: the pick record is built,
// macro recording is held open around the call and the context is cleaned
// up after it, also when the callback raises an error. The callback may run
// nested loops that change the window's context, so the window is asked
// again before anything of the reporting context is touched.
#include <kvui/desc_steps.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/git.h>
#include <kvui/macro.h>
#include <kvui/sel.h>

#include "basesvc/errors/error.h"
#include "basesvc/session/callback.h"
#include "commonkit/rtenv.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"

namespace {

constexpr int NO_DIALOG = -1;
constexpr std::uint32_t KEEP_DM_DRAG =
    GIT_GCB_DRAG_PATH | GIT_GCB_OBJECT_DRAG | GIT_GCB_HANDLE_DRAG | GIT_GCB_DETACHED_DRAG;
constexpr std::uint32_t DESELECT_ALL_BITS = GIT_GCB_ALL_DESELECTION | GIT_GCB_CLASS_LIKE_SELECTION;
constexpr std::uint32_t RECTANGLE_BITS = GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION;


// Gestures whose view is not repaired: they come from no pick.
// The drag reports a crayon trace follows; a drag along a path draws its own.
bool traces_drag(const KVUI_selection_s *c) {
  switch (c->g) {
  case KVUI_BEGIN_DRAG:
  case KVUI_DRAG_POSITION:
  case KVUI_DRAG_PRESEL:
  case KVUI_DRAG_PRE_RESEL:
  case KVUI_DRAG_PRE_UNSEL:
  case KVUI_SNAP_DRAG_POSITION:
    return c->user_gesture != GIT_U_DRAG_PATH;
  default:
    return false;
  }
}

bool keeps_view(int g) {
  switch (g) {
  case KVUI_COMPLETE_CHAIN:
  case KVUI_ANT_SELECT_MSG:
  case KVUI_ANT_DESEL_MSG:
  case KVUI_INHERIT_SELECTION:
  case KVUI_INPUT3D:
  case KVUI_NAME_SELECTION:
  case KVUI_DESELECT_ALL:
  case KVUI_DBCLICK_CANCELED: return true;
  default: return false;
  }
}

void free_drag_path(KVUI_selection_s *c) {
  if (c->drag_path_data_ptr == nullptr)
    return;
  SM_free(c->drag_path_data_ptr->ids);
  SM_free(c->drag_path_data_ptr);
  c->drag_path_data_ptr = nullptr;
}

// A gesture that comes from no pick, in the current window.
void prepare_programmatic(KVUI_selection_s *c) {
  c->device = git::cursor_window();
  c->view = c->objView = DSS_VIEW_ask_work_view();
  for (int i = 0; i < 3; ++i)
    c->point[i] = c->point2[i] = 0;
  c->modifiers = 0;
  c->user_gesture = GIT_U_NONE;
  c->action = GIT_A_prog;
  c->event_recorded = true;
}

} // namespace

namespace git {

bool dm_drag() { return module().dm_drag; }
void set_dm_drag(bool on) { module().dm_drag = on; }
void abort_lock_up() { ABORT_increment_lock_level(); }
void abort_lock_down() { ABORT_decrement_lock_level(); }

} // namespace git

int GIT_report_gesture(KVUI_selection_s *c) {
  if (c == nullptr || c->gesture_cb == nullptr)
    return 0;
  if (!keeps_view(c->g) && c->view < 1) {
    ERROR_check(false, "(sel->view > 0)");
    c->view = DSS_VIEW_ask_work_view();
  }
  const int window = c->device;
  c->gesture_in_progress = true;
  DLG_cb_data_s *dialog_data = nullptr;
  const int dialog = DLG_ask_current();
  if (dialog != NO_DIALOG) {
    dialog_data = DLG_ask_cb_data(dialog);
    if (dialog_data != nullptr)
      DLG_set_cb_data(dialog_data, DLG_DIALOG_DATA, dialog, nullptr);
  }
  KVUI_DIALOG_PICK_CB_s pick{KVUI_PICK_REASON_GESTURE, c};
  MACRO_increment_cb_flag(dialog);
  git::forget_cached_gesture();
  int answer = 0;
  try {
    answer = c->gesture_cb(dialog_data, c->appl_data, &pick) != 0 ? 1 : 0;
  } catch (...) {
    c->gesture_in_progress = false;
    git::set_dm_drag(false);
    free_drag_path(c);
    MACRO_decrement_cb_flag();
    throw;
  }
  MACRO_decrement_cb_flag();
  // The reporting context is cleared on every way out, also when a nested
  // loop made another context the window's.
  c->gesture_in_progress = false;
  KVUI_selection_s *now = SEL_ask_git_context(window);
  if (now == c) {
    free_drag_path(c);
    if (c->drag_crayon && traces_drag(c))
      GIT__process_drag_crayon(c);
    SEL_free_list(&c->deselected_list, false);
  }
  if (c->g == KVUI_ANT_SELECT_MSG || c->g == KVUI_ANT_DESEL_MSG)
    DSS_set_update_ws_needed();
  if (git::dm_drag() && !(now != nullptr && (now->type & KEEP_DM_DRAG) != 0))
    git::set_dm_drag(false);
  if (!git::macro_playing() && now == c && !c->event_recorded) {
    git::cache_gesture(c);
  }
  return answer;
}

bool GIT_report_deselect_all(KVUI_selection_s *c, SEL_list_s *deselected) {
  if (!ERROR_check(c != nullptr, "sel != NULL") ||
      !ERROR_check(deselected != nullptr, "desel_list != NULL"))
    return false;
  if (c->gesture_cb == nullptr || SEL_ask_num_objects_in_list(deselected) == 0)
    return false;
  if ((c->type & DESELECT_ALL_BITS) == 0)
    return true;
  prepare_programmatic(c);
  SEL_selected_object_s *object = nullptr;
  for (bool more = SEL_find_head_of_list(deselected, &object); more && object != nullptr;
       more = SEL_find_next_in_list(deselected, &object)) {
    SEL_selected_object_s copy = *object;
    copy.tool_data = nullptr;
    SEL_add_to_deselected_list(c, &copy);
  }
  c->g = (c->type & GIT_GCB_ALL_DESELECTION) != 0 ? KVUI_DESELECT_ALL : KVUI_DESELECT_RECTANGLE;
  return GIT_report_gesture(c) == 0;
}

bool GIT_report_multi_select(KVUI_selection_s *c) {
  if (!ERROR_check(c != nullptr, "sel != NULL"))
    return false;
  if (SEL_ask_num_objects_in_list(&c->selected_list) == 0)
    return false;
  if ((c->type & RECTANGLE_BITS) == 0)
    return true;
  bool result = true;
  if (c->gesture_cb != nullptr) {
    prepare_programmatic(c);
    c->g = KVUI_SELECT_RECTANGLE;
    result = GIT_report_gesture(c) == 0;
  }
  CALLBACK_call_list(GIT_ask_sel_gesture_cb_reason(), c);
  return result;
}

void GIT_report_dbclick_canceled(KVUI_selection_s *context) {
  KVUI_selection_s *current = SEL_ask_git_context(git::cursor_window());
  if (context == nullptr) {
    if (current == nullptr) {
      if (ERROR_ask_checking_level() > 0)
        ERROR_note("GIT_report_dbclick_canceled: no current context");
      return;
    }
    context = current;
  } else if (context != current) {
    return;
  }
  if ((context->type & GIT_GCB_DBCLICK) != 0 && context->request_canceled_dbclick)
    GIT_process_user_gesture(context, context->device, context->view, GIT_A_dbclick, GIT_MB1,
                             GIT_U_DBCLICK_CANCELED, context->point, context->point2);
  context->dbclick_tag = NULL_TAG;
  context->dbclick_cand_set = false;
  context->request_canceled_dbclick = false;
}

