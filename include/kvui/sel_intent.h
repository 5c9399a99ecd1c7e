// Selection intent: rules that widen a pick into a set of faces, edges or
// curves, the records an application equips a selection context with, and
// the hooks the selection engine consults during a pick.
#pragma once
#include <cstddef>
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

struct DYN_POP_manager_list_s;
struct MB_callback_info_t;
// Objects of the feature-modelling library: one rule's input, a section, a
// collector and a rule object.
struct QJ_SC_input_data_s;
struct SC_section_s;
struct SC_collector_s;
struct SC_s;

// ---- Hook results ----
inline constexpr int UI_SC_DONT_CARE = 0;   // the engine goes on as usual
inline constexpr int UI_SC_REPORT = 1;      // selection intent selected; report the gesture
inline constexpr int UI_SC_DONT_REPORT = 2; // nothing to report; the engine stops

// ---- Face rules: bits (offered and default sets) and indices (combo order) ----
inline constexpr std::uint32_t UI_SC_FACE_SINGLE_BIT = 0x01;
inline constexpr std::uint32_t UI_SC_FACE_REGION_BIT = 0x02;
inline constexpr std::uint32_t UI_SC_FACE_TANGENT_BIT = 0x04;
inline constexpr std::uint32_t UI_SC_FACE_TANGENT_REGION_BIT = 0x08;
inline constexpr std::uint32_t UI_SC_FACE_BODY_BIT = 0x10;
inline constexpr std::uint32_t UI_SC_FACE_FEATURE_BIT = 0x20;
inline constexpr std::uint32_t UI_SC_FACE_ADJACENT_BIT = 0x40;
inline constexpr std::uint32_t UI_SC_FACE_ANY_BIT = 0x80;

inline constexpr int UI_SC_FACE_SINGLE = 0;
inline constexpr int UI_SC_FACE_REGION = 1;
inline constexpr int UI_SC_FACE_TANGENT = 2;
inline constexpr int UI_SC_FACE_TANGENT_REGION = 3;
inline constexpr int UI_SC_FACE_BODY = 4;
inline constexpr int UI_SC_FACE_FEATURE = 5;
inline constexpr int UI_SC_FACE_ADJACENT = 6;
inline constexpr int UI_SC_FACE_ANY = 7;

// ---- Curve rules: bits (the low eight are also the section types) and indices ----
inline constexpr std::uint32_t UI_SC_SECTION_SINGLE = 0x01;
inline constexpr std::uint32_t UI_SC_SECTION_CONNECTED = 0x02;
inline constexpr std::uint32_t UI_SC_SECTION_TANGENT_CHAIN = 0x04;
inline constexpr std::uint32_t UI_SC_SECTION_FACE_EDGES = 0x08;
inline constexpr std::uint32_t UI_SC_SECTION_BODY_EDGES = 0x10;
inline constexpr std::uint32_t UI_SC_SECTION_BODY_BNDRY_EDGES = 0x20;
inline constexpr std::uint32_t UI_SC_SECTION_FEATURE_EDGES = 0x40;
inline constexpr std::uint32_t UI_SC_SECTION_ANY = 0x80;
inline constexpr std::uint32_t UI_SC_CURVE_VERTEX_BIT = 0x100;
inline constexpr std::uint32_t UI_SC_CURVE_VERTEX_TANGENT_BIT = 0x200;

inline constexpr int UI_SC_CURVE_SINGLE = 0;
inline constexpr int UI_SC_CURVE_CONNECTED = 1;
inline constexpr int UI_SC_CURVE_TANGENT = 2;
inline constexpr int UI_SC_CURVE_FACE_EDGES = 3;
inline constexpr int UI_SC_CURVE_BODY_EDGES = 4;
inline constexpr int UI_SC_CURVE_SHEET_EDGES = 5;
inline constexpr int UI_SC_CURVE_FEATURE = 6;
inline constexpr int UI_SC_CURVE_VERTEX = 7;
inline constexpr int UI_SC_CURVE_VERTEX_TANGENT = 8;
inline constexpr int UI_SC_CURVE_ANY = 9;

// ---- Entity kinds a user may pick through selection intent ----
inline constexpr std::uint32_t UI_SC_KIND_EDGES = 0x01;     // solid edges (70, 3)
inline constexpr std::uint32_t UI_SC_KIND_CURVES = 0x04;    // lines, arcs, conics, splines
inline constexpr std::uint32_t UI_SC_KIND_POINTS = 0x08;    // points; switches point snapping on
inline constexpr std::uint32_t UI_SC_KIND_FACES = 0x10;     // solid faces (70, 2)
inline constexpr std::uint32_t UI_SC_KIND_FACE_LIKE = 0x20; // type 197, treated as faces

// ---- Callbacks an application hands in (client data is pointer-sized) ----
// Accepts (true) or rejects a candidate of a rule with the rule's kind and input.
using UI_SC_rule_filter_fn_t = bool (*)(tag_t candidate, int rule_kind,
                                        const QJ_SC_input_data_s *input, void *client_data);
// false rejects an object offered while snapping to points.
using UI_SC_snap_filter_fn_t = bool (*)(tag_t object, void *client_data);
using UI_SC_disable_cb_t = void (*)(void *client_data);
// 1: the seed of a rule that needs further picks is taken alone.
using UI_SC_single_pick_fn_t = int (*)(SEL_selected_object_s *picked, void *client_data);
// true rejects a face for a section.
using UI_SC_face_veto_fn_t = bool (*)(SC_section_s *section, tag_t face, void *client_data);
using UI_SC_section_changed_cb_t = void (*)(SC_section_s *section, tag_t element, bool added,
                                            void *client_data);
using UI_SC_section_done_cb_t = void (*)(SC_section_s *section, void *client_data);
// A candidate filter of a rule table entry: true accepts.
using UI_SC_candidate_filter_fn_t = bool (*)(tag_t candidate, KVUI_selection_s *context);

// ---- Records ----
// The rules and options in force (one global copy, published through
// UI_SC_ask_toolbar_method).
struct UI_SC_toolbar_method_data_s {
  std::uint32_t face_rule;  // bit of the face rule in force
  std::uint32_t curve_rule; // bit of the curve rule in force
  std::uint8_t chain_between;
  std::uint8_t stop_at_intersection;
  std::uint8_t follow_fillet;
  std::uint8_t option4; // carried along unchanged
  double tangent_angle;
  std::int32_t snap_toggles;
  std::uint8_t further_picks_pending;
  // The earlier release's chain toggles: a connected or a tangent chain.
  std::uint8_t connected_chain;
  std::uint8_t tangent_chain;
};

// What an application passes to UI_SC_enable_collectors.
struct UI_SC_data_s {
  std::uint32_t face_default;
  std::uint32_t face_rules;
  std::uint32_t unused_word;
  std::uint32_t curve_default;
  std::uint32_t curve_rules;
  std::uint32_t any_section_types;
  std::uint32_t entity_kinds;
  std::uint8_t keep_section_open;
  std::uint8_t sorted_collector;
  std::uint8_t edge_collection;
  std::uint8_t tangent_flag;
  KVUI_selection_s *sel_context;
  double distance_tolerance;
  double chaining_tolerance;
  double angle_tolerance;
  UI_SC_rule_filter_fn_t rule_filter;
  void *rule_filter_data;
  UI_SC_snap_filter_fn_t snap_filter;
  void *snap_filter_data;
  tag_t edited_feature; // the feature being edited, 0 none
  UI_SC_disable_cb_t disable_cb;
  void *disable_data;
  UI_SC_single_pick_fn_t single_pick_test;
  void *single_pick_data;
  UI_SC_toolbar_method_data_s options;
  UI_SC_toolbar_method_data_s *options_ptr;
  std::uint8_t journaled;
  std::int32_t section_mode;
  std::uint8_t chain_options_allowed;
  std::uint8_t may_skip_sorting;
  std::uint8_t gesture_bit;
};

// The input of UI_SC_complete_section.
struct UI_SC_section_data_s {
  SC_section_s *section;
  KVUI_selection_s *parent_context;
  std::uint8_t apply_current_selection;
  std::uint32_t unused_word;
  UI_SC_section_changed_cb_t changed_cb;
  UI_SC_section_done_cb_t done_cb;
  void *client_data;
};

// One combo box's rules; the four arrays live in the pool.
struct UI_SC_methods_table_s {
  std::int32_t n_methods;
  std::int32_t *methods;          // rule index of each entry, in combo-box order
  const char **labels;
  std::uint32_t *entity_masks;    // UI_SC_KIND_ bits each entry applies to
  UI_SC_candidate_filter_fn_t *filters;
};

// The toolbar record of an equipped context (context->sc_data), in the pool.
struct UI_SC_tbr_data_s {
  KVUI_selection_s *sel_context;
  tag_t edited_feature; // the feature being edited, 0 none
  UI_SC_methods_table_s face_methods_table;
  UI_SC_methods_table_s wireframe_methods_table;
  std::int32_t face_rule;  // face rule index in force
  std::int32_t curve_rule; // curve rule index in force
  std::uint32_t any_section_types;
  std::uint32_t face_default_bit;
  std::uint32_t entity_kinds;
  std::uint8_t edge_collection;
  std::uint8_t tangent_flag;
  double distance_tolerance;
  double chaining_tolerance;
  double angle_tolerance;
  std::uint8_t popup_enabled;
  UI_SC_rule_filter_fn_t rule_filter;
  void *rule_filter_data;
  UI_SC_snap_filter_fn_t snap_filter;
  void *snap_filter_data;
  UI_SC_disable_cb_t disable_cb;
  void *disable_data;
  UI_SC_single_pick_fn_t single_pick_test;
  void *single_pick_data;
  SC_section_s *section_obj;
  KVUI_selection_s *parent_context;     // of a section-completion record
  KVUI_selection_s *completion_context; // opened from a record with a section
  std::uint8_t editing_section;
  std::uint8_t chain_discovered;
  std::int32_t section_error;
  tag_t seed;
  double seed_point[3];
  double seed_position[3];
  UI_SC_section_done_cb_t done_cb;
  UI_SC_section_changed_cb_t changed_cb;
  void *cb_data;
  UI_SC_face_veto_fn_t face_veto;
  void *face_veto_data;
  std::uint8_t chain_between;
  std::uint8_t stop_at_intersection;
  std::uint8_t follow_fillet;
  std::uint8_t option4;
  KVUI_selection_s *mpicks_context;
  std::uint8_t boundary_pick_context;
  std::uint8_t awaiting_seed;
  tag_t *picks; // [0] seed or chain start, then boundary faces or chain end
  std::int32_t n_picks;
  std::int32_t pick_mode; // UI_SC_PICK_MODE_
  std::uint8_t chain_from_end;
  UI_SC_toolbar_method_data_s *options_ptr;
  // Boundary rules the region rules pass instead of boundary faces when
  // their count is above 0.
  struct {
    std::int32_t rule_count;
    std::int32_t *rule_kinds;
    QJ_SC_input_data_s *rule_inputs;
  } alt_region_input;
  std::uint8_t keep_section_open;
  std::uint8_t sorted_collector;
  std::uint8_t journaled;
  std::int32_t section_mode;
  std::uint8_t chain_options_allowed;
  double saved_pick_position[3];
  std::uint8_t use_saved_position;
  std::int32_t current_view;
  std::uint8_t may_skip_sorting;
  // The earlier release's Options dialog: chain connected or tangent curves.
  std::uint8_t chain;
  std::uint8_t chain_tangent;
};

inline constexpr std::int32_t UI_SC_PICK_MODE_REGION = -1;
inline constexpr std::int32_t UI_SC_PICK_MODE_CHAIN = 2;

// The rule riding on a selected object (its tool_data); all parts in the pool.
struct UI_SC_rule_data_s {
  std::int32_t n_rules;
  std::int32_t *rule_kinds;
  QJ_SC_input_data_s *rule_inputs;
};

// ---- Module, data and pool ----
KVUI_EXPORT void UI_SC_init_module();
KVUI_EXPORT void UI_SC_init_sc_data(UI_SC_data_s *data);
KVUI_EXPORT void UI_SC_init_section_data(UI_SC_section_data_s *data);
KVUI_EXPORT void UI_SC_enable_collectors(UI_SC_data_s *data);
KVUI_EXPORT void UI_SC_disable_collectors(KVUI_selection_s *context);
KVUI_EXPORT bool UI_SC_does_collector_data_exist(KVUI_selection_s *context);
KVUI_EXPORT void UI_SC_enable_point_snapping(KVUI_selection_s *context);
KVUI_EXPORT void UI_SC_disable_point_snapping(KVUI_selection_s *context);
KVUI_EXPORT void *UI_SC_alloc(std::size_t size);
KVUI_EXPORT void *UI_SC_calloc(std::size_t count, std::size_t size);
KVUI_EXPORT void *UI_SC_realloc(void *data, std::size_t size);
// Frees a single block of the pool (null does nothing).
KVUI_EXPORT void UI_SC_free(void *data);
// UI_SC_free_all(int) and UI_SC_qualify_inherited_object are in sel_ui.h.
KVUI_EXPORT void UI_SC_skip_free_all(bool skip);

// ---- Rules ----
KVUI_EXPORT int UI_SC_resolve_face_method(UI_SC_tbr_data_s *record);
KVUI_EXPORT int UI_SC_resolve_curve_method(UI_SC_tbr_data_s *record, tag_t entity);
KVUI_EXPORT int UI_SC_apply_face_rule(KVUI_selection_s *context, SEL_selected_object_s *picked,
                                      int face_rule);
KVUI_EXPORT int UI_SC_apply_curve_rule(KVUI_selection_s *context, SEL_selected_object_s *picked,
                                       int curve_rule);
// Candidate filter of chain discovery: data is the toolbar record.
KVUI_EXPORT bool UI_SC_discover_chains_filter(tag_t candidate, void *record);

// ---- Multiple picks and chain options ----
// A request for further picks (made in the pool by a rule that takes its seed).
struct UI_SC_mpicks_data_s {
  KVUI_selection_s *parent;
  tag_t seed;
  std::int32_t view;
  tag_t *picks;
  std::int32_t wanted; // 2 a chain end, -1 any number of boundary faces
  std::int32_t n_picks;
  std::int32_t mode;   // 1 face rules, 0 curve and edge rules
  UI_SC_rule_filter_fn_t rule_filter;
  void *rule_filter_data;
};
KVUI_EXPORT void UI_SC_enable_mpicks(UI_SC_mpicks_data_s *request);
KVUI_EXPORT void UI_SC_disable_mpicks(UI_SC_tbr_data_s *record);
KVUI_EXPORT int UI_SC_chain_options_dialog(UI_SC_tbr_data_s *record);

// ---- Hooks of the selection engine ----
KVUI_EXPORT int UI_SC_process_selection(KVUI_selection_s *context, SEL_selected_object_s *object);
KVUI_EXPORT int UI_SC_process_deselection(KVUI_selection_s *context, SEL_selected_object_s *object);
// Told that a candidate is (or is no longer) preselected.
KVUI_EXPORT void UI_SC_process_prehighlight(KVUI_selection_s *context,
                                            SEL_selected_object_s *candidate, bool on);
// The status-line cue (kind 1 deselection, 2 preselection); the caller frees
// the text with SM_free when *own is set. false when there is none.
KVUI_EXPORT bool UI_SC_get_selection_cue(KVUI_selection_s *context, SEL_selected_object_s *object,
                                         int kind, char **text, bool *own);
// The cursor decoration selection intent asks for over the context (0
// none: the context's own decoration holds).
KVUI_EXPORT int UI_SC_ask_cursor_cdec(KVUI_selection_s *context);
KVUI_EXPORT bool UI_SC_can_process_popup(KVUI_selection_s *context);
// The MB3 pop-up of selection intent for the candidates under the pointer
// (*list null: none).
KVUI_EXPORT void UI_SC_process_popup(KVUI_selection_s *context, int count,
                                     SEL_selected_object_s *objects,
                                     const GIT_popup_event_s *event,
                                     DYN_POP_manager_list_s **list);
KVUI_EXPORT void UI_SC_set_filter_for_popup(KVUI_selection_s *context,
                                            KVUI_selection_s *popup_context);
KVUI_EXPORT bool UI_SC_process_completion(KVUI_selection_s *context);
// Installed filter procedures: the toolkit filter, the pre-test type
// procedure (1 accept, 0 reject, -1 no opinion) and the snap filter.
KVUI_EXPORT bool UI_SC_candidate_filter(tag_t candidate, KVUI_selection_s *context);
KVUI_EXPORT int UI_SC_pre_test_type(tag_t entity, KVUI_selection_s *context,
                                    const int *type_subtype);

// ---- Toolbar and options ----
KVUI_EXPORT void UI_SC_ask_toolbar_method(UI_SC_toolbar_method_data_s *options);
KVUI_EXPORT void UI_SC_update_collector_tb_dsiplay(KVUI_selection_s *context);
KVUI_EXPORT void UI_SC_selection_intent_button();
// Button callbacks of 2121 (Stop at Intersection) and 2122 (Follow Fillet).
KVUI_EXPORT int UI_SC_stop_at_intersection_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT int UI_SC_follow_fillet_cb(int button, void *data, MB_callback_info_t *info);
KVUI_EXPORT void UI_SC_more_options();
KVUI_EXPORT void UI_SC_process_filter_change(KVUI_selection_s *context);

// ---- Sections (built on the records above) ----
KVUI_EXPORT bool UI_SC_collector_enable_section(KVUI_selection_s *context, SC_section_s *section);
KVUI_EXPORT void UI_SC_set_section_face_filter_callback(KVUI_selection_s *context,
                                                        UI_SC_face_veto_fn_t veto, void *data);
KVUI_EXPORT int UI_SC_complete_section(UI_SC_section_data_s *data);
KVUI_EXPORT void UI_SC_disable_section();

