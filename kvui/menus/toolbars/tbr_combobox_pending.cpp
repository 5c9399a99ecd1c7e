// Stands in for the toolbar combo boxes until they are built: the table of
// boxes by identifier, their registration and the value and item count an
// application sets; nothing reaches a native widget yet.
#include <kvui/tbr.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <source_location>
#include <vector>

#include "basesvc/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace {

// Owns the box's four strings, each made by SM_string_copy or left null, and frees them with
// SM_free before deleting the box itself.
struct combobox_deleter {
  void operator()(TBR_combobox_s *box) const {
    SM_free(box->id);
    SM_free(box->label);
    SM_free(box->tooltip);
    SM_free(box->value);
    delete box;
  }
};

struct state_s {
  // Each box sits on the heap behind its unique_ptr, so a pointer handed out by find or
  // registration keeps its address when the vector grows.
  std::vector<std::unique_ptr<TBR_combobox_s, combobox_deleter>> boxes;
};
state_s s;
// The session reset assigns a fresh state, which destroys every box through the deleter; a box
// pointer obtained before the reset no longer refers to a table entry.
const kvui::session_registration reg{"toolbar combo boxes", [] { s = state_s{}; }};

// Linear search with strcmp. A null id matches nothing, and since initialization refuses
// duplicates, at most one box can match.
TBR_combobox_s *find(const char *id) {
  for (auto &box : s.boxes)
    if (id != nullptr && std::strcmp(box->id, id) == 0)
      return box.get();
  return nullptr;
}

char *copy_or_null(const char *text) { return text != nullptr ? SM_string_copy(text) : nullptr; }

// The default argument is evaluated at the call site, so a report names the caller; international
// passes its own caller's location through. A null box returns false without a report.
bool registered(TBR_combobox_s *box, std::source_location where = std::source_location::current()) {
  if (box == nullptr)
    return false;
  if (!box->registered) {
    kvui::report(where, "Combobox <%s> is not registered", box->id);
    return false;
  }
  return true;
}

// Registration is checked first, so an unregistered box yields only the registration report and
// never the ITI one.
bool international(TBR_combobox_s *box, std::source_location where = std::source_location::current()) {
  if (!registered(box, where))
    return false;
  if (!box->international) {
    kvui::report(where, "Combobox <%s> is not registered as an ITI", box->id);
    return false;
  }
  return true;
}

} // namespace

void TBR__init_combobox(const UICOM_toolbar_combobox_attributes_t *attributes) {
  if (attributes == nullptr || attributes->id == nullptr)
    return;
  if (find(attributes->id) != nullptr) {
    kvui::report(std::source_location::current(), "Combobox <%s> is already initialized", attributes->id);
    return;
  }
  std::unique_ptr<TBR_combobox_s, combobox_deleter> box(new TBR_combobox_s);
  box->id = SM_string_copy(attributes->id);
  box->label = copy_or_null(attributes->label);
  // Without a tooltip the label doubles as tooltip; if both are null the tooltip stays null.
  box->tooltip = copy_or_null(attributes->tooltip != nullptr ? attributes->tooltip : attributes->label);
  box->width = attributes->width;
  // Only -1 and positive limits pass: 40 stays 40, while 0 or -7 becomes -1.
  box->text_limit = attributes->text_limit == -1 || attributes->text_limit > 0 ? attributes->text_limit : -1;
  box->height = attributes->height;
  box->translate_items = attributes->translate_items;
  box->editable = attributes->editable;
  box->international = attributes->international;
  s.boxes.push_back(std::move(box));
}

TBR_combobox_s *TBR__register_combobox(const char *id, const UICOM_toolbar_combobox_data_t *data) {
  TBR_combobox_s *box = find(id);
  if (box == nullptr) {
    kvui::report(std::source_location::current(), "Combobox <%s> is not initialized ", id != nullptr ? id : "");
    return nullptr;
  }
  if (box->registered) {
    kvui::report(std::source_location::current(), "Combobox <%s> is already registered", id);
    return nullptr;
  }
  // Registration requires data to point at a record; it is read without a null test.
  box->update_cb = data->update_cb;
  box->value_cb = data->value_cb;
  box->init_cb = data->init_cb;
  box->list_cb = data->list_cb;
  box->edit_cb = data->edit_cb;
  box->client_data = data->client_data;
  box->registered = true;
  return box;
}

void TBR__unregister_combobox(TBR_combobox_s *box) {
  if (!registered(box))
    return;
  // The box stays in the table with its attributes, item count and sensitivity, so the same id can
  // be registered again.
  box->update_cb = box->value_cb = box->init_cb = box->list_cb = box->edit_cb = nullptr;
  box->client_data = nullptr;
  SM_free(box->value);
  box->value = nullptr;
  box->registered = false;
}

void TBR__set_combobox_sens(TBR_combobox_s *box, bool sensitive) {
  if (registered(box))
    box->sensitive = sensitive;
}

// Only the count is kept, not the item texts; a negative count becomes 0.
void TBR__set_combobox_items(TBR_combobox_s *box, int count, const char *const *) {
  if (registered(box))
    box->item_count = count > 0 ? count : 0;
}

void TBR__set_combobox_items_iti(TBR_combobox_s *box, int count, const void *const *) {
  if (international(box))
    box->item_count = count > 0 ? count : 0;
}

void TBR__insert_combobox_items(TBR_combobox_s *box, int, int count, const char *const *) {
  if (registered(box) && count > 0)
    box->item_count += count;
}

void TBR__insert_combobox_items_iti(TBR_combobox_s *box, int, int count, const void *const *) {
  if (international(box) && count > 0)
    box->item_count += count;
}

// Only records whether index is TBR_COMBOBOX_CLEAR_INDEX; any other index resets value_cleared,
// and the index itself is not stored.
void TBR__select_combobox_value(TBR_combobox_s *box, int index) {
  if (registered(box))
    box->value_cleared = index == TBR_COMBOBOX_CLEAR_INDEX;
}

// Removal is clipped to the items from first on: with 5 items, first 3 and count 10, min(10, 2)
// removes 2 and leaves 3. A first at or past the end removes nothing.
void TBR__remove_combobox_items(TBR_combobox_s *box, int first, int count) {
  if (!registered(box) || first < 0 || count <= 0 || first >= box->item_count)
    return;
  box->item_count -= std::min(count, box->item_count - first);
}

void TBR__set_combobox_value(TBR_combobox_s *box, const void *value, bool international_text) {
  if (!registered(box))
    return;
  // The kind of text must match the box's registration; a mismatch is reported and leaves the old
  // value in place.
  if (box->international && !international_text) {
    kvui::report(std::source_location::current(), "Combobox <%s> is registered as iti, you must use TEXT_p_t",
                 box->id);
    return;
  }
  if (!box->international && international_text) {
    kvui::report(std::source_location::current(), "Combobox <%s> is not registered as an ITI", box->id);
    return;
  }
  // The old value is freed before any replacement, and setting a value always ends a cleared
  // state.
  SM_free(box->value);
  // International values are kept once they have text of their own.
  box->value = !international_text && value != nullptr ? SM_string_copy(static_cast<const char *>(value)) : nullptr;
  box->value_cleared = false;
}

void TBR__set_combobox_tooltip(TBR_combobox_s *, const char *) {}

// The toolbar file reader's lookup and the macro playback of combo boxes
// (no line is played back yet).
TBR_combobox_s *TBR__find_combobox_by_name(const char *id) { return find(id); }
bool TBR__playback_combobox(void *, const char *) { return false; }
