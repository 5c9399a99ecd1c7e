// The descriptor side of components: the begin descriptor's parameter record
// and header, the component half of item indices, the component's own
// callback list and dialog handle, and the forwarding of value, label,
// sensitivity and visibility to the component object's methods.
#include <cstring>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/component.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg_run.h>
#include "kvui/base/reports.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/macro.h>
#include <kvui/mt.h>
#include <kvui/uicom.h>

namespace {

constexpr const char *MSG_MISMATCH_1 =
    "DESC__remove_component: DESC_descriptor and MT Component are mismatched\n";
constexpr const char *MSG_MISMATCH_2 = "  Descriptor &%p believes it belongs to MT Component &%p\n";
constexpr const char *MSG_MISMATCH_3 = "  MT Component &%p believes it belongs to Descriptor &%p\n";
constexpr const char *PLAIN_COMPONENT_NAME = "MT_COMPONENT";

constexpr std::uint32_t LOW_HALF = 0xFFFFu;

// The high 16 bits of mt_index hold the array position of the enclosing begin descriptor plus one,
// so 0 means the item lies in no component.
std::uint32_t component_half(const KVUI_descriptor_s *desc) {
  return static_cast<std::uint32_t>(desc->mt_index) >> 16;
}

bool is_begin(const KVUI_descriptor_s *desc) {
  return desc != nullptr && desc->type == KVUI_BEGIN_COMPONENT;
}

// The begin descriptor's records, each checked as it is reached.
DESC_component_parms_s *parms_of(KVUI_descriptor_s *comp_desc) {
  // Each check reports on failure. A null or non-begin descriptor answers null.
  if (!ERROR_check(comp_desc != nullptr, "comp_desc != NULL") ||
      !ERROR_check(comp_desc->type == KVUI_BEGIN_COMPONENT,
                   "comp_desc->type == KVUI_BEGIN_COMPONENT"))
    return nullptr;
  auto *parms = static_cast<DESC_component_parms_s *>(comp_desc->parms);
  // A null parms is reported but still answered, so callers must test it.
  ERROR_check(parms != nullptr, "parms != NULL");
  return parms;
}

DESC_component_header_s *header_of(KVUI_descriptor_s *comp_desc) {
  DESC_component_parms_s *parms = parms_of(comp_desc);
  if (parms == nullptr)
    return nullptr;
  // As with parms, a missing header is reported and then answered as null.
  ERROR_check(parms->header != nullptr, "parms->header != NULL");
  return parms->header;
}

MT_component_s *object_of(KVUI_descriptor_s *comp_desc) {
  if (parms_of(comp_desc) == nullptr)
    return nullptr;
  // The object lives in the begin descriptor's data. A null data is reported and answered.
  ERROR_check(comp_desc->data != nullptr, "comp_desc->data != NULL");
  return static_cast<MT_component_s *>(comp_desc->data);
}

// The object behind a begin descriptor, null without one (no report).
MT_component_s *object_or_null(const KVUI_descriptor_s *desc) {
  // Quiet form for callers that may pass any descriptor: null and non-begin descriptors answer
  // null without a report.
  return is_begin(desc) ? static_cast<MT_component_s *>(desc->data) : nullptr;
}

template <typename F> F method(const MT_component_s *comp, int id) {
  // Method ids count from 1 into the table's fn array. A missing object or table, or an id outside
  // 1..MT_COMP_NUM_METHODS, answers null, and every caller then skips the call.
  if (comp == nullptr || comp->methods == nullptr || id < 1 || id > MT_COMP_NUM_METHODS)
    return nullptr;
  return reinterpret_cast<F>(comp->methods->fn[id - 1]);
}

bool has_value(MT_component_s *comp) {
  auto fn = method<MT_comp_bool_fn_t>(comp, MT_COMP_HAS_VALUE);
  // A component without a has-value method is treated as having a value.
  return fn == nullptr || fn(comp);
}

} // namespace

void DESC_init_component_parms(KVUI_descriptor_s *comp_desc) {
  DESC_component_parms_s *parms = parms_of(comp_desc);
  // A header already in place is kept, so repeated calls build it once.
  if (parms == nullptr || parms->header != nullptr)
    return;
  auto *header =
      static_cast<DESC_component_header_s *>(SM_calloc_persistent(1, sizeof(DESC_component_header_s)));
  if (header == nullptr) {
    ERROR_internal("no memory for the header of a component");
    return;
  }
  // The cb data pairs the component's dialog with the descriptor just after the begin descriptor.
  header->dialog_cb_data = DLG_allocate_cb_data();
  // The component's own handle names its first item, so that item numbers
  // given with it count within the component.
  DLG_set_cb_data(header->dialog_cb_data, DLG_DIALOG_DATA, comp_desc->dialog, comp_desc + 1);
  // The item list starts empty. DESC_link_component and DESC_set_component_mt_items check for this
  // state.
  parms->header = header;
  parms->n_mt_items = 0;
  parms->mt_items = nullptr;
}

void DESC_set_parent_component(KVUI_descriptor_s *desc, KVUI_descriptor_s *comp_desc) {
  if (desc == nullptr ||
      !ERROR_check(comp_desc == nullptr || comp_desc->type == KVUI_BEGIN_COMPONENT,
                   "comp_desc == NULL || comp_desc->type == KVUI_BEGIN_COMPONENT"))
    return;
  // Staying 0 for a null comp_desc clears the component half and detaches desc from any component.
  std::uint32_t high = 0;
  if (comp_desc != nullptr) {
    const KVUI_dialog_header_s *h = DLG__ask_header(comp_desc->dialog);
    if (h == nullptr || h->descriptors == nullptr)
      return;
    // Example: a begin descriptor at position 4 gives high 5. With a low half of 3 the new
    // mt_index is 0x50003, and DESC_ask_component_index later answers 5 - 1 = 4.
    high = static_cast<std::uint32_t>(comp_desc - h->descriptors) + 1;
  }
  // The low half is kept, so only the component link changes.
  const std::uint32_t low = static_cast<std::uint32_t>(desc->mt_index) & LOW_HALF;
  desc->mt_index = static_cast<std::int32_t>((high << 16) | low);
}

int DESC_ask_component_index(const KVUI_descriptor_s *desc) {
  // Answers -1 both for a null desc and for an item in no component (component half 0).
  return desc == nullptr ? -1 : static_cast<int>(component_half(desc)) - 1;
}

KVUI_descriptor_s *DESC_ask_component_descriptor(const KVUI_descriptor_s *desc) {
  const int comp_index = DESC_ask_component_index(desc);
  if (comp_index < 0)
    return nullptr;
  // The index comes from mt_index and is not trusted: it is bounded by nextAvailable before the
  // array is read.
  KVUI_dialog_header_s *h = DLG__ask_header(desc->dialog);
  // The index is checked in every run: it reads the dialog's array.
  if (h == nullptr || h->descriptors == nullptr ||
      !ERROR_check(comp_index >= 0 && comp_index < h->nextAvailable,
                   "comp_index >= 0 && comp_index < header->nextAvailable"))
    return nullptr;
  KVUI_descriptor_s *comp_desc = &h->descriptors[comp_index];
  // A slot holding KVUI_NULL_DESCRIPTOR answers null without a report. Any other non-begin type is
  // reported and also answers null.
  if (comp_desc->type == KVUI_BEGIN_COMPONENT)
    return comp_desc;
  if (comp_desc->type != KVUI_NULL_DESCRIPTOR)
    ERROR_check(false, "comp_desc->type == KVUI_NULL_DESCRIPTOR");
  return nullptr;
}

int DESC_convert_attachment_index(const KVUI_descriptor_s *desc, std::int16_t index) {
  if (!ERROR_check(desc != nullptr, "desc != NULL"))
    return index;
  // -1 passes through unconverted, and every other index goes through DESC_convert_mt_item_index.
  // A null desc answers the index as given.
  return index == -1 ? -1 : DESC_convert_mt_item_index(desc, index);
}

DESC_component_parms_s *DESC_ask_component_parms(KVUI_descriptor_s *comp_desc) {
  return parms_of(comp_desc);
}

DESC_component_header_s *DESC_ask_component_header(KVUI_descriptor_s *comp_desc) {
  return header_of(comp_desc);
}

MT_component_s *DESC_ask_component_object(KVUI_descriptor_s *comp_desc) {
  return object_of(comp_desc);
}

void DESC_link_component(KVUI_descriptor_s *comp_desc) {
  DESC_component_parms_s *parms = parms_of(comp_desc);
  MT_component_s *comp = object_of(comp_desc);
  if (parms == nullptr || comp == nullptr)
    return;
  // These checks expect a fresh link: no items yet, and an object not tied to another descriptor.
  // They only report, and the link is made anyway.
  ERROR_check(parms->n_mt_items == 0, "parms->n_mt_items == 0");
  ERROR_check(parms->mt_items == nullptr, "parms->mt_items == NULL");
  ERROR_check(comp->internal == nullptr, "comp->internal == NULL");
  comp->internal = comp_desc;
}

void DESC_unlink_component(KVUI_descriptor_s *comp_desc) {
  MT_component_s *comp = object_or_null(comp_desc);
  if (comp == nullptr)
    return;
  // A mismatch logs both pointers from each side, and the unlink still proceeds.
  if (comp->internal != comp_desc) {
    ERROR_lprintf("%s", MSG_MISMATCH_1);
    ERROR_lprintf(MSG_MISMATCH_2, static_cast<void *>(comp_desc), static_cast<void *>(comp));
    ERROR_lprintf(MSG_MISMATCH_3, static_cast<void *>(comp), static_cast<void *>(comp->internal));
    ERROR_check(comp->internal == comp_desc, "comp->internal == comp_desc");
  }
  comp->internal = nullptr;
  // Once data is cleared, object_of on this descriptor reports a null object.
  comp_desc->data = nullptr;
  // Only objects flagged as toolkit-owned are destroyed here; any other object is left alive.
  if ((comp->flags & MT_COMP_FLAG_TOOLKIT_OWNED) != 0)
    MT_destroy_component(comp);
}

void DESC_set_component_mt_items(KVUI_descriptor_s *comp_desc, int count, MT_item_s *items) {
  DESC_component_parms_s *parms = parms_of(comp_desc);
  if (parms == nullptr)
    return;
  ERROR_check(parms->n_mt_items == 0, "parms->n_mt_items == 0");
  ERROR_check(parms->mt_items == nullptr, "parms->mt_items == NULL");
  // If a list is already present it is freed after the report, then replaced.
  if (parms->mt_items != nullptr)
    SM_free(parms->mt_items); // never leak a list the check above reports
  // The descriptor takes over `items`: DESC_free_component_mt_items later releases the array with
  // SM_free.
  parms->n_mt_items = count;
  parms->mt_items = items;
}

void DESC_free_component_mt_items(KVUI_descriptor_s *comp_desc) {
  if (!is_begin(comp_desc) || comp_desc->parms == nullptr)
    return;
  // Unlinking comes first because it may destroy the object. The items are freed afterwards
  // whether or not an object was linked.
  DESC_unlink_component(comp_desc);
  auto *parms = static_cast<DESC_component_parms_s *>(comp_desc->parms);
  SM_free(parms->mt_items);
  parms->mt_items = nullptr;
  parms->n_mt_items = 0;
}

void DESC_set_component_cb_list(KVUI_descriptor_s *comp_desc, int count,
                                const KVUI_cb_list_s *entries) {
  DESC_component_header_s *header = header_of(comp_desc);
  // Null entries are accepted only with count 0, and a negative count changes nothing.
  if (header == nullptr || count < 0 || (count > 0 && entries == nullptr))
    return;
  // The entries are copied, so the caller keeps its array. For lookups to work, the last of the
  // `count` entries must carry KVUI_NULL_REASON.
  auto *list = static_cast<KVUI_cb_list_s *>(
      SM_alloc_in_area(UICOM_ask_ui_area(), static_cast<std::size_t>(count) * sizeof(KVUI_cb_list_s)));
  if (count > 0 && list == nullptr) {
    ERROR_internal("no memory for the callback list of a component");
    return;
  }
  if (count > 0)
    std::memcpy(static_cast<void *>(list), entries, static_cast<std::size_t>(count) * sizeof *entries);
  // The old list is freed only once the new one is ready; on allocation failure the previous list
  // stays.
  SM_free(header->cb_list);
  header->cb_list = list;
  header->n_callbacks = count;
  kvui::desc::note_component_callbacks(comp_desc);
}

bool DESC_get_component_dialog_cb_parms(KVUI_descriptor_s *comp_desc, int reason,
                                        KVUI_cb_fn_t *callback, void **client_data) {
  DESC_component_header_s *header = header_of(comp_desc);
  if (header == nullptr || header->cb_list == nullptr)
    return false;
  return DESC_get_callback_parms(header->cb_list, reason, callback, client_data);
}

bool DESC_iterate_component_dialog_cb(int dialog, int reason, KVUI_descriptor_s **comp_desc,
                                      DLG_cb_data_s **cb_data, KVUI_cb_fn_t *callback,
                                      void **client_data) {
  // Each failure after the argument check clears all four outputs, so a caller's loop ends with
  // *comp_desc null.
  auto finish = [&]() {
    *comp_desc = nullptr;
    *cb_data = nullptr;
    *callback = nullptr;
    *client_data = nullptr;
    return false;
  };
  KVUI_dialog_header_s *h = DLG__ask_header(dialog);
  // With any null output pointer nothing is written and false is answered.
  if (comp_desc == nullptr || cb_data == nullptr || callback == nullptr || client_data == nullptr)
    return false;
  if (h == nullptr || h->descriptors == nullptr)
    return finish();
  // Asked for every reason a dialog dispatches: a dialog built without
  // components answers at once.
  if (!kvui::desc::may_hold_component_callbacks(h))
    return finish();
  // To iterate, start with *comp_desc null and pass the same pointers back after each true answer.
  // The scan resumes just past the end descriptor of the component last answered.
  int start = 0;
  if (*comp_desc != nullptr) {
    if (!ERROR_check((*comp_desc)->type == KVUI_BEGIN_COMPONENT,
                     "comp_desc->type == KVUI_BEGIN_COMPONENT"))
      return finish();
    KVUI_descriptor_s *end = DESC_get_end_descriptor(*comp_desc);
    if (end == nullptr)
      return finish();
    start = static_cast<int>(end - h->descriptors) + 1;
  }
  // Components are found through their end descriptors, so they are answered in the order their
  // ends appear in the array.
  for (int i = start; i < h->nextAvailable; ++i) {
    if (h->descriptors[i].type != KVUI_END_COMPONENT)
      continue;
    KVUI_descriptor_s *begin = DESC_get_begin_descriptor(&h->descriptors[i]);
    if (!is_begin(begin) || begin->parms == nullptr)
      continue;
    auto *parms = static_cast<DESC_component_parms_s *>(begin->parms);
    if (parms->header == nullptr || parms->header->cb_list == nullptr)
      continue;
    KVUI_cb_fn_t fn = nullptr;
    void *data = nullptr;
    // Only a component whose first entry for the reason is enabled is answered.
    if (DESC_get_callback_parms(parms->header->cb_list, reason, &fn, &data)) {
      *comp_desc = begin;
      *cb_data = parms->header->dialog_cb_data;
      *callback = fn;
      *client_data = data;
      return true;
    }
  }
  return finish();
}

DLG_cb_data_s *DESC_ask_component_cb_data(KVUI_descriptor_s *comp_desc) {
  DESC_component_header_s *header = header_of(comp_desc);
  if (header == nullptr)
    return nullptr;
  // The cb data is made with the header, so a null here is only reported.
  ERROR_check(header->dialog_cb_data != nullptr, "cb_data != NULL");
  return header->dialog_cb_data;
}

void DESC_set_component_iti(KVUI_descriptor_s *comp_desc, bool iti) {
  if (DESC_component_header_s *header = header_of(comp_desc))
    header->iti = iti ? 1 : 0;
}

bool DESC_ask_component_iti(KVUI_descriptor_s *comp_desc) {
  DESC_component_header_s *header = header_of(comp_desc);
  return header != nullptr && header->iti != 0;
}

int DESC_ask_component_mt_type(KVUI_descriptor_s *comp_desc) {
  MT_component_s *comp = object_of(comp_desc);
  // Answers MT_COMPONENT when no object is linked.
  return comp == nullptr ? MT_COMPONENT : comp->type;
}

int DESC_ask_component_base_mt_type(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return MT_NULL_ITEM;
  // Descriptors that are not components answer their mapped MT type directly.
  int type = DESC_ask_mt_type(desc->type);
  if (type != MT_COMPONENT)
    return type;
  const MT_component_s *comp = object_or_null(desc);
  if (comp == nullptr)
    return type;
  // Starts from the object's registered type and follows supertypes while the component type bit
  // stays set.
  type = comp->type;
  // Registration refuses a supertype that is not registered before its
  // type, so every step goes to an earlier type; the bound only guards a
  // corrupted record.
  for (int steps = 0; (type & MT_COMPONENT_TYPE_BIT) != 0 && steps <= 0xFFFF; ++steps)
    type = MT_ask_component_type_supertype(type);
  return type;
}

const char *DESC_ask_component_type_name(const KVUI_descriptor_s *desc) {
  MT_component_s *comp = object_or_null(desc);
  if (comp == nullptr)
    return PLAIN_COMPONENT_NAME;
  // A name method that answers null falls back to the registered type name.
  if (auto fn = method<MT_comp_name_fn_t>(comp, MT_COMP_TYPE_NAME))
    if (const char *name = fn(comp))
      return name;
  return MT_ask_component_type_name(comp->type);
}

void DESC__set_component_sens(KVUI_descriptor_s *comp_desc, bool sens) {
  MT_component_s *comp = object_of(comp_desc);
  if (auto fn = method<MT_comp_flag_fn_t>(comp, MT_COMP_SET_SENSITIVITY))
    fn(comp, sens);
}

void DESC__set_component_vis(KVUI_descriptor_s *comp_desc, bool vis) {
  MT_component_s *comp = object_of(comp_desc);
  if (auto fn = method<MT_comp_flag_fn_t>(comp, MT_COMP_SET_VISIBILITY))
    fn(comp, vis);
}

void DESC__set_component_label(KVUI_descriptor_s *comp_desc, const char *text) {
  MT_component_s *comp = object_of(comp_desc);
  if (auto fn = method<MT_comp_text_fn_t>(comp, MT_COMP_CHANGE_LABEL))
    fn(comp, text);
}

void DESC__set_component_value(KVUI_descriptor_s *comp_desc, const void *value) {
  MT_component_s *comp = object_of(comp_desc);
  // A null value resets the component rather than setting it.
  if (value != nullptr) {
    if (auto fn = method<MT_comp_set_value_fn_t>(comp, MT_COMP_SET_VALUE))
      fn(comp, value);
  } else if (auto fn = method<MT_comp_void_fn_t>(comp, MT_COMP_RESET_VALUE)) {
    fn(comp);
  }
}

void DESC__ask_component_value(KVUI_descriptor_s *comp_desc, KVUI_value_cb_s *record) {
  MT_component_s *comp = object_of(comp_desc);
  if (comp == nullptr || !has_value(comp))
    return;
  // With a record, the value is read into it. Without one, the component pushes its value to the
  // application variable instead.
  if (record != nullptr) {
    if (auto fn = method<MT_comp_ask_value_fn_t>(comp, MT_COMP_ASK_VALUE))
      fn(comp, record);
    // These are set after the method runs, so they always come from the descriptor side.
    record->mt_type = comp->type;
    record->item_index = DESC_ask_cb_item_index(comp_desc);
  } else if (auto fn = method<MT_comp_void_fn_t>(comp, MT_COMP_UPDATE_APP_VAR)) {
    fn(comp);
  }
}

void DESC__update_component_value(KVUI_descriptor_s *desc) {
  MT_component_s *comp = object_or_null(desc);
  if (comp == nullptr || !has_value(comp))
    return;
  if (auto fn = method<MT_comp_void_fn_t>(comp, MT_COMP_UPDATE_APP_VAR))
    fn(comp);
}

void DESC_free_component(KVUI_descriptor_s *comp_desc) {
  if (!is_begin(comp_desc) || comp_desc->parms == nullptr)
    return;
  auto *parms = static_cast<DESC_component_parms_s *>(comp_desc->parms);
  // Only a linked object leads to unlinking and freeing the item list; the header is released
  // either way.
  if (comp_desc->data != nullptr)
    DESC_free_component_mt_items(comp_desc);
  DESC_component_header_s *header = parms->header;
  if (header == nullptr)
    return;
  ERROR_check(header->dialog_cb_data != nullptr, "header->dialog_cb_data != NULL");
  if (header->dialog_cb_data != nullptr)
    DLG_free_cb_data(header->dialog_cb_data);
  SM_free(header->cb_list);
  SM_free(header);
  // Clearing the pointer makes a second call return at the header check. It also lets
  // DESC_init_component_parms build a fresh header.
  parms->header = nullptr;
}

// ---- What the other descriptor files reach of components ----------------------
namespace kvui::desc {

void init_component_parms(KVUI_descriptor_s *desc) { DESC_init_component_parms(desc); }

KVUI_descriptor_s *enclosing_component(const KVUI_descriptor_s *desc) {
  // A negative dialog number answers null without looking up any array. desc itself must not be
  // null.
  return desc->dialog >= 0 ? DESC_ask_component_descriptor(desc) : nullptr;
}

DLG_cb_data_s *component_cb_data(KVUI_descriptor_s *comp_desc) {
  return DESC_ask_component_cb_data(comp_desc);
}

bool component_iti(KVUI_descriptor_s *comp_desc) { return DESC_ask_component_iti(comp_desc); }

bool builder_tool_active() { return MT_is_formwright_active(); }

void record_option_toggle_value(KVUI_descriptor_s *desc, KVUI_value_cb_s *value) {
  MACRO_record_ask_value_option_toggle(desc->dialog, value, desc);
}

} // namespace kvui::desc
