// The one initialiser of a selection context: every member of the selection
// model and of the interaction engine gets its start value.
#include <cstring>

#include "kvui/base/reports.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "rendersvc/dss_windows.h"
#include "seli/model/sel_internal.h"
#include <kvui/git.h>

namespace {

const SEL_type_tests_s CONTEXT_TYPE_TESTS{SEL__smdm_test_type, SEL__smdm_test_nonrm_type};

constexpr std::int32_t TYPE_FILTER_PLAIN = 1000;
constexpr double TCB_WAIT_FACTOR = 1.0;

// What a re-initialised live context keeps: the members the initialiser
// leaves alone (the last event's action record, the drag-path sample, the
// tracking entries and their interval and sticky point) and the records of
// which only the tag is cleared.
struct kept_s {
  GIT__ACTION action_info;
  double drag_path_point[3];
  GIT_tcb_entry_s tcb_list[GIT_TCB_MAX];
  std::int32_t tcb_interval, tcb_sticky_x, tcb_sticky_y;
  SEL_selected_object_s presel, drag_obj;
  GIT_rub_level_s rub[GIT_RUB_LEVELS];
};

void keep(const KVUI_selection_s &c, kept_s &k) {
  k.action_info = c.action_info;
  std::memcpy(k.drag_path_point, c.drag_path_point, sizeof k.drag_path_point);
  std::memcpy(static_cast<void *>(k.tcb_list), c.tcb_list, sizeof k.tcb_list);
  k.tcb_interval = c.tcb_interval;
  k.tcb_sticky_x = c.tcb_sticky_x;
  k.tcb_sticky_y = c.tcb_sticky_y;
  k.presel = c.presel;
  k.drag_obj = c.drag_obj;
  std::memcpy(static_cast<void *>(k.rub), c.rub, sizeof k.rub);
}

void put_back(KVUI_selection_s &c, const kept_s &k) {
  c.action_info = k.action_info;
  std::memcpy(c.drag_path_point, k.drag_path_point, sizeof c.drag_path_point);
  std::memcpy(static_cast<void *>(c.tcb_list), k.tcb_list, sizeof c.tcb_list);
  c.tcb_interval = k.tcb_interval;
  c.tcb_sticky_x = k.tcb_sticky_x;
  c.tcb_sticky_y = k.tcb_sticky_y;
  c.presel = k.presel;
  c.drag_obj = k.drag_obj;
  std::memcpy(static_cast<void *>(c.rub), k.rub, sizeof c.rub);
}

void clear_filter(SEL_filter_s &filter) {
  SEL_clear_filter(&filter);
  filter.filterProc = nullptr;
  filter.filter_flags = 0;
}

// Level 0 of the rubber-band stack as a fresh context has it; the other
// levels are set when they are pushed.
void init_rubber_band(KVUI_selection_s &c) {
  c.rub[0] = git::rub_start_values();
  c.rub_level = 0;
}

void init_tracking(KVUI_selection_s &c) {
  c.tcb_wait_factor = TCB_WAIT_FACTOR;
  c.tcb_state = false;
  c.tcb_sticky = false;
  c.tcb_count = 0;
}

// The selection model's members.
void init_selection_members(KVUI_selection_s &c) {
  clear_filter(c.filter);
  clear_filter(c.exclusion_filter);
  SEL_enable_attributes(&c.full_filter);
  c.dfil.word_before_count = 0;
  c.dfil.count = TYPE_FILTER_PLAIN;
  c.options_mask = 0;
  SEL_initialize_selection_list(&c.selected_list);
  SEL_initialize_selection_list(&c.deselected_list);
  SEL_initialize_selection_list(&c.q_cand_list);
  SEL_initialize_selected_object(&c.candidate, NULL_TAG, 0, 0);
  c.num_to_select = 1;
  c.sel_options = GIT_DEFAULT_SEL_OPTIONS;
}

} // namespace

void GIT_init_context(KVUI_selection_s *sel, void *appl_data) {
  git::trace("GIT_main", "\nGIT_init_context for %p\n", static_cast<void *>(sel));
  if (sel == nullptr) {
    if (kvui::checking())
      kvui::report(std::source_location::current(), "sel != NULL");
    return;
  }
  const bool live = sel->magic == SEL_CONTEXT_MAGIC;
  kept_s kept{};
  if (live)
    keep(*sel, kept);
  std::memset(static_cast<void *>(sel), 0, sizeof *sel);
  if (live)
    put_back(*sel, kept);
  sel->magic = SEL_CONTEXT_MAGIC;
  sel->type = 0;
  sel->gs_gesture_mask = 0;
  init_selection_members(*sel);

  sel->appl_data = appl_data;
  sel->g = sel->prev_g = sel->last_g = -1;
  sel->action = GIT_A_void;
  sel->user_gesture = GIT_U_NONE;
  sel->presel.eid = NULL_TAG;
  sel->drag_obj.eid = NULL_TAG;
  sel->trap_zone = true;
  sel->compression_qsize = GIT_DEFAULT_COMPRESSION_QSIZE;

  init_rubber_band(*sel);
  init_tracking(*sel);
  sel->cursor = GIT_CSR_default;
  // The cursor is chosen before the settings below take their defaults.
  if (sel == git::cursor_context())
    GIT_CSR_update_cursor(true);

  sel->rectangle_perm = GIT_3WAY_DEFAULT;
  sel->unbounded_drag = GIT_3WAY_DEFAULT;
  sel->drag_presel_delay = true;
  sel->snap_tb_sens_mask = GIT_SNAP_TB_DEFAULT_MASK;
  sel->snap_tb_vis_mask = GIT_SNAP_TB_DEFAULT_MASK;
  sel->dyn_popup_mode = GIT_DYNPOP_ON_SELECTED_OBJECT;
  sel->top_fp_cat = GIT_NO_FP_CATEGORY;
  sel->device = DSS_DVC_ask_current_window();
  sel->vsn = VLL_ask_default_vsn(sel->device);
  sel->type_tests = &CONTEXT_TYPE_TESTS;
}
