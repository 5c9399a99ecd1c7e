// The Selection Intent toolbar's buttons and its answer to the selection
// toolbar's type filter: Stop at Intersection (2121) and Follow Fillet
// (2122) toggles, More Options (2123) with the chain options dialog, and
// the sensitivities a type-filter change leaves.
#include <exception>

#include "basesvc/errors/error.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_support.h>
#include <kvui/mt_toolbar.h>

namespace {

constexpr const char *OPTIONS_TITLE = "Selection Intent";
constexpr const char *OPTIONS_CANNOT_SHOW = "The options dialog cannot be displayed in the current context.";
constexpr int TOGGLE_ON = 1;
// The datum type that goes with curves (the one that goes with faces is
// sc::TYPE_FACE_LIKE).
constexpr int TYPE_DATUM = 196;

TBR_combobox_s *face_combo() { return static_cast<TBR_combobox_s *>(sc::module().face_combo); }
TBR_combobox_s *curve_combo() { return static_cast<TBR_combobox_s *>(sc::module().curve_combo); }

// Makes the first entry of a curve rule the rule in force and shows it in
// the curve combo box; false when the table has no such entry.
bool choose_curve_rule(UI_SC_tbr_data_s *record, int rule) {
  const int entry = sc::table_entry_of(record->wireframe_methods_table, rule);
  if (entry < 0)
    return false;
  record->curve_rule = rule;
  if (TBR_combobox_s *combo = curve_combo())
    MT_select_toolbar_combobox_value(combo, entry);
  return true;
}

// The context's filter follows its rules again.
void set_filter_again(KVUI_selection_s *context, UI_SC_tbr_data_s *record) {
  if (sc::has_face_rules(record))
    sc::set_filter_for_both(context, true, record);
  else
    sc::set_filter_for_curve(context, true, record, record->curve_rule);
}

void cannot_show_options(void *, int, int) {
  sc::module().options_dialog_open = false;
  const char *lines[] = {OPTIONS_CANNOT_SHOW};
  mtWarningBox(OPTIONS_TITLE, lines, 1, nullptr);
}

void after_options(UI_SC_tbr_data_s *record) {
  UI_SC_toolbar_method_data_s &options = sc::module().options;
  options.chain_between = record->chain_between;
  options.stop_at_intersection = record->stop_at_intersection;
  options.follow_fillet = record->follow_fillet;
  options.option4 = record->option4;
  options.tangent_angle = record->angle_tolerance;
  options.further_picks_pending = 0;
  if (!sc::has_curve_rules(record))
    return;
  if (record->chain_between != 0) {
    // Only the chain rules run between two picks.
    if (record->curve_rule != UI_SC_CURVE_CONNECTED && record->curve_rule != UI_SC_CURVE_TANGENT)
      choose_curve_rule(record, UI_SC_CURVE_CONNECTED);
    if (record->stop_at_intersection != 0) {
      record->stop_at_intersection = 0;
      MB_main_set_toggle_state(sc::BUTTON_STOP_AT_INTERSECTION, false);
    }
  }
  sc::publish_curve_rule(record);
  sc::show_chain_prompts(record);
}

void options_dialog(void *, int) {
  sc::module_s &module = sc::module();
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr) {
    module.options_dialog_open = false;
    return;
  }
  SEL_set_skip_mode_setup(true);
  SEL_set_skip_clearing_psls(true);
  std::exception_ptr held;
  try {
    UI_SC_chain_options_dialog(record);
  } catch (...) {
    held = std::current_exception();
  }
  SEL_set_skip_clearing_psls(false);
  if (held) {
    module.options_dialog_open = false;
    std::rethrow_exception(held);
  }
  // The dialog's nested loop may have taken the record off its context.
  if (SEL_is_live_context(context) && sc::record_of(context) == record)
    after_options(record);
  module.options_dialog_open = false;
}

// Whether the type filter takes objects of a type (and, for solids, a
// subtype), whatever their form.
bool accepts(const SEL_filter_s *filter, int type, int subtype) {
  const int triple[3] = {type, subtype, 0};
  const bool tests[3] = {type == RM_SOLID_TYPE, false, false};
  return SEL_test_type(filter, triple, tests) != 0;
}

bool curves_allowed(const UI_SC_tbr_data_s *record, const SEL_filter_s *filter) {
  if (!sc::has_curve_rules(record))
    return false;
  const std::uint32_t kinds = record->entity_kinds;
  if ((kinds & UI_SC_KIND_EDGES) != 0 && accepts(filter, RM_SOLID_TYPE, sc::SUBTYPE_EDGE))
    return true;
  if ((kinds & UI_SC_KIND_FACE_LIKE) != 0 && accepts(filter, TYPE_DATUM, 0))
    return true;
  if ((kinds & UI_SC_KIND_CURVES) != 0)
    for (int type : {sc::TYPE_LINE, sc::TYPE_ARC, sc::TYPE_CONIC, sc::TYPE_SPLINE})
      if (accepts(filter, type, 0))
        return true;
  return (kinds & UI_SC_KIND_POINTS) != 0 && accepts(filter, sc::TYPE_POINT, 0);
}

bool faces_allowed(const UI_SC_tbr_data_s *record, const SEL_filter_s *filter) {
  if (!sc::has_face_rules(record))
    return false;
  const std::uint32_t kinds = record->entity_kinds;
  return ((kinds & UI_SC_KIND_FACES) != 0 && accepts(filter, RM_SOLID_TYPE, sc::SUBTYPE_FACE)) ||
         ((kinds & UI_SC_KIND_FACE_LIKE) != 0 && accepts(filter, sc::TYPE_FACE_LIKE, 0));
}

} // namespace

int UI_SC_stop_at_intersection_cb(int, void *, MB_callback_info_t *info) {
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return MB_CB_CONTINUE;
  const bool on = info != nullptr && info->toggle_state == TOGGLE_ON;
  record->stop_at_intersection = on ? 1 : 0;
  if (on)
    record->chain_between = 0;
  MB_main_set_toggle_state(sc::BUTTON_STOP_AT_INTERSECTION, on);
  if (!sc::has_curve_rules(record))
    return MB_CB_CONTINUE;
  // Any that may stand for a single curve stops at intersections as one.
  const bool single = record->curve_rule == UI_SC_CURVE_SINGLE ||
                      (record->curve_rule == UI_SC_CURVE_ANY &&
                       (record->any_section_types & UI_SC_SECTION_SINGLE) != 0 && on);
  if (single && choose_curve_rule(record, UI_SC_CURVE_SINGLE))
    set_filter_again(context, record);
  sc::publish_curve_rule(record);
  sc::show_chain_prompts(record);
  return MB_CB_CONTINUE;
}

int UI_SC_follow_fillet_cb(int, void *, MB_callback_info_t *info) {
  UI_SC_tbr_data_s *record = sc::record_of(SEL_ask_current_selection_context());
  if (record == nullptr)
    return MB_CB_CONTINUE;
  const bool on = info != nullptr && info->toggle_state == TOGGLE_ON;
  record->follow_fillet = on ? 1 : 0;
  MB_main_set_toggle_state(sc::BUTTON_FOLLOW_FILLET, on);
  sc::publish_curve_rule(record);
  return MB_CB_CONTINUE;
}

void UI_SC_more_options() {
  sc::module_s &module = sc::module();
  if (module.options_dialog_open)
    return;
  module.options_dialog_open = true;
  MT_launch_dialog_init_t launch;
  MT_init_launch_dialog(&launch, options_dialog, cannot_show_options, nullptr, MT_LAUNCH_IN_SPECIAL);
  // A launch that is not scheduled never runs either function: the user is
  // told here, and the dialog can be asked for again.
  const int result = MT_launch_dialog(&launch);
  if (result != MT_LAUNCH_SCHEDULED)
    cannot_show_options(nullptr, MT_LAUNCH_IN_SPECIAL, result);
}

void UI_SC_process_filter_change(KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  if (record == nullptr)
    return;
  const bool both_kinds = sc::has_face_rules(record) && sc::has_curve_rules(record);
  if (context != SEL_ask_persistent_context() && !both_kinds)
    return;
  const bool curves = curves_allowed(record, &context->filter);
  const bool faces = faces_allowed(record, &context->filter);
  sc::module_s &module = sc::module();
  const bool unchanged = faces == module.last_faces_allowed && curves == module.last_curves_allowed;
  if (unchanged && faces == curves)
    return;
  module.last_faces_allowed = faces;
  module.last_curves_allowed = curves;

  if (faces) {
    sc::set_combo_sensitive(face_combo(), true);
    MB_main_set_sensitivity(sc::BUTTON_STOP_AT_INTERSECTION, false);
    MB_main_set_sensitivity(sc::BUTTON_FOLLOW_FILLET, false);
    MB_main_set_sensitivity(sc::BUTTON_MORE_OPTIONS, true);
  } else {
    sc::set_combo_sensitive(face_combo(), false);
  }
  if (curves) {
    sc::set_combo_sensitive(curve_combo(), true);
    for (int button : {sc::BUTTON_STOP_AT_INTERSECTION, sc::BUTTON_FOLLOW_FILLET}) {
      MB_main_set_sensitivity(button, true);
      MB_main_set_toggle_state(button, false);
    }
  } else {
    sc::set_combo_sensitive(curve_combo(), false);
    MB_main_set_sensitivity(sc::BUTTON_STOP_AT_INTERSECTION, false);
    MB_main_set_sensitivity(sc::BUTTON_FOLLOW_FILLET, false);
  }
  if (faces && curves) {
    UI_SC_update_collector_tb_dsiplay(context);
  } else if (!faces && !curves) {
    sc::set_combo_sensitive(face_combo(), false);
    sc::set_combo_sensitive(curve_combo(), false);
    for (int button : {sc::BUTTON_STOP_AT_INTERSECTION, sc::BUTTON_FOLLOW_FILLET, sc::BUTTON_MORE_OPTIONS})
      MB_main_set_sensitivity(button, false);
  }
}
