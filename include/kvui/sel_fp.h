// Flexible priority: which kinds of objects win when one pick finds several
// candidates. Candidates are sorted into categories; a priority set lists
// the categories that apply with a priority each, and its top category
// always gets priority 1. The quick-pick list uses the set's entries (a
// bitmap and a label per tab).
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

struct MB_callback_info_t;

inline constexpr int SEL_FP_CAT_MAX = 8;
inline constexpr int SEL_FP_SET_MAX = 2;
inline constexpr int SEL_FP_SET_NULL = -1;
inline constexpr int SEL_FP_SET_MODELING_PARTS = 0;
inline constexpr int SEL_FP_SET_MODELING = 1;
inline constexpr int SEL_FP_SET_CAE = 2;
inline constexpr int SEL_FP_MAX_PAIRS = 7;
inline constexpr int SEL_FP_MAX_ENTRIES = 6;

// Categories by id.
inline constexpr int SEL_FP_CAT_FEATURES = 0;
inline constexpr int SEL_FP_CAT_EDGESFACES = 1;
inline constexpr int SEL_FP_CAT_BODIES = 2;
inline constexpr int SEL_FP_CAT_EDGES = 3;
inline constexpr int SEL_FP_CAT_COMPONENTS = 4;
inline constexpr int SEL_FP_CAT_CAE_FACES = 5;
inline constexpr int SEL_FP_CAT_CAE_EDGES = 6;
inline constexpr int SEL_FP_CAT_CAE_BODIES = 7;
inline constexpr int SEL_FP_CAT_CAE_MESH = 8;
inline constexpr int SEL_FP_NO_CATEGORY = 31;

// The main menubar's buttons of the "Flexible Priority" dropdown.
inline constexpr int SEL_FP_FIRST_BUTTON = 2136;
inline constexpr int SEL_FP_LAST_BUTTON = 2144;
inline constexpr const char *SEL_FP_DROPDOWN = "Flexible Priority";

// The flexible-priority word of a selected object (fp_word).
inline constexpr std::uint32_t SEL_FP_CLASSIFIED = 1u << 0;
inline constexpr int SEL_FP_PRIORITY_SHIFT = 1;
inline constexpr std::uint32_t SEL_FP_PRIORITY_MASK = 0xFu;
inline constexpr int SEL_FP_CATEGORY_SHIFT = 5;
inline constexpr std::uint32_t SEL_FP_CATEGORY_MASK = 0x1Fu;
inline constexpr std::uint32_t SEL_FP_FACE_BEFORE_EDGE = 1u << 10;
inline constexpr std::uint32_t SEL_FP_NEAR = 1u << 12;
inline constexpr std::uint32_t SEL_FP_LOW_BITS = 0x3FFu;
inline constexpr std::uint32_t SEL_FP_FRESH = 0x3E1u; // classified, category 31, priority 0

inline int SEL_fp_category_of(const SEL_selected_object_s *object) {
  return static_cast<int>((object->fp_word >> SEL_FP_CATEGORY_SHIFT) & SEL_FP_CATEGORY_MASK);
}
inline int SEL_fp_priority_of(const SEL_selected_object_s *object) {
  return static_cast<int>((object->fp_word >> SEL_FP_PRIORITY_SHIFT) & SEL_FP_PRIORITY_MASK);
}

// Re-derives the default set, the buttons' availability, the top category
// and the dropdown; nothing without a displayed part or a work view.
KVUI_EXPORT void SEL_update_fp_ui();
// A set pushed for a key (the view type); the pop takes the last pair equal
// to both and answers whether there was one. Either updates when the key is
// the current one.
KVUI_EXPORT void SEL_push_fp_set(int key, int set);
KVUI_EXPORT bool SEL_pop_fp_set(int key, int set);
// Writes the category and priority of the first category of the current
// order that takes the candidate; the priority, 0 when none does.
KVUI_EXPORT int SEL_fp_classify_object(SEL_selected_object_s *object);
// Runs the list procedures of the current order's categories, then the set's.
KVUI_EXPORT void SEL_fp_call_list_procs(SEL_list_s *list);
KVUI_EXPORT int SEL_fp_ask_max_priority();
// The quick-pick entry an object belongs to in the current set.
KVUI_EXPORT int SEL_fp_ask_cat_index_of_object(const SEL_selected_object_s *object);
KVUI_EXPORT const char *SEL_fp_ask_cat_bitmap(int entry);
KVUI_EXPORT const char *SEL_fp_ask_cat_label(int entry);
KVUI_EXPORT int SEL_fp_ask_default_cat_index();
// The button of each pair's category, in pair order: 0, or -1 when no set
// is current. `ids` holds SEL_FP_MAX_PAIRS.
KVUI_EXPORT int SEL_fp_ask_cat_button_ids(int *count, int ids[]);
KVUI_EXPORT bool SEL_is_fp_active();
KVUI_EXPORT bool SEL_set_top_fp_cat(int category);
KVUI_EXPORT int SEL_ask_fp_view_type(tag_t view);
// The dropdown's callback: the button chosen becomes the top category.
KVUI_EXPORT int SEL_flex_priority_button(int button_id, void *client_data,
                                         MB_callback_info_t *info);

KVUI_EXPORT bool SELFP_TEST_ask_allow_occluded_snaps();
