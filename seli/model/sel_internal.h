// What the selection model's files share and nobody else uses.
#pragma once
#include <cstdarg>
#include <utility>
#include <vector>

#include "kvui/base/reports.h"
#include "modeldoc/model/tag_sets.h"
#include "seli/pick/sel_pick_internal.h"
#include <kvui/sel.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_inherit.h>
#include <kvui/sel_pickmap.h>

// A priority table made for SEL_order_list_by_priority (caller frees it with
// SEL__free_priority_data).
struct SEL__priority_entry_s {
  int link;
  int priority;
};
struct SEL__priority_data_s {
  int count;
  SEL__priority_entry_s *entries;
};
bool SEL__ask_csd_on_toolbar();
bool SEL__find_next_after(SEL_list_s *list, SEL_selected_object_s **cursor);
SEL__priority_data_s *SEL__create_priority_data(SEL_list_s *list, int priority);
void SEL__set_object_priority(SEL_list_s *list, SEL__priority_data_s *table,
                             SEL_selected_object_s *object, int priority);
void SEL__free_priority_data(SEL__priority_data_s *table);

void SEL__free_list(SEL_list_s *list, bool unhighlight, bool report);
void SEL__free_list_items(SEL_list_s *list);
bool SEL__find_current_or_parent_in_list(KVUI_selection_s *context, bool remove);
// Adds an object as its modelling class decides (the class's own method,
// handed the context's options); any other object is added as it is.
// Highlights what is added when asked.
void SEL__add_object_by_class(KVUI_selection_s *context, SEL_list_s *list,
                              tag_t object, bool highlight);

int SEL__subtype_code(int subtype, int type);
void SEL__disable_rm_types_subtypes(SEL_filter_s *filter, int n, const int *types);
// Whether an object carries the attributes the record asks for (every
// object passes without a record).
void SEL__attr_search_link_list(tag_t object, bool *pass, const SEL_attribute_s *record);
// What the selection-filter dialog uses to build a record: a new empty
// record, and one node appended to a list (texts are copied; the node's
// strings may be null for "any value").
SEL_attribute_s *SEL__create_attr_search();
void SEL__add_int_attr(SEL_attribute_s *record, const char *title, int low, int high);
void SEL__add_real_attr(SEL_attribute_s *record, const char *title, double low,
                        double high);
void SEL__add_date_attr(SEL_attribute_s *record, const char *title, const int low[2],
                        const int high[2]);
void SEL__add_exists_attr(SEL_attribute_s *record, const char *title);
void SEL__add_string_attr(SEL_attribute_s *record, const char *title, const char *low,
                          const char *high);
void SEL__add_user_attr(SEL_attribute_s *record, const char *title);
int SEL__smdm_test_type(KVUI_selection_s *context, const int triple[3],
                        const bool tests[3]);
bool SEL__smdm_test_nonrm_type(KVUI_selection_s *context, int type);
// Bit access used by the filter tables and tests.
bool SEL__filter_type_bit(const SEL_filter_s *filter, int type);
bool SEL__filter_class_bit(const SEL_filter_s *filter, int class_bit);
bool SEL__filter_subtype_bit(const SEL_filter_s *filter, int code);
void SEL__set_class_select_method(SEL_class_select_method_cb_t callback);

inline constexpr int SEL__OPT_NO_BASIC = 0x1;
inline constexpr int SEL__OPT_NO_PROMOTE = 0x2;
inline constexpr int SEL__OPT_PROMOTE_ONLY = 0x4;
inline constexpr int SEL__OPT_TRAVERSE_BYPASS = 0x8;
inline constexpr int SEL__OPT_FULL_TYPE_TEST = 0x10;
inline constexpr int SEL__OPT_PERSISTENT_COMPONENTS = 0x20;
inline constexpr int SEL__OPT_NO_TYPE_TEST = 0x40;
inline constexpr int SEL__OPT_NO_SEL_LIST_TEST = 0x80;
inline constexpr int SEL__OPT_NO_HILITE_TEST = 0x100;
inline constexpr int SEL__OPT_FILTER_SOLIDS = 0x400;

void SEL__create_sel_test_data(KVUI_selection_s *context);
void SEL__delete_sel_test_data(KVUI_selection_s *context);
// 1 selectable, 0 not; never undecided.
int SEL__test_candidate(tag_t object, KVUI_selection_s *context, int option,
                        tag_t *result, bool *promoted);
// The pick-test library's candidate test: flag bit 0 skips the type test,
// bit 1 the list test, bit 2 the highlight test; with a parent and
// `map_parent`, an object is taken as its occurrence under the parent's
// part occurrence. The context's current candidate is kept.
bool SEL__smdm_test_candidate(KVUI_selection_s *context, tag_t object, int flags,
                              tag_t parent, bool map_parent, tag_t *result);
// Whether some view shows the edge.
bool SEL__edge_visible_in_any_view(tag_t edge);

int SEL__ask_top_fp_cat();
// The nearest-object search's ordering: every candidate classified, the
// list put in priority order (uncategorized first, each priority in its
// previous order), then the list procedures run. Nothing while flexible
// priority is off.
void SEL__fp_order_candidates(SEL_list_s *list);

// The developers' test dialog: flexible priority on or off, the quick-pick
// list or the older confirmation dialog, occluded snaps.
void SELFP_TEST__create_dialog();

// The same as list callbacks; the second returns its argument.
void SEL__highlight_object_cb(SEL_selected_object_s *object, void *data);
SEL_selected_object_s *SEL__unhighlight_object_cb(SEL_selected_object_s *object);

// The site's "KV_searchObjectHierarchy", read again on every call: its whole
// number; unset is 1; a value that is no whole number is noted in the
// system log and answers -1, which promotes nothing.
int SEL__ask_search_object_hierarchy();

// The bounds test of the walk (the pick record's cell function): whether
// `box` lies outside, partly inside or wholly inside `search`.
using SEL__pick_bounds_fn_t = SEL__pick_cell_fn_t;

// The caller's list record of a point pick: its view is -1 to search every
// view of the layout, anything else for the context's view only.
struct SEL__pick_list_s {
  int view;
  void *data;
};

// The candidates of a pick at `point` over the views of the context's
// layout; false when the traversal stopped (another layout, error 903).
bool SEL__multi_list(const double point[3], KVUI_selection_s *context,
                     SEL__pick_list_s *list, SEL__pick_list_fn_t list_fn,
                     SEL__pick_bounds_fn_t bounds_fn);
// The pick record of a point pick in one view, as the walk sets it up for
// that view (the point in the view's device coordinates); entsel then holds
// the view's pick space.
void SEL__set_up_point_pick(SEL__pick_s *pick, KVUI_selection_s *context, int view,
                            const double point[3]);
// The candidates of a rectangle or polygon in one view.
bool SEL__poly_list(const SEL__polygon_s *polygon, void *list_data,
                    KVUI_selection_s *context, SEL__pick_list_fn_t list_fn,
                    SEL__pick_bounds_fn_t bounds_fn);
// The distance on the screen of a candidate, for list functions; true when
// it lies within the aperture.
bool SEL__check_distance(SEL__pick_s *pick, tag_t object, tag_t found,
                         double *distance, std::uint16_t *int_flags);
// The plain bounds test of two boxes (touching boxes overlap).
int SEL__box_bounds_test(SEL__pick_s *pick, const double search[4],
                         const double box[4]);
// What an area test is handed of the object it tests: the object, the view
// of the pick and the object's box in it.
struct SEL__area_test_context_s {
  tag_t object;
  int view;
  double box[4];
};

namespace sel {

// Raises a selection error: the catalogue holds the format as the code's
// text, the error's report the formatted message.
[[noreturn]] void raise(int code, const char *format, ...) __attribute__((format(printf, 2, 3)));
// The same for a text that is not a format.
[[noreturn]] void raise_text(int code, const char *text);

inline bool flag(const KVUI_selection_s *c, int bit) { return (c->sel_options >> bit) & 1u; }
inline void set_flag(KVUI_selection_s *c, int bit, bool on) {
  if (on)
    c->sel_options |= 1u << bit;
  else
    c->sel_options &= ~(1u << bit);
}
inline bool option(const KVUI_selection_s *c, std::uint32_t bits) {
  return (c->options_mask & bits) != 0;
}

// Restores a value when the scope ends, on every path.
template <typename T> class restore {
public:
  explicit restore(T &where) : where_(where), saved_(where) {}
  restore(T &where, T value) : where_(where), saved_(where) { where_ = value; }
  restore(const restore &) = delete;
  restore &operator=(const restore &) = delete;
  ~restore() { where_ = saved_; }
  const T &saved() const { return saved_; }

private:
  T &where_;
  T saved_;
};

// A tag set of the object manager for one piece of work, deleted on every
// path out.
class scoped_tag_set {
public:
  scoped_tag_set() : tag_(OM_create_tag_set()) {}
  scoped_tag_set(const scoped_tag_set &) = delete;
  scoped_tag_set &operator=(const scoped_tag_set &) = delete;
  ~scoped_tag_set() { OM_delete_object(tag_); }
  tag_t tag() const { return tag_; }

private:
  tag_t tag_;
};

// ---- Contexts ----
// A zeroed context in persistent memory, and its release with its lists,
// test cache and attribute search (null is left alone).
KVUI_selection_s *new_context_memory();
void free_context(KVUI_selection_s *context);

// ---- Lists ----
// The slot of a record (a pointer into the list, else the first record with
// its tag), -1 when the list does not hold it.
int SEL__slot_of_object(const SEL_list_s *list, const SEL_selected_object_s *object);
// Drops the list's tag index (after records moved).
void drop_index(SEL_list_s *list);
// The list's records all left at once (freed, or moved to another list): a
// walk open on it starts again at the head.
void note_emptied(SEL_list_s *list);
// Removes a record without reporting; raises 930004 when it is not there.
void remove_quietly(SEL_list_s *list, SEL_selected_object_s *object);
bool is_persistent_list(const SEL_list_s *list);
// From the module start: an object the model deletes leaves every list.
void listen_for_deleted_objects();
// False when the list's tag index knows that no tag is held twice; true
// when some tag may be (a list too short for an index is not known).
bool may_hold_repeats(SEL_list_s *list);

// ---- Highlighting (until the highlighting module stands) ----
void highlight_object(const SEL_selected_object_s *object);
void unhighlight_object(const SEL_selected_object_s *object);

// ---- Filters ----
bool type_bit(const SEL_filter_s &f, int type);
bool class_bit(const SEL_filter_s &f, int bit);
bool code_bit(const SEL_filter_s &f, int code);
void report_filter(const SEL_filter_s *filter);

// ---- The selectability chain ----
// The scope, application-wide filter and filter procedures of one object
// (which they may replace); 1 when it passes.
int filter_plus_object(tag_t *object, int triple[3], bool solids, KVUI_selection_s *ctx);

// ---- Modes ----
// The global context's filter procedure for general objects and the
// combination mode: what the toolbar's scope box lets through.
int scope_filter_proc(tag_t *object, int *type_subtype, void *data, KVUI_selection_s *context);

// ---- Options ----
SEL_filter_fn_t session_filter(void **data);
SEL_filter_fn_t post_filter(void **data);

} // namespace sel
