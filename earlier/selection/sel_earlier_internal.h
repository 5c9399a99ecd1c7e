// What the earlier release's selection files share: the entity types they
// name and the one place that lights an object up.
#pragma once
#include "modeldoc/model/entity_types.h"
#include <kvui/sel_earlier.h>

void SEL__single_highlight(const SEL_selected_object_s *object);
void SEL__single_dehighlight(const SEL_selected_object_s *object);
// After an undo: every component of the root part's occurrence tree
// unhighlighted.
void SEL__unhighlight_after_undo();

bool SEL__ask_confirm_all_objects();
bool SEL__add_nearest_candidate(tag_t object, const double pick_point[3], double distance,
                                const double abs_point[3], std::uint16_t flags, void *appl_data,
                                int view, const SEL_nearest_test_s *test, SEL_list_s *list);
int SEL__count_handles(const SEL_list_s *list);
int SEL__count_high_priority_points(const SEL_list_s *list);
void SEL__remove_drag_only_objects(SEL_list_s *list);
int SEL__compare_distances(const SEL_selected_object_s *a, const SEL_selected_object_s *b);
void SEL__move_occurrences_last(SEL_list_s *list);
void SEL__move_type60_last(SEL_list_s *list);

// Pushes a scope (with its post filter) and answers its entry: the depth of
// the scope stack before the push. An error that unwinds through the code
// that pushed it takes the stack back to that entry, which sets the
// default scope, the shadow scope and the post filter saved with it again
// (SEL_scope_restore_s does so for its holder).
int SEL__push_scope_with_restore(int scope, SEL_filter_fn_t post_filter, void *data);
void SEL__restore_scope_on_error(int entry);
void SEL__preprocess_blank_unblank(SEL_list_s *list);

void SEL__mark_types_from_max_filter(KVUI_selection_s *context, SEL_type_row_s *rows);
void SEL__mark_types_from_filter(KVUI_selection_s *context, SEL_type_row_s *rows);
bool SEL__any_type_toggle_set(const SEL_type_row_s *rows);
void SEL__toolbar_in_class_selection(bool on);
bool SEL__set_layer_filter(int layer);
void SEL__fill_layer_combobox(int layer);
void SEL__layer_activate_cb(TBR_combobox_s *combobox, void *client_data,
                            UICOM_toolbar_combobox_cb_data_t *call_data);
void SEL__layer_refill_cb(TBR_combobox_s *combobox, void *client_data,
                          UICOM_toolbar_combobox_cb_data_t *call_data);
void SEL__category_clear_cb(TBR_combobox_s *combobox, void *client_data,
                            UICOM_toolbar_combobox_cb_data_t *call_data);
void SEL__set_name_combobox_sens(bool on);
void SEL__set_components_button_avail(bool on);
bool SEL__colour_masks_differ(const std::uint32_t *a, const std::uint32_t *b);
void SEL__toolbar_debug_toggle_cb(int toggle, bool on);
void SEL__set_category_box(TBR_combobox_s *combobox);
// The layer value chosen on a context (0 all layers).
int SEL__ask_layer_value(const KVUI_selection_s *context);

namespace kvui::earlier_selection {

inline constexpr int TYPE_GROUP = 15;
inline constexpr int TYPE_DRAFTING = 25;
inline constexpr int TYPE_VIEW = 60;
inline constexpr int TYPE_COMPONENT = 63;
inline constexpr int TYPE_LINK = 87;
inline constexpr int TYPE_SKETCH = 134;
inline constexpr int TYPE_COMPOSITE = 146;
inline constexpr int TYPE_TABULAR_NOTE = 165;
inline constexpr int TYPE_ROUTE = 168;
inline constexpr int TYPE_UDO = 191;
inline constexpr int TYPE_DATUM_AXIS = 196;
inline constexpr int TYPE_DATUM_PLANE = 197;
inline constexpr int TYPE_FEATURE = 205;
inline constexpr int TYPE_STOCK = 224;
inline constexpr int TYPE_MESH = 232;
inline constexpr int TYPE_LOAD = 237;
inline constexpr int TYPE_CONDITION = 238;

inline constexpr int SUBTYPE_FACETED_COMPONENT = 1;
inline constexpr int SUBTYPE_COMPOSITE_BODY = 0;
inline constexpr int SUBTYPE_FACE = 2;
inline constexpr int SUBTYPE_EDGE = 3;
inline constexpr int SUBTYPE_FEATURE_FORM = 70;
inline constexpr int SUBTYPE_COMPONENT_FACET = 41;

// Highlights (or, with `on` false, unhighlights) one object itself: the
// superhighlight while a superhighlight runs.
void light(tag_t object, void *appl_data, bool on);

} // namespace kvui::earlier_selection
