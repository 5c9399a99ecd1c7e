// The selection-intent toolbar as the rules need it: its two combo boxes,
// the display of the current context's record, publishing the rules in
// force and setting a context's filter up to match its rules.
#include <cstdio>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "seli/ui/intent/sc_internal.h"
#include <kvui/infer_pt.h>
#include <kvui/mb.h>
#include <kvui/mt_toolbar.h>
#include <kvui/tbr.h>

namespace {

// Debug flag name that must be on, together with a positive checking level, before
// trace_activation prints anything.
constexpr const char *TRACE_TOKEN = "UI_SC_tbr";
constexpr int COMBO_WIDTH = 16;
constexpr int COMBO_HEIGHT = 10;
constexpr int COMBO_TEXT_LIMIT = 3;

// Entity types and the toolkit subtypes of the filter pairs.
constexpr int TK_FACE = 72;
constexpr int TK_EDGE = 73;
constexpr int TK_CURVE_FEATURE_A = 90;
constexpr int TK_CURVE_FEATURE_B = 87;
constexpr int DETAIL_ANY = 20;

// One type and subtype pair, passed to the toolkit enable and disable calls as a count-of-one
// array.
struct pair_s {
  int type;
  int subtype;
};

// Makes one toolkit call per pair, each with a count of 1. An empty list makes no calls.
void set_pairs(SEL_filter_s *filter, std::initializer_list<pair_s> pairs, bool enable) {
  for (const pair_s &pair : pairs) {
    if (enable)
      SEL_enable_rm_types_for_toolkit(filter, 1, &pair.type, &pair.subtype);
    else
      SEL_disable_rm_types_for_toolkit(filter, 1, &pair.type, &pair.subtype);
  }
}

void enable_triple(SEL_filter_s *filter, int type, int subtype, int detail) {
  const SEL_filter_triple_s triple{type, subtype, detail};
  SEL_enable_filter_triples(filter, 1, &triple, false);
}

// Adapts UI_SC_candidate_filter to the toolkit callback signature. A null object is rejected with
// 0, and the middle argument is ignored.
int toolkit_filter(tag_t *object, int *, KVUI_selection_s *context) {
  return object != nullptr && UI_SC_candidate_filter(*object, context) ? 1 : 0;
}

// Installs the candidate filter on the context. set_filter_for_both calls this on both its paths,
// while the face and curve setters call it only on their toolkit paths.
void install(KVUI_selection_s *context) { SEL_set_toolkit_filter(context, toolkit_filter); }

// Feature-curve types are let through for the Feature rule, or for Any when the record's Any
// section types include feature edges.
bool feature_curves_apply(const UI_SC_tbr_data_s *record, int rule) {
  return rule == UI_SC_CURVE_FEATURE ||
         (rule == UI_SC_CURVE_ANY && (record->any_section_types & UI_SC_SECTION_FEATURE_EDGES) != 0);
}
// When true, set_filter_for_curve enables faces alongside edges: for the Face Edges rule, or for
// Any whose section types include face edges.
bool face_edges_apply(const UI_SC_tbr_data_s *record, int rule) {
  return rule == UI_SC_CURVE_FACE_EDGES ||
         (rule == UI_SC_CURVE_ANY && (record->any_section_types & UI_SC_SECTION_FACE_EDGES) != 0);
}

// These casts read back the handles that register_combo_boxes stored in the module.
TBR_combobox_s *face_combo() { return static_cast<TBR_combobox_s *>(sc::module().face_combo); }
TBR_combobox_s *curve_combo() { return static_cast<TBR_combobox_s *>(sc::module().curve_combo); }

// The entry a combo box chose, or -1 when the index is outside the table.
int chosen_rule(const UI_SC_methods_table_s &table, int position) {
  // A position outside the table yields -1. For example, with 3 entries, position 3 and position
  // -1 both return -1, and the callers then keep the current rule.
  if (position < 0 || position >= table.n_methods)
    return -1;
  return table.methods[position];
}

// The reasons a combo box is called for that ask nothing of selection
// intent but the curve box's display.
bool quiet_reason(int reason) {
  // These reasons are neither noted as unknown nor acted on as a rule change. Only activation
  // changes a rule.
  return reason == TBR_COMBOBOX_CB_UPDATE || reason == TBR_COMBOBOX_CB_INIT ||
         reason == TBR_COMBOBOX_CB_VALUE_CHANGED;
}

void trace_activation(int position, bool face, int rule) {
  if (ERROR_ask_checking_level() <= 0 || !RDEBUG_ask_flag(TRACE_TOKEN, RDEBUG_FLAG_ON))
    return;
  ERROR_trace("MT_TOOLBAR_COMBOBOX_ACTIVATE_REASON\n");
  ERROR_trace("Combobox index = %d\n", position);
  if (face)
    ERROR_trace("face method = %d\n", rule);
  else
    ERROR_trace("wire method = %d\n", rule);
}

// Only activation changes anything here. The chosen position maps through the current context's
// face table to a rule, the rule is stored, the filter is rebuilt and the rule is published.
// Unlike the curve box, this callback never refreshes the toolbar display.
void face_combo_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  if (!ERROR_check(data != nullptr, "callback_data != NULL"))
    return;
  if (data->type != TBR_COMBOBOX_CB_ACTIVATE) {
    if (!quiet_reason(data->type))
      ERROR_note("unknown reason %d", data->type);
    return;
  }
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  UI_SC_tbr_data_s *record = sc::record_of(context);
  // Contexts without a toolbar record ignore the box.
  if (record == nullptr)
    return;
  // An index outside the table (a played-back line, a stale box) keeps the rule.
  const int rule = chosen_rule(record->face_methods_table, data->position);
  // Tracing happens before the -1 check, so rejected positions still show up in the trace as
  // method -1.
  trace_activation(data->position, true, rule);
  if (rule < 0)
    return;
  record->face_rule = rule;
  // Only the two region rules start a wait for a seed. Other rules leave awaiting_seed as it was.
  if (rule == UI_SC_FACE_REGION || rule == UI_SC_FACE_TANGENT_REGION)
    record->awaiting_seed = 1;
  // With only one side of rules, the face-only filter is used, and it shows the face prompts
  // itself. The combined filter does not show prompts, so they are shown explicitly here.
  if (!sc::has_face_rules(record) || !sc::has_curve_rules(record)) {
    sc::set_filter_for_faces(context, true, record);
  } else {
    sc::set_filter_for_both(context, true, record);
    sc::show_face_prompts(record);
  }
  sc::publish_face_rule(record);
}

// Maps the curve box position to a rule in the wireframe table, updates the chain state, rebuilds
// the filter and publishes the rule. Invalid positions change nothing.
void choose_curve_rule(KVUI_selection_s *context, UI_SC_tbr_data_s *record, int position) {
  const int rule = chosen_rule(record->wireframe_methods_table, position);
  trace_activation(position, false, rule);
  if (rule < 0)
    return;
  record->curve_rule = rule;
  // A tangent chain between two picks waits for its start from here on; a
  // connected one keeps the wait it has.
  if (rule == UI_SC_CURVE_TANGENT && record->chain_between != 0)
    record->awaiting_seed = 1;
  // Cleared for every rule except Connected and Tangent. It is cleared only after the Tangent test
  // above has read it.
  if (rule != UI_SC_CURVE_CONNECTED && rule != UI_SC_CURVE_TANGENT)
    record->chain_between = 0;
  // With a section object, the filter of the context that raised the callback is set. Otherwise
  // the record's own selection context is used. set_filter_for_curve shows the chain prompts
  // itself, so only the combined branch calls show_chain_prompts.
  if (record->section_obj != nullptr) {
    sc::set_filter_for_curve(context, true, record, rule);
  } else if (!sc::has_face_rules(record) || !sc::has_curve_rules(record)) {
    sc::set_filter_for_curve(record->sel_context, true, record, rule);
  } else {
    sc::set_filter_for_both(record->sel_context, true, record);
    sc::show_chain_prompts(record);
  }
  sc::publish_curve_rule(record);
}

// Unlike the face box, this refreshes the toolbar display on every reason, including quiet ones
// and contexts without a record.
void curve_combo_cb(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  if (!ERROR_check(data != nullptr, "callback_data != NULL"))
    return;
  KVUI_selection_s *context = SEL_ask_current_selection_context();
  if (data->type == TBR_COMBOBOX_CB_ACTIVATE) {
    if (UI_SC_tbr_data_s *record = sc::record_of(context))
      choose_curve_rule(context, record, data->position);
  } else if (!quiet_reason(data->type)) {
    ERROR_note("unknown reason %d", data->type);
  }
  UI_SC_update_collector_tb_dsiplay(context);
}

// The same callback is installed for the update, value and init slots, so it must tell the reason
// apart from data->type.
TBR_combobox_s *register_combo(const char *id, const char *tooltip, TBR_combobox_cb_t callback) {
  UICOM_toolbar_combobox_attributes_t attributes;
  MT_init_toolbar_combobox_attributes(&attributes, id);
  attributes.label = nullptr;
  attributes.tooltip = tooltip;
  attributes.width = COMBO_WIDTH;
  attributes.height = COMBO_HEIGHT;
  attributes.text_limit = COMBO_TEXT_LIMIT;
  attributes.translate_items = true;
  attributes.editable = true;
  attributes.international = false;
  MT_init_toolbar_combobox(&attributes);
  UICOM_toolbar_combobox_data_t data;
  MT_init_toolbar_combobox_data(&data);
  data.update_cb = callback;
  data.value_cb = callback;
  data.init_cb = callback;
  return MT_register_toolbar_combobox(id, &data);
}

} // namespace

namespace sc {

// Stores the handles that face_combo() and curve_combo() cast back.
void register_combo_boxes() {
  module().face_combo = register_combo(FACE_COMBO, "Face", face_combo_cb);
  module().curve_combo = register_combo(CURVE_COMBO, "Curve", curve_combo_cb);
}

// The toolkit path first disables every face, edge, wire and feature pair it manages, then
// re-enables pairs by the record's kinds. The point pair is enabled but not in the disable list.
// The other path clears all types and enables whole families. The feature choice follows
// record->curve_rule, not a passed rule.
void set_filter_for_both(KVUI_selection_s *context, bool toolkit, UI_SC_tbr_data_s *record) {
  if (context == nullptr || record == nullptr)
    return;
  SEL_filter_s *filter = &context->filter;
  const std::uint32_t kinds = record->entity_kinds;
  const bool features = feature_curves_apply(record, record->curve_rule);
  install(context);
  if (toolkit) {
    set_pairs(filter, {{RM_SOLID_TYPE, TK_FACE}, {RM_SOLID_TYPE, TK_EDGE}, {TYPE_LINE, 0}, {TYPE_ARC, 0},
                       {TYPE_CONIC, 0}, {TYPE_SPLINE, 0}, {TYPE_FEATURE, TK_CURVE_FEATURE_A},
                       {TYPE_FEATURE, TK_CURVE_FEATURE_B}},
              false);
    if ((kinds & UI_SC_KIND_FACES) != 0)
      set_pairs(filter, {{RM_SOLID_TYPE, TK_FACE}}, true);
    if ((kinds & UI_SC_KIND_EDGES) != 0)
      set_pairs(filter, {{RM_SOLID_TYPE, TK_EDGE}}, true);
    if ((kinds & UI_SC_KIND_CURVES) != 0) {
      set_pairs(filter, {{TYPE_LINE, 0}, {TYPE_ARC, 0}, {TYPE_CONIC, 0}, {TYPE_SPLINE, 0}}, true);
      if (features)
        set_pairs(filter, {{TYPE_FEATURE, TK_CURVE_FEATURE_A}, {TYPE_FEATURE, TK_CURVE_FEATURE_B}}, true);
    }
    if ((kinds & UI_SC_KIND_POINTS) != 0)
      set_pairs(filter, {{TYPE_POINT, 0}}, true);
    return;
  }
  SEL_disable_all_types(filter);
  if ((kinds & UI_SC_KIND_FACES) != 0)
    enable_triple(filter, RM_SOLID_TYPE, 0, DETAIL_ANY);
  if ((kinds & UI_SC_KIND_EDGES) != 0)
    SEL_enable_all_edges(filter, false);
  if ((kinds & UI_SC_KIND_CURVES) != 0) {
    SEL_enable_all_wires(filter, false);
    if (features)
      SEL_enable_all_curve_features(filter, false);
  }
  if ((kinds & UI_SC_KIND_POINTS) != 0)
    enable_triple(filter, TYPE_POINT, 0, DETAIL_ANY);
}

// Installs the candidate filter only on the toolkit path. In both paths, faces and face-like types
// are enabled only when the record's kinds include them. It always ends by showing the face
// prompts.
void set_filter_for_faces(KVUI_selection_s *context, bool toolkit, UI_SC_tbr_data_s *record) {
  if (context == nullptr || record == nullptr)
    return;
  SEL_filter_s *filter = &context->filter;
  const std::uint32_t kinds = record->entity_kinds;
  if (toolkit) {
    install(context);
    set_pairs(filter, {{RM_SOLID_TYPE, TK_EDGE}, {TYPE_FACE_LIKE, 0}, {TYPE_POINT, 0}, {TYPE_LINE, 0},
                       {TYPE_ARC, 0}, {TYPE_CONIC, 0}, {TYPE_SPLINE, 0}},
              false);
    if ((kinds & UI_SC_KIND_FACES) != 0)
      set_pairs(filter, {{RM_SOLID_TYPE, TK_FACE}}, true);
    if ((kinds & UI_SC_KIND_FACE_LIKE) != 0)
      set_pairs(filter, {{TYPE_FACE_LIKE, 0}}, true);
  } else {
    SEL_disable_all_types(filter);
    if ((kinds & UI_SC_KIND_FACES) != 0)
      enable_triple(filter, RM_SOLID_TYPE, TK_FACE, DETAIL_ANY);
    if ((kinds & UI_SC_KIND_FACE_LIKE) != 0)
      enable_triple(filter, TYPE_FACE_LIKE, 0, 0);
  }
  show_face_prompts(record);
}

// The feature and face-edge decisions follow the rule argument rather than record->curve_rule. The
// candidate filter is installed only when edges, curves or points are enabled on the toolkit path,
// and faces are added last whenever the kinds include faces, whatever the rule.
void set_filter_for_curve(KVUI_selection_s *context, bool toolkit, UI_SC_tbr_data_s *record, int rule) {
  if (context == nullptr || record == nullptr)
    return;
  SEL_filter_s *filter = &context->filter;
  const std::uint32_t kinds = record->entity_kinds;
  const bool features = feature_curves_apply(record, rule);
  if (toolkit)
    set_pairs(filter, {{RM_SOLID_TYPE, TK_FACE}, {RM_SOLID_TYPE, TK_EDGE}, {TYPE_POINT, 0}, {TYPE_LINE, 0},
                       {TYPE_ARC, 0}, {TYPE_CONIC, 0}, {TYPE_SPLINE, 0},
                       {TYPE_FEATURE, TK_CURVE_FEATURE_A}, {TYPE_FEATURE, TK_CURVE_FEATURE_B}},
              false);
  else
    SEL_disable_all_types(filter);
  if ((kinds & UI_SC_KIND_EDGES) != 0) {
    if (toolkit) {
      install(context);
      set_pairs(filter, {{RM_SOLID_TYPE, TK_EDGE}}, true);
    } else {
      SEL_enable_all_edges(filter, false);
    }
    if (face_edges_apply(record, rule)) {
      if (toolkit)
        set_pairs(filter, {{RM_SOLID_TYPE, TK_FACE}}, true);
      else
        SEL_enable_all_faces(filter, false);
    }
  }
  if ((kinds & UI_SC_KIND_CURVES) != 0) {
    if (toolkit) {
      install(context);
      set_pairs(filter, {{TYPE_LINE, 0}, {TYPE_ARC, 0}, {TYPE_CONIC, 0}, {TYPE_SPLINE, 0}}, true);
      if (features)
        set_pairs(filter, {{TYPE_FEATURE, TK_CURVE_FEATURE_A}, {TYPE_FEATURE, TK_CURVE_FEATURE_B}}, true);
    } else {
      SEL_enable_all_wires(filter, false);
      if (features)
        SEL_enable_all_curve_features(filter, false);
    }
  }
  if ((kinds & UI_SC_KIND_POINTS) != 0) {
    if (toolkit) {
      install(context);
      set_pairs(filter, {{TYPE_POINT, 0}}, true);
    } else {
      enable_triple(filter, TYPE_POINT, 0, -1);
    }
  }
  if ((kinds & UI_SC_KIND_FACES) != 0) {
    if (toolkit)
      set_pairs(filter, {{RM_SOLID_TYPE, TK_FACE}}, true);
    else
      enable_triple(filter, RM_SOLID_TYPE, 0, DETAIL_ANY);
  }
  show_chain_prompts(record);
}

// Any keeps the stored mask and adds the Any bit. Rules from Single to Adjacent publish one bit at
// the rule's number, so a rule numbered 3 publishes 0x8. Anything else publishes 0. Face rules
// carry no chain options, so all four chain fields are cleared.
void publish_face_rule(UI_SC_tbr_data_s *record) {
  UI_SC_toolbar_method_data_s &options = module().options;
  const int rule = record->face_rule;
  if (rule == UI_SC_FACE_ANY)
    options.face_rule |= UI_SC_FACE_ANY_BIT;
  else if (rule >= UI_SC_FACE_SINGLE && rule <= UI_SC_FACE_ADJACENT)
    options.face_rule = 1u << rule;
  else
    options.face_rule = 0;
  options.chain_between = options.stop_at_intersection = options.follow_fillet = options.option4 = 0;
}

// The vertex rules fall outside the Single-to-Feature range and publish their own bits. Any other
// rule, such as -1, leaves the curve mask as it was.
void publish_curve_rule(UI_SC_tbr_data_s *record) {
  UI_SC_toolbar_method_data_s &options = module().options;
  const int rule = record->curve_rule;
  if (rule == UI_SC_CURVE_ANY)
    options.curve_rule |= UI_SC_SECTION_ANY;
  else if (rule >= UI_SC_CURVE_SINGLE && rule <= UI_SC_CURVE_FEATURE)
    options.curve_rule = 1u << rule;
  else if (rule == UI_SC_CURVE_VERTEX)
    options.curve_rule = UI_SC_CURVE_VERTEX_BIT;
  else if (rule == UI_SC_CURVE_VERTEX_TANGENT)
    options.curve_rule = UI_SC_CURVE_VERTEX_TANGENT_BIT;
  options.chain_between = options.stop_at_intersection = options.follow_fillet = options.option4 = 0;
  if constexpr (kvui::earlier_release) {
    options.connected_chain = record->chain;
    options.tangent_chain = record->chain_tangent;
  }
  // Single publishes only the intersection stop. Connected and Tangent also publish follow_fillet,
  // and publish chain_between only when the stop is off, so a stop of 1 yields chain_between 0.
  // Every other rule leaves all four fields at zero.
  if (rule == UI_SC_CURVE_SINGLE) {
    options.stop_at_intersection = record->stop_at_intersection;
  } else if (rule == UI_SC_CURVE_CONNECTED || rule == UI_SC_CURVE_TANGENT) {
    options.stop_at_intersection = record->stop_at_intersection;
    options.chain_between = record->stop_at_intersection == 0 ? record->chain_between : 0;
    options.follow_fillet = record->follow_fillet;
  }
  // A record that holds an options pointer gets a copy of what was just published.
  if (record->options_ptr != nullptr)
    UI_SC_ask_toolbar_method(record->options_ptr);
}

} // namespace sc

// Enables each combo box only when the record has rules of that kind. More Options depends only on
// a record existing. Without curve rules, both chain buttons are disabled and their toggles are
// left untouched.
void UI_SC_update_collector_tb_dsiplay(KVUI_selection_s *context) {
  UI_SC_tbr_data_s *record = sc::record_of(context);
  sc::set_combo_sensitive(face_combo(), sc::has_face_rules(record));
  sc::set_combo_sensitive(curve_combo(), sc::has_curve_rules(record));
  MB_main_set_sensitivity(sc::BUTTON_MORE_OPTIONS, record != nullptr);
  if (!sc::has_curve_rules(record)) {
    MB_main_set_sensitivity(sc::BUTTON_STOP_AT_INTERSECTION, false);
    MB_main_set_sensitivity(sc::BUTTON_FOLLOW_FILLET, false);
    return;
  }
  const int rule = record->curve_rule;
  // Chain options are never offered in the persistent context, and only when the record allows
  // them.
  const bool chain_options = context != SEL_ask_persistent_context() && record->chain_options_allowed != 0;
  const bool stop = chain_options && (rule == UI_SC_CURVE_SINGLE || rule == UI_SC_CURVE_CONNECTED ||
                                      rule == UI_SC_CURVE_TANGENT || rule == UI_SC_CURVE_ANY);
  const bool fillet = chain_options && (rule == UI_SC_CURVE_CONNECTED || rule == UI_SC_CURVE_TANGENT);
  // Any clears the record's own stop flag, so the next published curve rule carries a stop of 0.
  if (rule == UI_SC_CURVE_ANY)
    record->stop_at_intersection = 0;
  MB_main_set_sensitivity(sc::BUTTON_STOP_AT_INTERSECTION, stop);
  MB_main_set_sensitivity(sc::BUTTON_FOLLOW_FILLET, fillet);
  // Toggle states are written only for buttons that are sensitive.
  if (stop)
    MB_main_set_toggle_state(sc::BUTTON_STOP_AT_INTERSECTION, record->stop_at_intersection != 0);
  if (fillet)
    MB_main_set_toggle_state(sc::BUTTON_FOLLOW_FILLET, record->follow_fillet != 0);
}

// Copies the module's published options and reads the snap toggles fresh each time. When no
// toolbar is enabled, it notes this but still copies.
void UI_SC_ask_toolbar_method(UI_SC_toolbar_method_data_s *options) {
  if (options == nullptr)
    return;
  if (!sc::any_enabled())
    ERROR_note("Selection Intent toolbar is not enabled\n");
  *options = sc::module().options;
  options->snap_toggles = INFER_PT_ask_tb_toggles();
}

// Each call flips intent_on. Turning it on makes the toolbar available if it is not. Turning it
// off first disables both boxes and the three buttons, then withdraws the toolbar, and does so
// only while it is available.
void UI_SC_selection_intent_button() {
  sc::module_s &module = sc::module();
  module.intent_on = !module.intent_on;
  if (module.intent_on) {
    if (!module.available)
      sc::set_toolbar_available(true);
    return;
  }
  if (module.available) {
    sc::set_combo_sensitive(face_combo(), false);
    sc::set_combo_sensitive(curve_combo(), false);
    for (int button : {sc::BUTTON_STOP_AT_INTERSECTION, sc::BUTTON_FOLLOW_FILLET, sc::BUTTON_MORE_OPTIONS})
      MB_main_set_sensitivity(button, false);
    sc::set_toolbar_available(false);
  }
}
