// The earlier release's selection pieces: highlighting by entity type, the
// persistent selection's modes, the nearest-candidate rule with "Confirm
// All Objects", the earlier candidate order, scope restore on error, the
// facets step of blank and unblank, the marking of type rows, the filter
// shortcuts and the selection toolbar driven by its table of states.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

#if KVUI_EARLIER_API()

struct TBR_combobox_s;
struct UICOM_toolbar_combobox_cb_data_t;
struct INFER_PT_data_s;

// ---- Highlighting by entity type ----
KVUI_EXPORT void SEL__single_highlight(const SEL_selected_object_s *object);
KVUI_EXPORT void SEL__single_dehighlight(const SEL_selected_object_s *object);
// After an undo: every component of the root part's occurrence tree
// unhighlighted.
KVUI_EXPORT void SEL__unhighlight_after_undo();

// ---- The persistent selection's modes ----
// The modes' buttons: general, features, components; 3 and up the
// application's.
inline constexpr int SEL_EARLIER_MODE_GENERAL = 0;
inline constexpr int SEL_EARLIER_MODE_FEATURES = 1;
inline constexpr int SEL_EARLIER_MODE_COMPONENTS = 2;
inline constexpr int SEL_EARLIER_FIRST_APP_MODE = 3;
using PSCM_mode_filter_fn_t = bool (*)(tag_t object, void *data);
KVUI_EXPORT void PSCM_set_mode_filter_proc(PSCM_mode_filter_fn_t procedure);
KVUI_EXPORT PSCM_mode_filter_fn_t PSCM_ask_mode_filter_proc();
// Whether the mode filter lets the object through (true when none is set).
KVUI_EXPORT bool PSCM_mode_filter_accepts(tag_t object, void *data);
KVUI_EXPORT void SEL_pscm_remove_all_but(tag_t keep);
// `record` is a selected-object record; its object is checked against the
// current mode, which switches when needed.
KVUI_EXPORT void SEL_deal_with_any_filter_violation(const SEL_selected_object_s *record);
KVUI_EXPORT int SEL_ask_current_mode_toggle();
KVUI_EXPORT void SEL_set_current_mode_toggle(int mode);
KVUI_EXPORT void SEL_PSCM_report_visib_change();
KVUI_EXPORT bool SEL_PSCM_ask_visib_changed();
KVUI_EXPORT bool pers_ctx_snap_cand_cb(KVUI_selection_s *context, INFER_PT_data_s *snap);

// ---- Candidates ----
KVUI_EXPORT bool SEL__ask_confirm_all_objects();
// The candidate test the nearest-candidate rule runs when asked.
using SEL_candidate_test_fn_t = bool (*)(tag_t object, void *data);
struct SEL_nearest_test_s {
  SEL_candidate_test_fn_t test; // null: no test
  void *data;
};
KVUI_EXPORT bool SEL__add_nearest_candidate(tag_t object, const double pick_point[3], double distance,
                                            const double abs_point[3], std::uint16_t flags, void *appl_data,
                                            int view, const SEL_nearest_test_s *test, SEL_list_s *list);
KVUI_EXPORT int SEL__count_handles(const SEL_list_s *list);
KVUI_EXPORT int SEL__count_high_priority_points(const SEL_list_s *list);
KVUI_EXPORT void SEL__remove_drag_only_objects(SEL_list_s *list);
KVUI_EXPORT int SEL__compare_distances(const SEL_selected_object_s *a, const SEL_selected_object_s *b);
KVUI_EXPORT void SEL__move_occurrences_last(SEL_list_s *list);
KVUI_EXPORT void SEL__move_type60_last(SEL_list_s *list);

// ---- Scopes and blank/unblank ----
// Pushes a scope (with its post filter) whose entry is restored when an
// error unwinds through it, and pops it; the handler that an error runs
// takes the stack back to the entry it was registered with.
class ERROR_exception_s;
KVUI_EXPORT void SEL__push_scope_with_restore(int scope, SEL_filter_fn_t post_filter, void *data);
KVUI_EXPORT void SEL__pop_scope_with_restore();
KVUI_EXPORT void SEL__restore_scope_on_error(const ERROR_exception_s &error, void *entry);
KVUI_EXPORT void SEL__preprocess_blank_unblank(SEL_list_s *list);

// ---- Type rows and filter shortcuts ----
KVUI_EXPORT void SEL__mark_types_from_max_filter(KVUI_selection_s *context, SEL_type_row_s *rows);
KVUI_EXPORT void SEL__mark_types_from_filter(KVUI_selection_s *context, SEL_type_row_s *rows);
KVUI_EXPORT bool SEL__any_type_toggle_set(const SEL_type_row_s *rows);
KVUI_EXPORT void SEL_enable_features(SEL_filter_s *filter, int count, const int *classes);
KVUI_EXPORT void SEL_enable_all_features(SEL_filter_s *filter, bool clear_first);
KVUI_EXPORT void SEL_enable_sfem_types(SEL_filter_s *filter);
KVUI_EXPORT int sel_ftn_test_selectability_(const tag_t *object, const int *option, int *status);

// ---- The selection toolbar ----
inline constexpr int SEL_EARLIER_TOOLBAR_STATES = 11;
inline constexpr int SEL_EARLIER_STATE_NONE = -1;
inline constexpr int SEL_EARLIER_STATE_NO_SELECTION = 5;
// Bits of a context's disabled-items set in the earlier toolbar.
inline constexpr std::uint32_t SEL_EARLIER_DISABLE_NAME_BOX = 0x01;
inline constexpr std::uint32_t SEL_EARLIER_DISABLE_FILTERING = 0x02;
inline constexpr std::uint32_t SEL_EARLIER_DISABLE_SELECTION = 0x04;
// The main menubar's user-interface state of no objects selected.
inline constexpr int SEL_EARLIER_NO_OBJECTS_STATE = 57;
inline constexpr const char *SEL_CATEGORY_FILTER_BOX_ID = "KV_SEL_CATEGORY_FILTER";
KVUI_EXPORT void set_toolbar_sensitivity(KVUI_selection_s *context, const char *text, int state,
                                         std::uint32_t disabled);
KVUI_EXPORT int SEL__ask_toolbar_state();
KVUI_EXPORT const char *SEL__ask_toolbar_state_name(int state);
KVUI_EXPORT void type_update_cb(TBR_combobox_s *combobox = nullptr, void *client_data = nullptr,
                                UICOM_toolbar_combobox_cb_data_t *call_data = nullptr);
KVUI_EXPORT void SEL__toolbar_in_class_selection(bool on);
KVUI_EXPORT bool SEL__set_layer_filter(int layer);
KVUI_EXPORT void SEL__fill_layer_combobox(int layer);
KVUI_EXPORT void SEL__layer_activate_cb(TBR_combobox_s *combobox, void *client_data,
                                        UICOM_toolbar_combobox_cb_data_t *call_data);
KVUI_EXPORT void SEL__layer_refill_cb(TBR_combobox_s *combobox, void *client_data,
                                      UICOM_toolbar_combobox_cb_data_t *call_data);
KVUI_EXPORT void SEL__category_clear_cb(TBR_combobox_s *combobox, void *client_data,
                                        UICOM_toolbar_combobox_cb_data_t *call_data);
KVUI_EXPORT void SEL__set_name_combobox_sens(bool on);
KVUI_EXPORT void SEL__set_components_button_avail(bool on);
KVUI_EXPORT bool SEL__colour_masks_differ(const std::uint32_t *a, const std::uint32_t *b);
KVUI_EXPORT void SEL__toolbar_debug_toggle_cb(int toggle, bool on);
KVUI_EXPORT void SEL__set_category_box(TBR_combobox_s *combobox);
// The layer value chosen on a context (0 all layers).
KVUI_EXPORT int SEL__ask_layer_value(const KVUI_selection_s *context);

#endif
