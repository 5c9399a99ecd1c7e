// Tab traversal between the input fields: the marked field and item, the
// next traversable item, activating the marked item, and the accelerators
// of shown fields.
#include "kvui/session/bars/gwif_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/mt_runtime.h>

using namespace kvui::gwif;

namespace {

// The key value a field's marked item is told of when the mark leaves it.
constexpr int MARK_LEFT_KEY = 0x40000000;

// Only real, integer, string and combo-box items can hold the mark.
bool takes_typing(KVUI_DESCRIPTOR_TYPE type) {
  return type == KVUI_REAL || type == KVUI_INTEGER || type == KVUI_STRING ||
         type == KVUI_COMBO_BOX;
}

bool usable(const KVUI_descriptor_s &d) { return d.vis != 0 && d.sens != 0; }

// The first traversable item of the dialog after `after` (from the start
// when null), before `stop` when given. A component that is hidden or
// insensitive is skipped whole.
KVUI_descriptor_s *next_traversable(int dialog, const KVUI_descriptor_s *after,
                                    const KVUI_descriptor_s *stop = nullptr) {
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  if (h == nullptr || h->descriptors == nullptr)
    return nullptr;
  KVUI_descriptor_s *descs = h->descriptors;
  const int count = h->nextAvailable;
  // Starts just past `after`, which must point into this dialog's descriptor array; for example,
  // `after == descs + 3` starts at 4.
  int i = after != nullptr ? static_cast<int>(after - descs) + 1 : 0;
  for (; i < count; ++i) {
    KVUI_descriptor_s &d = descs[i];
    if (&d == stop)
      return nullptr;
    // A hidden or insensitive component is skipped through its matching end, counting nested
    // begins. `stop` is still honoured inside the skipped part.
    if (d.type == KVUI_BEGIN_COMPONENT && !usable(d)) {
      // Skip to the matching end of the component.
      int depth = 1;
      while (depth > 0 && ++i < count) {
        if (descs[i].type == KVUI_BEGIN_COMPONENT)
          ++depth;
        else if (descs[i].type == KVUI_END_COMPONENT)
          --depth;
        if (&descs[i] == stop)
          return nullptr;
      }
      continue;
    }
    if (takes_typing(d.type) && usable(d))
      return &d;
  }
  return nullptr;
}

int dialog_of(const DLG_gwif_list_s &e) {
  return e.dialog_data != nullptr ? e.dialog_data->index : DLG_NULL_DIALOG;
}

bool candidate(const DLG_gwif_list_s &e) { return e.in_traversal && e.shown; }

// Independently shown fields count here, since only static ones are left out.
int shown_dynamic() {
  int n = 0;
  for (const DLG_gwif_list_s *e = state().head; e != nullptr; e = e->next)
    if (e->shown && !e->is_static)
      ++n;
  return n;
}

// Always true, so the shift code can return its result directly.
bool mark(DLG_gwif_list_s *e, KVUI_descriptor_s *item, bool notify, int key) {
  state().marked = e;
  DLG_set_current_marked_desc(item, notify, key);
  return true;
}

} // namespace

// The previous item is unmarked only when it differs from the new one. With `notify`, the previous
// item gets a key callback with `MARK_LEFT_KEY` even when it is re-marked.
void DLG_set_current_marked_desc(KVUI_descriptor_s *item, bool notify, int key) {
  state_s &s = state();
  KVUI_descriptor_s *previous = s.marked_desc;
  if (previous != nullptr && previous != item)
    DESC_do_set_mark_method(previous, false);
  s.marked_desc = item;
  if (item != nullptr)
    DESC_do_set_mark_method(item, true);
  if (notify && previous != nullptr)
    DESC_key_cb(previous, MARK_LEFT_KEY, key);
}

KVUI_descriptor_s *DLG_ask_current_marked_desc() { return state().marked_desc; }
DLG_gwif_list_s *DLG_ask_current_marked_gwif() { return state().marked; }

// Setting a field keeps the current item; setting null also clears the item.
void DLG_set_current_marked_gwif(DLG_gwif_list_s *entry) {
  state().marked = entry;
  if (entry == nullptr)
    DLG_set_current_marked_desc(nullptr, false, 0);
}

// The search runs from the next item in the marked field; wraps within it when it is the only
// shown dynamic field; then tries later fields and then earlier ones from the head. Each field
// found starts from its first item. With no shown marked field, the mark is cleared and the search
// starts at the head. The first argument is unused.
bool DLG_shift_marked_gwif(bool, bool notify, int key) {
  state_s &s = state();
  DLG_gwif_list_s *marked = s.marked;
  if (marked != nullptr && marked->shown) {
    const int dialog = dialog_of(*marked);
    if (KVUI_descriptor_s *next = next_traversable(dialog, s.marked_desc))
      return mark(marked, next, notify, key);
    if (shown_dynamic() == 1 && s.marked_desc != nullptr)
      if (KVUI_descriptor_s *wrapped = next_traversable(dialog, nullptr, s.marked_desc))
        return mark(marked, wrapped, notify, key);
    for (DLG_gwif_list_s *e = marked->next; e != nullptr; e = e->next)
      if (candidate(*e))
        if (KVUI_descriptor_s *first = next_traversable(dialog_of(*e), nullptr))
          return mark(e, first, notify, key);
    for (DLG_gwif_list_s *e = s.head; e != nullptr && e != marked; e = e->next)
      if (candidate(*e))
        if (KVUI_descriptor_s *first = next_traversable(dialog_of(*e), nullptr))
          return mark(e, first, notify, key);
    return false;
  }
  s.marked = nullptr;
  DLG_set_current_marked_desc(nullptr, false, 0);
  for (DLG_gwif_list_s *e = s.head; e != nullptr; e = e->next)
    if (candidate(*e))
      if (KVUI_descriptor_s *first = next_traversable(dialog_of(*e), nullptr))
        return mark(e, first, notify, key);
  return false;
}

// Dialog focus is set even when no item is marked. An unusable marked item is first replaced by
// shifting, which may change the marked field. Item focus moves only when forced or not tracking.
bool DLG_activate_marked_gwif(bool force) {
  state_s &s = state();
  DLG_gwif_list_s *e = s.marked;
  if (e == nullptr)
    return false;
  mtSetInputFocus(e->dialog_data, true);
  if (s.marked_desc == nullptr)
    return false;
  if (!usable(*s.marked_desc))
    DLG_shift_marked_gwif(false, false, 0);
  if ((force || !e->tracking) && s.marked != nullptr && s.marked_desc != nullptr)
    mtSetFocusToItem(s.marked->dialog_data, DESC_ask_cb_item_index(s.marked_desc));
  return true;
}

KVUI_dialog_header_s *DLG_input_field_is_item_accelerator(UICOM_accelerator_data_s *accelerator,
                                                          bool *dialog_accelerator,
                                                          bool *item_accelerator, int *id,
                                                          DLG_cb_data_s **item_data) {
  // The dummies let each null output be written through a reference like the real ones.
  bool dummy_flag = false;
  int dummy_id = -1;
  bool &dialog_hit = dialog_accelerator != nullptr ? *dialog_accelerator : dummy_flag;
  bool &item_hit = item_accelerator != nullptr ? *item_accelerator : dummy_flag;
  int &found_id = id != nullptr ? *id : dummy_id;
  dialog_hit = item_hit = false;
  found_id = -1;
  if (item_data != nullptr)
    *item_data = nullptr;
  if (accelerator == nullptr)
    return nullptr;
  // Shown fields are checked in list order, each one's dialog accelerators before its item
  // accelerators, and the first hit wins.
  for (const DLG_gwif_list_s *e = state().head; e != nullptr; e = e->next) {
    if (!e->shown)
      continue;
    KVUI_dialog_header_s *h = DLG__ask_header(dialog_of(*e));
    if (h == nullptr)
      continue;
    if (const int hit = DLG_ask_accelerator_id(h->dialog_accels, h->dialog_accel_count, accelerator);
        hit != -1) {
      dialog_hit = true;
      found_id = hit;
      return h;
    }
    void *data = nullptr;
    if (const int hit = DLG_ask_accelerator_mt_item(h->item_accels, h->item_accel_count, accelerator,
                                                    &data);
        hit != -1) {
      item_hit = true;
      found_id = hit;
      if (item_data != nullptr)
        *item_data = static_cast<DLG_cb_data_s *>(data);
      return h;
    }
  }
  return nullptr;
}
