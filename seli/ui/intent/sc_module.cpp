// The selection-intent module: its state, the pool every record lives in,
// start-up, and equipping a context with a toolbar record and taking it off.
#include <algorithm>
#include <cstring>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "featmodel/modl/features.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "seli/ui/intent/sc_chains.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/mb.h>
#include <kvui/mt_toolbar.h>
#include <kvui/sel_pscm.h>
#include <kvui/sel_ui.h>

namespace {

// Name given to the memory area the module's records live in; kvui::earlier_release decides which
// one.
constexpr const char *POOL_NAME = kvui::earlier_release ? "Selection Intent" : "Selection Intent Global";
constexpr int POOL_BLOCK_SIZE = 4096;
// Chaining tolerance as a share of distance tolerance: a distance tolerance of 0.01 gives 0.0095.
constexpr double CHAINING_TOLERANCE_FACTOR = 0.95;
// Gesture bits a context that snaps to points takes.
constexpr std::uint32_t SNAP_GESTURE_BITS = 0x800000u | 0x400u | 0x2000u;
// Added to a context's gesture bits when the enabling data sets gesture_bit.
constexpr std::uint32_t EXTRA_GESTURE_BIT = 32;
// Snap toolbar toggles selection intent switches off for its contexts.
constexpr std::int32_t CLEARED_SNAP_TOGGLES = 0x0400 | 0x0800;

// Everything the module keeps, including the pool and the list of contexts that point into it.
struct state_s {
  sc::module_s module;
  SM_area_id_t pool = SM_null_area_id;
  // Contexts that hold a record of the pool: freeing the pool takes it off them.
  std::vector<KVUI_selection_s *> equipped;
};
state_s s;
// A session reset replaces the whole state with a default one. The digest covers only the module
// part.
const kvui::session_registration reg{"selection intent", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s.module); }};

SM_area_id_t pool() {
  // The area is created on first use and again whenever the stored id no longer names a valid
  // area, for example after UI_SC_free_all.
  if (s.pool == SM_null_area_id || !SM_is_valid_area(s.pool))
    s.pool = SM_create_area(POOL_NAME, POOL_BLOCK_SIZE);
  return s.pool;
}

bool in_pool(const void *block) {
  // Lets frees ignore null pointers and blocks from any other area, including those of an area
  // already freed and replaced.
  return block != nullptr && s.pool != SM_null_area_id && SM_ask_block_area(block) == s.pool;
}

void forget_context(KVUI_selection_s *context) {
  std::erase(s.equipped, context);
}

// Objects offered while snapping must pass the record's edited-feature and
// snap filters.
bool snap_object_accepted(const UI_SC_tbr_data_s *record, tag_t object) {
  // An empty slot of a snap never refuses the snap.
  if (object == NULL_TAG)
    return true;
  // While a feature is edited, an object must pass the time-stamp check against it with result 1.
  if (record->edited_feature != NULL_TAG &&
      MODL_check_eid_time_stamp(record->edited_feature, object, 0) != 1)
    return false;
  return record->snap_filter == nullptr || record->snap_filter(object, record->snap_filter_data);
}

bool snap_candidate_filter(KVUI_selection_s *context, INFER_PT_data_s *snap) {
  const UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr || snap == nullptr)
    return true;
  // Both objects of a snap must be accepted.
  return snap_object_accepted(record, snap->object1.eid) &&
         snap_object_accepted(record, snap->object2.eid);
}

void set_combos_and_buttons_sensitive(bool on) {
  // The three option buttons always follow the two combo boxes.
  sc::set_combo_sensitive(s.module.face_combo, on);
  sc::set_combo_sensitive(s.module.curve_combo, on);
  for (int button : {sc::BUTTON_STOP_AT_INTERSECTION, sc::BUTTON_FOLLOW_FILLET, sc::BUTTON_MORE_OPTIONS})
    MB_main_set_sensitivity(button, on);
}

void switch_point_snapping(KVUI_selection_s *context, bool on) {
  // The snap toolbar and the snap gesture bits are switched together.
  GIT_set_snap_toolbar(context, on);
  if (on)
    GIT_add_gesture_bits(context, SNAP_GESTURE_BITS);
  else
    GIT_remove_gesture_bits(context, SNAP_GESTURE_BITS);
}

UI_SC_tbr_data_s *new_record(const UI_SC_data_s *data, const UI_SC_tbr_data_s *old) {
  // The record starts zeroed, so every field not set below is 0 or null.
  auto *record = static_cast<UI_SC_tbr_data_s *>(UI_SC_calloc(1, sizeof(UI_SC_tbr_data_s)));
  record->sel_context = data->sel_context;
  record->edited_feature = data->edited_feature;
  record->any_section_types = data->any_section_types;
  record->entity_kinds = data->entity_kinds;
  record->edge_collection = data->edge_collection;
  record->tangent_flag = data->tangent_flag;
  record->distance_tolerance = data->distance_tolerance;
  record->chaining_tolerance = data->chaining_tolerance;
  record->angle_tolerance = data->angle_tolerance;
  record->popup_enabled = 1;
  record->rule_filter = data->rule_filter;
  record->rule_filter_data = data->rule_filter_data;
  record->snap_filter = data->snap_filter;
  record->snap_filter_data = data->snap_filter_data;
  record->disable_cb = data->disable_cb;
  record->disable_data = data->disable_data;
  record->single_pick_test = data->single_pick_test;
  record->single_pick_data = data->single_pick_data;
  record->keep_section_open = data->keep_section_open;
  record->sorted_collector = data->sorted_collector;
  record->journaled = data->journaled;
  record->section_mode = data->section_mode;
  record->chain_options_allowed = data->chain_options_allowed;
  record->may_skip_sorting = data->may_skip_sorting;
  // Options come from options_ptr when the caller supplies one, otherwise from the embedded copy.
  // The module keeps a copy of them.
  const UI_SC_toolbar_method_data_s &options = data->options_ptr != nullptr ? *data->options_ptr : data->options;
  record->options_ptr = data->options_ptr;
  record->chain_between = options.chain_between;
  record->stop_at_intersection = options.stop_at_intersection;
  record->follow_fillet = options.follow_fillet;
  record->option4 = options.option4;
  // Overrides the angle tolerance copied above with the options' tangent angle.
  record->angle_tolerance = options.tangent_angle;
  s.module.options = options;
  // The seed of the record being replaced carries over to the new one.
  if (old != nullptr) {
    record->seed = old->seed;
    std::copy_n(old->seed_point, 3, record->seed_point);
    std::copy_n(old->seed_position, 3, record->seed_position);
  }
  return record;
}

// The options follow a curve default: only the chain rules keep their chain
// options.
void reconcile_options(UI_SC_tbr_data_s *record, std::uint32_t curve_default) {
  // For example, a tangent-chain default with stop_at_intersection 0 and chain_between 1 keeps
  // chain_between and sets awaiting_seed. A single default keeps stop_at_intersection but loses
  // chain_between, and any other default loses both.
  if (curve_default != UI_SC_SECTION_SINGLE && curve_default != UI_SC_SECTION_CONNECTED &&
      curve_default != UI_SC_SECTION_TANGENT_CHAIN)
    record->stop_at_intersection = 0;
  if ((curve_default != UI_SC_SECTION_CONNECTED && curve_default != UI_SC_SECTION_TANGENT_CHAIN) ||
      record->stop_at_intersection != 0)
    record->chain_between = 0;
  if (record->chain_between != 0)
    record->awaiting_seed = 1;
}

void show_table(TBR_combobox_s *combo, const UI_SC_methods_table_s &table, int rule) {
  if (combo == nullptr)
    return;
  // The combo box is made sensitive, filled with the table's labels and set to the entry of the
  // rule in force.
  MT_set_toolbar_combobox_sens(combo, true);
  MT_set_toolbar_combobox_items(combo, table.n_methods, table.labels);
  MT_select_toolbar_combobox_value(combo, sc::table_entry_of(table, rule));
}

void free_record(UI_SC_tbr_data_s *record) {
  // Only a record from the current pool is freed, together with its two tables and its picks
  // array.
  if (!in_pool(record))
    return;
  for (UI_SC_methods_table_s *table : {&record->face_methods_table, &record->wireframe_methods_table}) {
    UI_SC_free(table->methods);
    UI_SC_free(table->labels);
    UI_SC_free(table->entity_masks);
    UI_SC_free(table->filters);
  }
  UI_SC_free(record->picks);
  UI_SC_free(record);
}

void take_record_off(KVUI_selection_s *context) {
  // The context loses its record and leaves the list that UI_SC_free_all walks.
  if (context != nullptr)
    context->sc_data = nullptr;
  forget_context(context);
}

} // namespace

namespace sc {

module_s &module() { return s.module; }

UI_SC_tbr_data_s *record_of(KVUI_selection_s *context) {
  // Null context or no data gives null, which every hook treats as "stay out of the way".
  if (context == nullptr || context->sc_data == nullptr)
    return nullptr;
  return static_cast<UI_SC_tbr_data_s *>(context->sc_data);
}

bool has_face_rules(const UI_SC_tbr_data_s *record) {
  // A table counts only when it has at least one method.
  return record != nullptr && record->face_methods_table.n_methods > 0;
}
bool has_curve_rules(const UI_SC_tbr_data_s *record) {
  return record != nullptr && record->wireframe_methods_table.n_methods > 0;
}

void set_toolbar_available(bool available) {
  // The flag is recorded even when no toolbar was shown.
  if (s.module.toolbar != nullptr)
    MT_set_toolbar_available(s.module.toolbar, available);
  s.module.available = available;
}

void set_combo_sensitive(void *combo, bool sensitive) {
  if (combo != nullptr)
    MT_set_toolbar_combobox_sens(static_cast<TBR_combobox_s *>(combo), sensitive);
}

bool any_enabled() { return s.module.persistent_enabled || s.module.others_enabled; }

void note_equipped(KVUI_selection_s *context) {
  // Each context is listed at most once.
  if (std::find(s.equipped.begin(), s.equipped.end(), context) == s.equipped.end())
    s.equipped.push_back(context);
}

} // namespace sc

// ---- Pool ----
void *UI_SC_alloc(std::size_t size) { return SM_alloc_in_area(pool(), size); }
void *UI_SC_calloc(std::size_t count, std::size_t size) {
  return SM_calloc_in_area(pool(), count, size);
}
void *UI_SC_realloc(void *data, std::size_t size) {
  return SM_realloc_in_area(pool(), data, size);
}
// Anything outside the pool, null included, is ignored.
void UI_SC_free(void *data) {
  if (in_pool(data))
    SM_free(data);
}

void UI_SC_skip_free_all(bool skip) { s.module.skip_free_all = skip; }

void UI_SC_free_all(int reason) {
  // The pool is freed only for reason 3, and only when this has not been suppressed and the area
  // is still valid.
  constexpr int PERSISTENT_LIST_CLEARED = 3;
  if (s.module.skip_free_all || reason != PERSISTENT_LIST_CLEARED || s.pool == SM_null_area_id ||
      !SM_is_valid_area(s.pool))
    return;
  // Persistent tool data goes first.
  SEL_PSCM_remove_tool_data();
  // Nothing may go on pointing into the area: the contexts lose their
  // records (their open multiple-picks and completion links with them),
  // selected objects their rules and the module its pop-up records.
  for (KVUI_selection_s *context : s.equipped) {
    // Contexts that are no longer live are not touched.
    if (!SEL_is_live_context(context))
      continue;
    // Only pointers into the pool are cleared; data from elsewhere stays.
    if (in_pool(context->sc_data))
      context->sc_data = nullptr;
    for (SEL_list_s *list : {&context->selected_list, &context->deselected_list}) {
      SEL_selected_object_s *cursor = nullptr;
      while (SEL_find_next_in_list(list, &cursor))
        if (in_pool(cursor->tool_data))
          cursor->tool_data = nullptr;
    }
  }
  s.equipped.clear();
  // The pop-up records lived in the pool, so they are forgotten rather than freed.
  s.module.popup_records = nullptr;
  s.module.n_popup_records = 0;
  sc::forget_mpicks_requests();
  SM_free_area(s.pool);
  // The next allocation creates a fresh area.
  s.pool = SM_null_area_id;
}

// Every inherited object is accepted.
bool UI_SC_qualify_inherited_object(SEL_selected_object_s *, KVUI_selection_s *) { return true; }

// ---- Start ----
void UI_SC_init_module() {
  // Start-up runs once; the toolbar is shown with its controls insensitive and marked unavailable
  // until a context is enabled.
  if (s.module.started)
    return;
  s.module.started = true;
  sc::register_combo_boxes();
  s.module.toolbar = MT_show_toolbar(sc::TOOLBAR_FILE, false);
  set_combos_and_buttons_sensitive(false);
  sc::set_toolbar_available(false);
}

void UI_SC_init_sc_data(UI_SC_data_s *data) {
  if (data == nullptr)
    return;
  *data = UI_SC_data_s{};
  data->distance_tolerance = MODL_ask_distance_tol();
  data->chaining_tolerance = CHAINING_TOLERANCE_FACTOR * data->distance_tolerance;
  data->angle_tolerance = MODL_ask_angular_tol();
  data->options.tangent_angle = data->angle_tolerance;
  data->chain_options_allowed = 1;
}

void UI_SC_init_section_data(UI_SC_section_data_s *data) {
  // Resets the section data to its defaults; a null pointer is ignored.
  if (data != nullptr)
    *data = UI_SC_section_data_s{};
}

bool UI_SC_does_collector_data_exist(KVUI_selection_s *context) {
  return sc::record_of(context) != nullptr;
}

// ---- Enabling and disabling ----
void UI_SC_enable_collectors(UI_SC_data_s *data) {
  if (data == nullptr || data->sel_context == nullptr)
    return;
  KVUI_selection_s *context = data->sel_context;
  const bool persistent = context == SEL_ask_persistent_context();
  UI_SC_tbr_data_s *old = sc::record_of(context);
  // The persistent context keeps its record on a repeat enabling, unless the last enabling was for
  // another context.
  if (persistent && old != nullptr && !s.module.last_enabled_elsewhere)
    return;
  // The new record takes the seed of the one it replaces before it is installed and listed for
  // UI_SC_free_all.
  UI_SC_tbr_data_s *record = new_record(data, old);
  context->sc_data = record;
  sc::note_equipped(context);

  UI_SC_update_collector_tb_dsiplay(context);
  // The toolbar is made available and visible only while intent is on.
  if (s.module.intent_on && s.module.toolbar != nullptr) {
    MT_set_toolbar_available(s.module.toolbar, true);
    MT_set_toolbar_vis(s.module.toolbar, true);
  }

  auto *face_combo = static_cast<TBR_combobox_s *>(s.module.face_combo);
  auto *curve_combo = static_cast<TBR_combobox_s *>(s.module.curve_combo);
  if (data->face_default != 0) {
    sc::build_face_table(record, data->face_default, data->face_rules);
    show_table(face_combo, record->face_methods_table, record->face_rule);
    // Region defaults wait for a seed pick first.
    if ((data->face_default & (UI_SC_FACE_REGION_BIT | UI_SC_FACE_TANGENT_REGION_BIT)) != 0)
      record->awaiting_seed = 1;
    sc::set_filter_for_faces(context, true, record);
  } else {
    // A context without face rules leaves the face combo box insensitive.
    sc::set_combo_sensitive(face_combo, false);
  }

  if (data->curve_default != 0) {
    sc::build_curve_table(record, data->curve_default, data->curve_rules);
    show_table(curve_combo, record->wireframe_methods_table, record->curve_rule);
    if ((data->entity_kinds & UI_SC_KIND_POINTS) != 0) {
      switch_point_snapping(context, true);
      GIT_register_snap_candidate_cb(context, snap_candidate_filter);
      // The two toggles in CLEARED_SNAP_TOGGLES are turned off while this context snaps to points.
      s.module.options.snap_toggles = INFER_PT_ask_tb_toggles() & ~CLEARED_SNAP_TOGGLES;
      INFER_PT_set_tb_toggles(s.module.options.snap_toggles);
    }
    // Options are reconciled before the curve filter is set from the rule in force.
    reconcile_options(record, data->curve_default);
    sc::set_filter_for_curve(context, true, record, record->curve_rule);
  } else {
    sc::set_combo_sensitive(curve_combo, false);
  }

  // With both tables, the combined filter is set after the two single ones.
  if (sc::has_face_rules(record) && sc::has_curve_rules(record))
    sc::set_filter_for_both(context, true, record);
  SEL_set_pre_test_type_proc(context, UI_SC_pre_test_type);
  if (data->gesture_bit != 0)
    GIT_add_gesture_bits(context, EXTRA_GESTURE_BIT);

  (persistent ? s.module.persistent_enabled : s.module.others_enabled) = true;
  // Lets a later enabling of the persistent context replace its record.
  s.module.last_enabled_elsewhere = !persistent;
  s.module.available = true;
}

void UI_SC_disable_collectors(KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return;
  const bool persistent = context == SEL_ask_persistent_context();
  // Decides whether the toolbar is dimmed once this context is disabled.
  const bool other_enabled = persistent ? s.module.others_enabled : s.module.persistent_enabled;
  try {
    // The toolkit filter is reset, the caller's disable callback is run and the options are
    // written back to options_ptr. Point snapping and multiple picks are ended before the record
    // is freed.
    SEL_reset_toolkit_filter(context);
    if (record->disable_cb != nullptr)
      record->disable_cb(record->disable_data);
    if (record->options_ptr != nullptr)
      UI_SC_ask_toolbar_method(record->options_ptr);
    if ((record->entity_kinds & UI_SC_KIND_POINTS) != 0) {
      switch_point_snapping(context, false);
      GIT_register_snap_candidate_cb(context, nullptr);
    }
    if (record->mpicks_context != nullptr)
      UI_SC_disable_mpicks(record);
    KVUI_selection_s *owner = context;
    UI_SC_tbr_data_s *to_free = record;
    // In section mode with a parent that has a record, it is the parent's record that is taken off
    // and freed, and the section completion ends either way.
    if (record->section_obj != nullptr) {
      if (record->parent_context != nullptr && sc::record_of(record->parent_context) != nullptr) {
        owner = record->parent_context;
        to_free = sc::record_of(owner);
        take_record_off(owner);
      }
      sc::end_section_completion();
    } else {
      take_record_off(context);
    }
    free_record(to_free);
    // Also clears `owner` when it is the parent.
    take_record_off(owner);
  } catch (ERROR_exception_s &error) {
    // An ERROR_exception is noted and marked handled after the context loses its record, so
    // disabling never passes it on.
    ERROR_note("selection intent: error %d while disabling a context (raised at %s:%d)",
               error.code(), error.file(), error.line());
    take_record_off(context);
    error.set_handled(true);
  }
  // Controls are dimmed only when no other kind of context still has intent.
  if (!other_enabled) {
    set_combos_and_buttons_sensitive(false);
    sc::set_toolbar_available(false);
  }
  (persistent ? s.module.persistent_enabled : s.module.others_enabled) = false;
}

// ---- Point snapping ----
void UI_SC_enable_point_snapping(KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return;
  // Adding the points kind and switching snapping on go together; the reverse below undoes both.
  record->entity_kinds |= UI_SC_KIND_POINTS;
  switch_point_snapping(context, true);
}

void UI_SC_disable_point_snapping(KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return;
  record->entity_kinds &= ~UI_SC_KIND_POINTS;
  switch_point_snapping(context, false);
}
