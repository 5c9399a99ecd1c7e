// What the selection model's files share and nobody else uses.
#pragma once
#include <cstdarg>
#include <utility>
#include <vector>

#include "kvui/base/reports.h"
#include "modeldoc/model/tag_sets.h"
#include <kvui/sel.h>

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
