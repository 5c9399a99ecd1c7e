// Callback lists of items: the library's own copy of the list an application
// gives, and the lookups, switches and launch marks on it. Every lookup takes
// the first entry of a reason; later entries of that reason are never seen.
#include <kvui/dbar.h>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/session/descriptors/desc_internal.h"
#include <kvui/uicom.h>

using namespace kvui::desc;

namespace {

// An item's list holds at most this many entries (its count is a byte).
constexpr int MAX_LIST_ENTRIES = 255;

// Walks a list that must end with a KVUI_NULL_REASON entry and answers the first entry of
// `reason`. A null list or no match answers null. The terminator itself is never answered, so
// asking for KVUI_NULL_REASON also yields null.
KVUI_cb_list_s *first_entry(KVUI_cb_list_s *list, int reason) {
  if (list == nullptr)
    return nullptr;
  for (KVUI_cb_list_s *entry = list; entry->reason != KVUI_NULL_REASON; ++entry)
    if (entry->reason == reason)
      return entry;
  return nullptr;
}

const KVUI_cb_list_s *first_entry(const KVUI_cb_list_s *list, int reason) {
  // The cast only lets both forms share one loop; this form hands back a const entry.
  return first_entry(const_cast<KVUI_cb_list_s *>(list), reason);
}

// Sets the enabled flag of the first entry; answers the previous flag.
bool switch_entry(KVUI_descriptor_s *desc, int reason, bool enabled) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return false;
  KVUI_cb_list_s *entry = first_entry(desc->callbacks, reason);
  // A null desc or a missing reason also answers false, so a caller cannot tell "no such entry"
  // from "was disabled".
  if (entry == nullptr)
    return false;
  // Only the first entry of the reason is read and switched; later entries of the same reason keep
  // their flags.
  const bool previous = entry->enabled != 0;
  entry->enabled = enabled ? 1 : 0;
  return previous;
}

// The item `item` of callback data during a build, with its header for a
// dialog (null for a dialog bar).
KVUI_descriptor_s *build_item(DLG_cb_data_s *cb_data, int item, KVUI_dialog_header_s **header) {
  *header = nullptr;
  if (!ERROR_check(cb_data != nullptr, "cb_data"))
    return nullptr;
  // Dialog bar items come from the bar's own table and *header stays null. DESC_add_desc_cbs later
  // passes that null header to is_cached_reuse.
  if (cb_data->type == DLG_DIALOG_BAR_DATA)
    return DBAR_ask_item_descriptor(cb_data->index, item);
  if (cb_data->type != DLG_DIALOG_DATA)
    return nullptr;
  *header = header_of(cb_data->index);
  if (!ERROR_check(*header != nullptr, "header"))
    return nullptr;
  // A clear constructing flag is only reported; the item is still answered.
  ERROR_check((*header)->constructing != 0, "header->constructing");
  return dialog_item(cb_data->index, item);
}

// Puts `entries` in the "UI Tools Area" as the item's list, freeing the copy
// it replaces.
bool install_copy(KVUI_descriptor_s *desc, const std::vector<KVUI_cb_list_s> &entries) {
  // Sized for every entry including the terminator, which `entries` always ends with when
  // DESC_add_desc_cbs calls this.
  auto *copy = static_cast<KVUI_cb_list_s *>(
      SM_alloc_in_area(UICOM_ask_ui_area(), entries.size() * sizeof(KVUI_cb_list_s)));
  if (copy == nullptr) {
    ERROR_internal("no memory for the callback list of an item");
    return false;
  }
  std::memcpy(static_cast<void *>(copy), entries.data(), entries.size() * sizeof(KVUI_cb_list_s));
  // The old copy is freed only after the new one is filled, so a failed allocation leaves the
  // item's previous list in place.
  SM_free(desc->callbacks);
  desc->callbacks = copy;
  // The count includes the terminator, so a list of 3 reasons stores 4.
  desc->num_callbacks = static_cast<std::uint8_t>(entries.size());
  return true;
}

} // namespace

bool DESC_get_callback_parms(const KVUI_cb_list_s *list, int reason, KVUI_cb_fn_t *callback,
                             void **client_data) {
  const KVUI_cb_list_s *entry = first_entry(list, reason);
  // Only the first entry of the reason decides. If it is disabled, the answer is false even when a
  // later entry of that reason is enabled. Both outputs are optional.
  if (entry == nullptr || entry->enabled == 0)
    return false;
  if (callback)
    *callback = entry->callback;
  if (client_data)
    *client_data = entry->client_data;
  return true;
}

bool DESC_has_callback(const KVUI_descriptor_s *desc, int reason) {
  // Answers whether the first entry is enabled, not merely whether one is present.
  return DESC_is_callback_enabled(desc, reason);
}

bool DESC_is_callback_enabled(const KVUI_descriptor_s *desc, int reason) {
  if (desc == nullptr)
    return false;
  const KVUI_cb_list_s *entry = first_entry(desc->callbacks, reason);
  return entry != nullptr && entry->enabled != 0;
}

bool DESC_enable_callback(KVUI_descriptor_s *desc, int reason) {
  return switch_entry(desc, reason, true);
}

bool DESC_disable_callback(KVUI_descriptor_s *desc, int reason) {
  return switch_entry(desc, reason, false);
}

bool DESC_is_dialog_launching_cb(const KVUI_descriptor_s *desc, int reason) {
  if (!ERROR_check(desc != nullptr, "desc") || desc->callbacks == nullptr)
    return false;
  // Unlike the terminator walks, this scans num_callbacks entries and accepts any entry of the
  // reason, not only the first.
  for (int i = 0; i < desc->num_callbacks; ++i)
    if (desc->callbacks[i].reason == reason && desc->callbacks[i].launches_dialog)
      return true;
  return false;
}

bool DESC_is_cancel_callback(const KVUI_cb_list_s *list) {
  if (list == nullptr)
    return false;
  // Only the presence of the cancel reason counts; the enabled flag is not read.
  for (const KVUI_cb_list_s *entry = list; entry->reason != KVUI_NULL_REASON; ++entry)
    if (entry->reason == KVUI_CANCEL_REASON)
      return true;
  return false;
}

void DESC_add_desc_cbs(DLG_cb_data_s *cb_data, int item, const KVUI_cb_list_s *list,
                       const int *launching) {
  // For a dialog bar, each real launching reason is noted as a checking message, and the list is
  // still built.
  if (cb_data != nullptr && cb_data->type == DLG_DIALOG_BAR_DATA && launching != nullptr)
    for (int i = 0; i < 2; ++i)
      if (launching[i] != KVUI_NULL_REASON && launching[i] != KVUI_NO_LAUNCH_REASON)
        note_checking("%s", MSG_DBAR_LAUNCH);
  KVUI_dialog_header_s *header = nullptr;
  KVUI_descriptor_s *desc = build_item(cb_data, item, &header);
  // build_item has already reported a null cb_data; a null desc just ends here.
  if (!ERROR_check(list != nullptr, "callbacks") || desc == nullptr)
    return;
  // The copy is made from the application's list, which stays as it was
  // given; flags are set on the copy only.
  std::vector<KVUI_cb_list_s> entries;
  // Copies up to and including the terminator. Each real entry starts enabled and without a launch
  // mark, whatever the application set.
  for (const KVUI_cb_list_s *entry = list;; ++entry) {
    // Checked before each push, so 254 real entries plus the terminator fit. A 255th real entry
    // stops the build and leaves the item's list unchanged.
    if (static_cast<int>(entries.size()) == MAX_LIST_ENTRIES) {
      char text[128];
      std::snprintf(text, sizeof text, MSG_LIST_TOO_LONG, MAX_LIST_ENTRIES + 1, MAX_LIST_ENTRIES);
      ERROR_internal(text);
      return;
    }
    entries.push_back(*entry);
    if (entry->reason == KVUI_NULL_REASON)
      break;
    entries.back().launches_dialog = 0;
    entries.back().enabled = 1;
  }
  // `launching` holds two reasons, and KVUI_NULL_REASON or KVUI_NO_LAUNCH_REASON marks an unused
  // slot. Only the first entry of each reason gets the mark, matching the first-entry lookups.
  for (int i = 0; launching != nullptr && i < 2; ++i) {
    const int reason = launching[i];
    if (reason == KVUI_NULL_REASON || reason == KVUI_NO_LAUNCH_REASON)
      continue;
    // cb_data is non-null here because desc came from it. A dialog that cannot launch is only
    // noted, and the mark is still set.
    if (!DLG_is_dialog_launching(cb_data->index))
      note_checking("%s", MSG_CANNOT_LAUNCH);
    // `e + 1 < size` stops before the terminator, so it is never marked.
    for (std::size_t e = 0; e + 1 < entries.size(); ++e)
      if (entries[e].reason == reason) {
        entries[e].launches_dialog = 1;
        break;
      }
  }
  // On a tool palette the first activate entry is renamed to the value-changed reason. Later
  // activate entries keep their reason.
  if (desc->type == KVUI_TOOL_PALETTE)
    for (std::size_t e = 0; e + 1 < entries.size(); ++e)
      if (entries[e].reason == KVUI_ACTIVATE_REASON) {
        entries[e].reason = KVUI_VALUE_CHANGED_REASON;
        break;
      }
  const int count = static_cast<int>(entries.size());
  // When a cached dialog is reused with a list of the same length, the existing copy is
  // overwritten in place. A different length is noted and falls through to a fresh copy.
  if (is_cached_reuse(header)) {
    if (count != desc->num_callbacks)
      note_checking(MSG_CACHED_NUM_CALLBACKS, desc->num_callbacks, count, cb_data->index,
                    header->dialog_id);
    if (desc->callbacks != nullptr && count == desc->num_callbacks) {
      std::memcpy(static_cast<void *>(desc->callbacks), entries.data(),
                  entries.size() * sizeof(KVUI_cb_list_s));
      return;
    }
  }
  install_copy(desc, entries);
}

void DESC_set_list_cb_procs(int dialog, int item, KVUI_cb_fn_t load_proc, void *load_data,
                            KVUI_cb_fn_t proc2, void *data2) {
  KVUI_descriptor_s *desc = dialog_item(dialog, item);
  if (desc == nullptr)
    return;
  desc->list_load_proc = load_proc;
  desc->list_load_data = load_data;
  desc->list_proc2 = proc2;
  desc->list_data2 = data2;
}

void DESC_set_default_cb_values(const KVUI_descriptor_s *desc, KVUI_value_cb_s *value) {
  if (!ERROR_check(desc != nullptr && value != nullptr, "desc && value"))
    return;
  // Fills the record with neutral values. mt_type and item_index come from the descriptor,
  // flag_set starts at 1 and flag_cleared at 0.
  value->mt_type = DESC_ask_mt_type(desc->type);
  value->item_index = DESC_ask_cb_item_index(desc);
  value->event_value1 = 0;
  value->event_value2 = 0;
  value->flag_cleared = 0;
  value->real_value = 0.0;
  value->integer_value = 0;
  value->string_value[0] = '\0';
  value->text_value = nullptr;
  value->flag_set = 1;
  value->extra_data = nullptr;
}
