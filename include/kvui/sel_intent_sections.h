// Selection intent around sections and collectors: chain discovery and its
// trimming, the fillet chain and intersection search, showing a section
// and filtering picks for it, the section type suggested for what was
// collected, rules from selection lists and back, collectors, tolerance
// changes, section editing and points added to sections.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
#include <kvui/sel_intent.h>

struct SC_sort_sin_reference_data_s;

// A point of three coordinates.
struct PNT3_s {
  double x, y, z;
};

// ---- Chain discovery ----
// Chain types of UI_SC_discover_chains.
inline constexpr int UI_SC_CHAIN_CONNECTED = 0;
inline constexpr int UI_SC_CHAIN_TANGENT = 1;
inline constexpr int UI_SC_CHAIN_STRAIGHTEST = 2; // connected, straightest at a branch

// A candidate filter of chain discovery: true accepts. Its data is the
// toolbar record (null: none).
using UI_SC_chain_filter_fn_t = bool (*)(tag_t candidate, void *data);

// One rule of a discovered chain: its entities and the rule that reproduces
// them in a collector, both in the selection-intent pool (the rule can hang
// on a selected object as its tool data).
struct UI_SC_chain_rule_s {
  std::int32_t n_entities;
  tag_t *entities;
  UI_SC_rule_data_s *rule;
};

// The chain through `seed`: its members in chain order (the caller frees
// `*entities` with SM_free), whether it closes, and its rules (the caller
// frees them with UI_SC_free_chain_rules). Returns the result of the final
// wireframe sort, 0 when nothing was sorted.
KVUI_EXPORT int UI_SC_discover_chains(tag_t seed, int chain_type, bool mixed, double chaining_tolerance,
                                      double angle_tolerance, UI_SC_chain_filter_fn_t filter,
                                      void *filter_data, int *count, tag_t **entities,
                                      std::uint8_t *closed, int *n_rules,
                                      UI_SC_chain_rule_s **rules);
// Frees the rules of a discovery: each one's entities and rule data, and
// the array.
KVUI_EXPORT void UI_SC_free_chain_rules(int n_rules, UI_SC_chain_rule_s *rules);

// The stretch of a discovered chain from the seed to the end entity (the
// caller frees `*out_tags` with SM_free); the pick point is moved to the
// seed's end the stretch leaves from.
KVUI_EXPORT void UI_SC_trim_chain_between(tag_t seed, tag_t end_entity, double pick_point[3],
                                          const tag_t *chain, int chain_count, double tolerance,
                                          bool closed, tag_t **out_tags, int *out_count);

// ---- Sections: display, output, candidates, self-intersections ----
KVUI_EXPORT void UI_SC_section_show(SC_section_s *section, bool highlight);
KVUI_EXPORT void UI_SC_section_hide(SC_section_s *section, bool unhighlight);
KVUI_EXPORT void UI_SC_section_add_output_to_sel_list(SC_section_s *section, SEL_list_s *list,
                                                      bool show);
KVUI_EXPORT bool UI_SC_section_filter_candidate(SC_section_s *section, tag_t candidate,
                                                KVUI_selection_s *context, double tolerance);
// 0, or 670002 when the section crosses itself (each crossing is marked).
KVUI_EXPORT int UI_SC_check_and_display_self_intersections(SC_section_s *section);

// ---- Suggested section types ----
KVUI_EXPORT int UI_SC_collector_ask_suggested_type(SC_collector_s *collector, int *collector_kind);
KVUI_EXPORT int UI_SC_section_ask_suggested_type(SC_section_s *section, bool *first, bool *second);

// ---- Fillet chains and intersections ----
// The filter of a fillet chain and of intersection search: (candidate, its
// curve, point, data); true accepts. Its data is a
// UI_SC_intersection_filter_data_s.
using UI_SC_fillet_filter_fn_t = bool (*)(tag_t candidate, tag_t curve, const double point[3], void *data);
using UI_SC_intersection_filter_fn_t = UI_SC_fillet_filter_fn_t;
// What the filter of a fillet chain or intersection search is handed: the
// toolbar record and a tag set of points that mark a self-crossing chain
// (0: none).
struct UI_SC_intersection_filter_data_s {
  UI_SC_tbr_data_s *record;
  tag_t tag_set;
};
// The filter of a fillet chain and of intersection search: (candidate, its
// curve, crossing point (not looked at), UI_SC_intersection_filter_data_s).
// A candidate in the tag set is taken; otherwise its type must pass the
// context filter, and its curve must be no symbolic thread, a solid entity
// or a curve fit for sweeping, and absent from the attached section, before
// the single curve filter decides.
KVUI_EXPORT bool discover_intersection_filter_cb(tag_t candidate, tag_t curve, const double point[3], void *data);
// The chain followed across fillets from the seed (the caller frees
// `*entities` with SM_free and the rule with UI_SC_free_chain_rules (1,
// rule)); closed is set. Returns 0.
KVUI_EXPORT int UI_SC_discover_fillet_chain(tag_t seed, const double pick_point[3], tag_t end_entity,
                                            bool direction, bool tangent, double chaining_tolerance,
                                            double angle_tolerance, UI_SC_fillet_filter_fn_t filter,
                                            UI_SC_tbr_data_s *record, int *count, tag_t **entities,
                                            std::uint8_t *closed, UI_SC_chain_rule_s **rule);
// The intersection search of a sorted collector's chain, through the
// display's octree; the library's result.
KVUI_EXPORT int UI_SC_collector_discover_intersections(SC_collector_s *sorted, int count, const tag_t *members,
                                                       const bool *reversed, bool flag, tag_t seed,
                                                       const double pick_point[3], double distance_tolerance,
                                                       UI_SC_intersection_filter_fn_t filter, void *filter_data,
                                                       tag_t *start_connector, tag_t *end_connector,
                                                       SC_sort_sin_reference_data_s *reference);

// ---- Rules from selection lists and back ----
// How a list is grouped into rules: as rule objects (else kinds and inputs),
// occurrences kept (else mapped to prototypes), what a rule selected handed
// to its rule object as references, and the edge rules' collection flag.
struct UI_SC_rules_options_s {
  bool rule_objects;
  bool keep_occurrences;
  bool map_to_references;
  bool edge_flag;
};
// The rules behind a list: objects carrying the same rule (same kind and
// input) make one rule, in list order; objects selected one by one make a
// single-edge, a single-curve (points too) and a single-face rule, after
// the others. As rule objects (`*rules`, freed with UI_SC_free_rule_objects)
// or as kinds and inputs in the pool (freed with UI_SC_free_rule_inputs).
// 0, or the error of a part that cannot be loaded (count 0).
KVUI_EXPORT int UI_SC_rules_from_list(SEL_list_s *list, const UI_SC_rules_options_s *options, int *count,
                                      SC_s ***rules, int **kinds, QJ_SC_input_data_s **inputs);
KVUI_EXPORT void UI_SC_free_rule_inputs(int count, int *kinds, QJ_SC_input_data_s *inputs);
KVUI_EXPORT void UI_SC_free_rule_objects(int count, SC_s **rules);
// Rule objects of a list, occurrences mapped to prototypes (the _1 form
// hands each rule what it selected); a failure raises its code.
KVUI_EXPORT void UI_SC_ask_rules_from_selection_list(SEL_list_s *list, int *count, SC_s ***rules);
KVUI_EXPORT void UI_SC_ask_rules_from_selection_list_1(SEL_list_s *list, bool edge_flag, int *count,
                                                       SC_s ***rules);
// Fills a list from rule objects: each entity once, highlighted, with the
// rule's data unless the rule leaves its members without.
KVUI_EXPORT void UI_SC_ask_selection_list_from_rules(int count, SC_s **rules, SEL_list_s *list);
KVUI_EXPORT void UI_SC_ask_selection_list_from_rules_with_rollback(int count, SC_s **rules, SEL_list_s *list);

// ---- Collectors and tolerances ----
// Takes every tangent rule without an end edge out of the rules and appends
// one rule of tangent chains from all their start edges (kind 11, the angle
// and tangent flag of the last one taken); the new number of rules.
KVUI_EXPORT int UI_SC_merge_tangent_seeds(int count, int *kinds, QJ_SC_input_data_s *inputs);
// A collector in the part holding the list's rules; a failure raises its code.
KVUI_EXPORT SC_collector_s *UI_SC_create_collector_from_selection_list(SEL_list_s *list, tag_t part,
                                                                       bool merge_tangent, bool journaled,
                                                                       bool flag);
KVUI_EXPORT void UI_SC_replace_rules_from_selection_list(SEL_list_s *list, SC_collector_s *collector,
                                                         bool merge_tangent, bool journaled, bool flag);
// Pushes each tolerance that is a finite number above 1e-10 (the others
// change nothing) into the data, its context's toolbar record and that
// record's completion record, the sections and (chaining, angle) the
// collectors.
KVUI_EXPORT void UI_SC_process_tol_change(UI_SC_data_s *data, int n_sections, SC_section_s **sections,
                                          int n_collectors, SC_collector_s **collectors, double distance,
                                          double chaining, double angle);

// ---- Points in sections ----
// Adds the point of the context's current snap to the section, as one undo
// step: a failure shows "Cannot add to section" and is undone.
KVUI_EXPORT void UI_SC_add_snap_point_to_section(SC_section_s *section, KVUI_selection_s *context,
                                                 double tolerance);
// Adds an existing point to the section as an extracted point, likewise.
KVUI_EXPORT void UI_SC_add_point_to_section(SC_section_s *section, tag_t point, double tolerance);
// Told before and after the selection-intent pool is freed; does nothing.
KVUI_EXPORT void UI_modl_update_selection(bool after, bool second, bool third);

// ---- Section editing ----
// Adds one entity to the section by the rule that suits it (a curve of a
// curve feature: the feature's curves; a face: its edges; an edge alone; a
// sheet body: its boundary), under an undo mark: true on success; a
// failure shows "Cannot add to section" and is undone.
KVUI_EXPORT bool UI_SC_edit_add_entity(tag_t entity, double tolerance, bool self_crossing_allowed, bool journaled,
                                       SC_section_s *section);
// The seed, seed point and seed position of the current context's record,
// zeros without one.
KVUI_EXPORT void UI_SC_ask_seed_entity(tag_t *seed, PNT3_s *seed_point, PNT3_s *position);
