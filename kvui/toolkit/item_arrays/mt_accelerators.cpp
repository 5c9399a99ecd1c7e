// Keyboard accelerators of a running dialog: tables of accelerator records
// in the dialog header, one for accelerators that activate the dialog and
// one for those that activate an item, and the switches that suspend them.
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/access/mt_item_access_internal.h"

using namespace kvui::mtrt;

namespace {

// One of the two tables of a header.
struct table_s {
  int *count;
  UICOM_accelerator_data_s **records;
};

// dialog_table and item_table hand out pointers into the header's own count and array fields. Add
// and remove can then grow, shrink or free a table in place, with no copy to write back.
table_s dialog_table(KVUI_dialog_header_s *h) { return {&h->dialog_accel_count, &h->dialog_accels}; }
table_s item_table(KVUI_dialog_header_s *h) { return {&h->item_accel_count, &h->item_accels}; }

// The header of a dialog handle that may take accelerators; null (after
// the report) when there is none.
KVUI_dialog_header_s *accelerator_header(void *dialog_data) {
  // A null handle is reported and gives null, so the add functions return -1 without touching any
  // table.
  if (dialog_data == nullptr) {
    ERROR_internal(text::NULL_HANDLE_DOT);
    return nullptr;
  }
  KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data));
  if (h == nullptr) {
    ERROR_internal(text::INVALID_DIALOG_DATA);
    return nullptr;
  }
  // Both checks below only report through ERROR_internal. The header is returned either way, so
  // the add still goes ahead after such a report.
  const int dialog = DLG_ask_header_dialog(h);
  if (DLG_is_persistent(dialog) && !h->input_field)
    ERROR_internal("You may not add an accelerator to a persistent dialog.");
  else if (h->input_field && !h->static_gwif)
    ERROR_internal("You may not add an accelerator to a dynamic gwif.");
  return h;
}

// Validates the inputs by filling a scratch probe record. If a record equal to the probe is
// already in the table, that record's id is returned, so adding the same accelerator twice yields
// one record. Otherwise the first free slot is used, growing the table by one when every slot is
// taken. The result is -1 when validation or growth fails.
int add(table_s table, int mt_item, const char *text, int key, unsigned modifiers) {
  UICOM_accelerator_data_s probe{};
  DLG_init_accelerator_data(&probe, -1);
  // The probe is given id 0 only for the comparison; its id is not stored anywhere.
  if (DLG_set_accelerator_data(&probe, 0, mt_item, text, key, modifiers, nullptr) == -1)
    return -1;
  const int existing = DLG_ask_accelerator_id(*table.records, *table.count, &probe);
  if (existing != -1)
    return existing;
  // A record's position is its id: only the record made at a position
  // ever carries that id, so ids stay unique when records are reused.
  int position = 0;
  // Example: with count 3 and record 1 not in use, the scan stops at position 1, and the new
  // accelerator gets id 1.
  while (position < *table.count && (*table.records)[position].in_use)
    ++position;
  // Every slot is in use, so the table grows by exactly one record. The new record sits at the old
  // count, which becomes its id; for example, with count 2 the new id is 2.
  if (position == *table.count) {
    auto *grown = static_cast<UICOM_accelerator_data_s *>(SM_realloc_persistent(
        *table.records, sizeof(UICOM_accelerator_data_s) * (*table.count + 1)));
    // On failure, neither the array pointer nor the count has been changed yet.
    if (grown == nullptr)
      return -1;
    *table.records = grown;
    ++*table.count;
  }
  return DLG_set_accelerator_data(&(*table.records)[position], position, mt_item, text, key,
                                  modifiers, nullptr);
}

// Clears the first in-use record with the given id; negative ids never match. When the table ends
// up with no record in use, the array is freed and the count is set to zero. The next add then
// rebuilds the table from position 0.
bool remove(table_s table, int id) {
  if (id < 0)
    return false;
  bool found = false;
  bool any_in_use = false;
  for (int i = 0; i < *table.count; ++i) {
    UICOM_accelerator_data_s &record = (*table.records)[i];
    if (!found && record.in_use && record.id == id) {
      DLG_init_accelerator_data(&record, -1);
      found = true;
    }
    // This is tested after the clearing above, so the record just removed counts as free. Example:
    // with count 2, record 0 free, and id 1 removed, no record is left in use and the table is
    // freed.
    any_in_use = any_in_use || record.in_use;
  }
  if (found && !any_in_use) {
    SM_free(*table.records);
    *table.records = nullptr;
    *table.count = 0;
  }
  return found;
}

} // namespace

// Dialog accelerators store -1 as their item, since they belong to no item.
int MT_add_dialog_accelerator(void *dialog_data, const char *text, int key, unsigned modifiers) {
  KVUI_dialog_header_s *h = accelerator_header(dialog_data);
  if (h == nullptr)
    return -1;
  return add(dialog_table(h), -1, text, key, modifiers);
}

// Only toggles and action buttons accept an item accelerator. The record stores the descriptor's
// mt item index, not the number the caller passed.
int MT_add_item_accelerator(void *dialog_data, int item, const char *text, int key,
                            unsigned modifiers) {
  KVUI_dialog_header_s *h = accelerator_header(dialog_data);
  if (h == nullptr)
    return -1;
  KVUI_descriptor_s *desc = plain_lookup(as_cb_data(dialog_data), item);
  if (desc == nullptr) {
    kvui::note_checking("Invalid descriptor.  Cannot locate item from mt index %d", item);
    return -1;
  }
  if (desc->type != KVUI_TOGGLE && desc->type != KVUI_ACTION_BUTTON) {
    kvui::note_checking("Invalid descriptor type.  Valid types are Toggle and Push buttton");
    return -1;
  }
  return add(item_table(h), DESC_ask_mt_item_index(desc), text, key, modifiers);
}

// A missing header, a negative id and an unknown id all give the same report and false.
bool MT_remove_dialog_accelerator(void *dialog_data, int id) {
  KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data));
  if (h != nullptr && remove(dialog_table(h), id))
    return true;
  kvui::report_checking(std::source_location::current(), "Invalid id for dialog accelerator");
  return false;
}

// The record is looked up by id alone, in the header's item table.
bool MT_remove_item_accelerator(void *dialog_data, int item, int id) {
  KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data));
  if (h != nullptr && remove(item_table(h), id))
    return true;
  kvui::report_checking(std::source_location::current(),
                        "Invalid id for item accelerator.  Cannot locate accelerator.");
  return false;
}

namespace {

// Only these two bits of a mask are ever set or cleared in accel_flags.
constexpr int kSuspendableBits = DLG_NO_ITEM_ACCELERATORS | DLG_NO_DIALOG_ACCELERATORS;

} // namespace

// ORs in the suspend bits; other bits of the mask are dropped. A dialog without a header is
// ignored without any report.
void MT_suspend_accelerators(void *dialog_data, int mask) {
  if (KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data)))
    h->accel_flags = static_cast<std::uint8_t>(h->accel_flags | (mask & kSuspendableBits));
}

// Clears only the suspend bits named in the mask. Example: passing DLG_NO_DIALOG_ACCELERATORS
// re-enables dialog accelerators but leaves item accelerators suspended if they were.
void MT_resume_accelerators(void *dialog_data, int mask) {
  if (KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data)))
    h->accel_flags = static_cast<std::uint8_t>(h->accel_flags & ~(mask & kSuspendableBits));
}
