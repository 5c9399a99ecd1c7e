// What the selection dialogs share: a working copy of a context's filters
// that owns only the attribute record it made, and the attribute dialog.
#pragma once
#include <kvui/mt.h>
#include <kvui/sel.h>

namespace sel::dialogs {

// One byte per layer 1 to 256 (byte 0 unused), as the layer dialog takes them.
inline constexpr int LAYER_BYTES = 257;

// The type filter and the full filter of a context, edited away from it. An
// attribute record made while editing belongs to the copy until it is
// written back (the context's former record is then freed) or the copy goes
// (the new record is then freed); the context's lists are never copied.
struct working_filters_s {
  explicit working_filters_s(const KVUI_selection_s &context);
  ~working_filters_s();
  working_filters_s(const working_filters_s &) = delete;
  working_filters_s &operator=(const working_filters_s &) = delete;

  void replace_attributes(SEL_attribute_s *record);
  void write_back(KVUI_selection_s *context);

  SEL_filter_s types;
  SEL_full_filter_s full;

private:
  void drop_new_attributes();
  SEL_attribute_s *original;
};

// Sets an item's callbacks to this one alone.
void on(MT_item_s &item, int reason, KVUI_cb_fn_t fn, void *client);

// "Select by Attribute" on the working copy: -2, -4, or -3 when it or its
// attribute dialog was cancelled.
int select_by_attribute(working_filters_s &work);
// The host's layer dialog on the working copy's layers ("Set selectable
// layers"); the copy changes only on OK.
int layer_step(KVUI_selection_s *context, working_filters_s &work);
// The modal "Attribute Filter" dialog adding entries to a record.
int run_attribute_filter_dialog(SEL_attribute_s *record);

} // namespace sel::dialogs
