// Edit controls on toolbars: per edit control, the toolbar items that show
// it. An item has no widget of its own, so the value and the sensitivity
// an application sets are kept, not shown; an item's events go to the
// toolkit's edit-control dispatcher.
#include <kvui/tbr.h>
#include <kvui/mt_toolbar.h>

#include <cstdio>
#include <source_location>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// Edit ids the store keeps items for.
constexpr int EDIT_ID_LIMIT = 1;
// Longest text a value becomes.
constexpr std::size_t VALUE_TEXT_LENGTH = 99;
// The items' lists grow by this many entries.
constexpr std::size_t GROWTH = 2;

// One place an edit control appears: an item and the toolbar holding it. Removal matches both
// pointers.
struct entry_s {
  TBR__toolbar_s *toolbar = nullptr;
  TBR__item_s *item = nullptr;
};

struct edit_items_s {
  std::vector<entry_s> entries;
  // Grows by GROWTH only when the entry count reaches it and never shrinks. For example, the first
  // add makes it 2, the third makes it 4, and removals leave it at 4.
  std::size_t capacity = 0;
  // What the items were last given.
  std::string text;
  // Starts true, so a control counts as sensitive until an application sets otherwise.
  bool sensitive = true;
};

struct state_s {
  edit_items_s edits[EDIT_ID_LIMIT];
};
state_s s;
// A session reset empties every list and the kept text, like TBR__init_edit_items. The digest
// covers the whole state.
const kvui::session_registration reg{"toolbar edit items", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Only ids from 0 to EDIT_ID_LIMIT - 1 have a list. Any other id gives null, which every caller
// here turns into a no-op or a default.
edit_items_s *edits_of(int edit_id) { return edit_id >= 0 && edit_id < EDIT_ID_LIMIT ? &s.edits[edit_id] : nullptr; }

// Run before the kept value or sensitivity changes, so a list holding an entry with a null pointer
// is caught.
void check_entries(const edit_items_s &edits) {
  for (const entry_s &entry : edits.entries) {
    ERROR_check(entry.item != nullptr, "p_edits->edit_items[i] != NULL");
    ERROR_check(entry.toolbar != nullptr, "p_edits->tool_defs[i] != NULL");
  }
}

} // namespace

void TBR__init_edit_items() { s = state_s{}; }

void TBR__add_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar) {
  edit_items_s *edits = edits_of(edit_id);
  if (edits == nullptr)
    return;
  if (edits->entries.size() == edits->capacity)
    edits->capacity += GROWTH;
  edits->entries.push_back({toolbar, item});
}

void TBR__remove_edit_item(int edit_id, TBR__item_s *item, TBR__toolbar_s *toolbar) {
  edit_items_s *edits = edits_of(edit_id);
  if (edits == nullptr)
    return;
  for (auto entry = edits->entries.begin(); entry != edits->entries.end(); ++entry)
    if (entry->item == item && entry->toolbar == toolbar) {
      edits->entries.erase(entry);
      return;
    }
}

void TBR__set_edit_sens(int edit_id, bool sensitive) {
  edit_items_s *edits = edits_of(edit_id);
  if (edits == nullptr)
    return;
  check_entries(*edits);
  edits->sensitive = sensitive;
}

void TBR__set_edit_value(int edit_id, int data_type, const MT_ec_value_t *value) {
  edit_items_s *edits = edits_of(edit_id);
  if (edits == nullptr || value == nullptr)
    return;
  // Values longer than VALUE_TEXT_LENGTH characters are cut short by snprintf. A null string value
  // becomes "". An unknown type is reported and leaves the kept text as it was.
  char text[VALUE_TEXT_LENGTH + 1];
  switch (data_type) {
  case MT_EDIT_INTEGER:
    std::snprintf(text, sizeof text, "%d", value->int_val);
    break;
  case MT_EDIT_REAL:
    std::snprintf(text, sizeof text, "%f", value->real_val);
    break;
  case MT_EDIT_STRING:
    std::snprintf(text, sizeof text, "%s", value->string_val != nullptr ? value->string_val : "");
    break;
  default:
    kvui::report(std::source_location::current(), "Unknown value type");
    return;
  }
  check_entries(*edits);
  edits->text = text;
}

void TBR__dispatch_edit_cb(TBR__item_s *item, int reason, const char *text) {
  if (item == nullptr || item->edit == nullptr)
    return;
  // The text is copied so the callback data points at writable storage that lasts through the
  // dispatch. Null becomes "".
  std::string copy = text != nullptr ? text : "";
  MT_ec_cb_data_t data{reason, MT_EDIT_STRING, copy.data()};
  MT_dispatch_edit_ctrl_cb(item->edit->edit_id, &data);
}

void TBR__notify_edit_control() {
  // Skips the update when no item shows the work-layer control. Indexes s.edits directly, so
  // MT_EC_WORKLAYER must be below EDIT_ID_LIMIT.
  if (s.edits[MT_EC_WORKLAYER].entries.empty())
    return;
  MT_ec_cb_data_t data{MT_EC_UPDATE_UI_REASON, MT_EDIT_STRING, nullptr};
  MT_dispatch_edit_ctrl_cb(MT_EC_WORKLAYER, &data);
}

const char *TBR__ask_edit_text(int edit_id) {
  const edit_items_s *edits = edits_of(edit_id);
  // The pointer stays valid only until the kept text changes or the state resets.
  return edits != nullptr ? edits->text.c_str() : nullptr;
}

bool TBR__ask_edit_sens(int edit_id) {
  const edit_items_s *edits = edits_of(edit_id);
  // An unknown id reads as insensitive.
  return edits != nullptr && edits->sensitive;
}

int TBR__ask_edit_item_capacity(int edit_id) {
  const edit_items_s *edits = edits_of(edit_id);
  return edits != nullptr ? static_cast<int>(edits->capacity) : 0;
}

int TBR__ask_edit_item_count(int edit_id) {
  const edit_items_s *edits = edits_of(edit_id);
  return edits != nullptr ? static_cast<int>(edits->entries.size()) : 0;
}
