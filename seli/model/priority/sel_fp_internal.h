// What the flexible-priority files share: the category and set records,
// filled once by the selection module's start.
#pragma once
#include <string>

#include <kvui/sel_fp.h>

namespace sel::fp {

using check_fn_t = bool (*)(const SEL_selected_object_s *object);
using list_proc_t = void (*)(SEL_list_s *list);

struct category_s {
  int btn_id = 0;
  SEL_filter_s filter{};
  check_fn_t check = nullptr; // null accepts
  list_proc_t list_proc = nullptr;
  const char *name = "";
};

struct pair_s {
  int category = -1; // -1: skipped
  int priority = 0;
};

struct entry_s {
  SEL_filter_s filter{};
  check_fn_t check = nullptr;
  std::string bitmap; // empty: the entry is unused
  std::string label;
};

struct set_s {
  const char *name = "";
  int fp_cat_count = 0;
  pair_s cat_array[SEL_FP_MAX_PAIRS];
  int top_fp_index = 0;
  int default_entry = 0;
  entry_s entries[SEL_FP_MAX_ENTRIES];
  list_proc_t list_proc = nullptr;
};

// Fills the nine categories and the three sets.
void fill_categories(category_s (&categories)[SEL_FP_CAT_MAX + 1]);
void fill_sets(set_s (&sets)[SEL_FP_SET_MAX + 1]);

// The modelling sets' list procedure (sets 0 and 1).
void modeling_list_proc(SEL_list_s *list);

// Fills the tables, switches flexible priority on and listens to changes of
// work view and work part (the selection module's start).
void init();
// Flexible priority on or off, and occluded snaps (the test dialog's switches).
void set_on(bool on);
bool allow_occluded_snaps();
void set_allow_occluded_snaps(bool on);

} // namespace sel::fp
