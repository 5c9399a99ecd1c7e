// Questions about one descriptor: its options, its peer, its place in a
// graphics-window input field, and finding items by toolkit index.
#include <kvui/dlg_gwif.h>
#include <kvui/dlg_run.h>
#include "basesvc/errors/error.h"
#include "kvui/session/descriptors/desc_internal.h"

using namespace kvui::desc;

namespace {

// The options of a descriptor as a list of labels and their count.
struct option_labels_s {
  char *const *labels = nullptr;
  int count = 0;
};

// Button layouts keep their labels in their own union member. The numeric, scale and tab-control
// types have no labels, so they give a zero count. Every other type is read through options.other.
option_labels_s option_labels(const KVUI_descriptor_s *desc) {
  switch (desc->type) {
  case KVUI_BUTTON_LAYOUT:
    return {desc->options.button_layout.labels, desc->options.button_layout.num_options};
  case KVUI_REAL:
  case KVUI_INTEGER:
  case KVUI_SCALE:
  case KVUI_BEGIN_TAB_CONTROL:
    return {};
  default:
    return {desc->options.other.labels, desc->options.other.numOptions};
  }
}

// Dialog-bar items never belong to an input field. Otherwise the dialog must have one, and its
// static_gwif flag, taken as nonzero or zero, must match static_field: true asks for a static
// field, false for a dynamic one.
bool is_input_field_item(const KVUI_descriptor_s *desc, bool static_field) {
  if (!ERROR_check(desc != nullptr, "desc") || desc->dialog == DLG_DIALOG_BAR)
    return false;
  const KVUI_dialog_header_s *header = header_of(desc->dialog);
  return header != nullptr && header->input_field != 0 && (header->static_gwif != 0) == static_field;
}

} // namespace

// Combo boxes and selection steps are refused here even though they use options.other. Any other
// type counts only with a nonzero count and a non-null label list.
bool DESC_is_option_type(const KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return false;
  switch (desc->type) {
  case KVUI_REAL:
  case KVUI_INTEGER:
  case KVUI_SCALE:
  case KVUI_COMBO_BOX:
  case KVUI_SELECTION_STEPS:
    return false;
  default: {
    const option_labels_s options = option_labels(desc);
    return options.count > 0 && options.labels != nullptr;
  }
  }
}

// Gives the raw count, so unlike DESC_is_option_type it can be nonzero for a combo box.
int DESC_ask_option_length(const KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return 0;
  return option_labels(desc).count;
}

const char *DESC_ask_option_type_name(const KVUI_descriptor_s *desc, int index) {
  if (!ERROR_check(desc != nullptr, "desc") ||
      !ERROR_check(desc->type != KVUI_SCALE, "desc->type != KVUI_SCALE") ||
      !ERROR_check(DESC_is_option_type(desc), "DESC_is_option_type (desc)"))
    return nullptr;
  const option_labels_s options = option_labels(desc);
  // The index must lie within the count, and the label at that index must not be null.
  if (!ERROR_check(index >= 0 && index < options.count, "index >= 0 && index < num_options") ||
      !ERROR_check(options.labels[index] != nullptr, "labels[index]"))
    return nullptr;
  return options.labels[index];
}

// A linear search of the first count entries: the first descriptor with the toolkit index wins,
// and a count of 0 or less gives null.
KVUI_descriptor_s *DESC_ask_single_descriptor(KVUI_descriptor_s *descs, int count, int mt_index) {
  if (descs == nullptr)
    return nullptr;
  for (int i = 0; i < count; ++i)
    if (descs[i].mt_index == mt_index)
      return &descs[i];
  return nullptr;
}

KVUI_descriptor_s *DESC_ask_dialog_descriptor(DLG_cb_data_s *cb_data, int item) {
  if (!ERROR_check(cb_data != nullptr, "cb_data"))
    return nullptr;
  // A bar's items are named by their toolkit numbers, as every item
  // operation names them: callback items before them take no descriptor.
  if (cb_data->type == DLG_DIALOG_BAR_DATA)
    return kvUI__resolveDescriptor(cb_data, item);
  // Any cb_data that is neither bar data nor dialog data gives null without a report; only dialog
  // data whose header cannot be found is noted.
  KVUI_dialog_header_s *header =
      cb_data->type == DLG_DIALOG_DATA ? DLG_ask_header(cb_data->index) : nullptr;
  if (header == nullptr) {
    if (cb_data->type == DLG_DIALOG_DATA)
      note_checking(MSG_INVALID_CB_DATA, static_cast<void *>(cb_data));
    return nullptr;
  }
  // A negative item stands for the callback's own descriptor.
  if (item < 0)
    return cb_data->descriptor;
  // A non-negative item is turned into a toolkit index relative to the callback's descriptor
  // before the search.
  return DESC_ask_single_descriptor(header->descriptors, header->nextAvailable,
                                    DESC_convert_mt_item_index(cb_data->descriptor, item));
}

KVUI_descriptor_s *DESC_get_peer_descriptor(const KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return nullptr;
  KVUI_dialog_header_s *header = header_of(desc->dialog);
  if (header == nullptr || header->descriptors == nullptr)
    return nullptr;
  // Peers are found both ways: desc as a pull-down naming other by its toolkit index, or other as
  // a pull-down naming desc. A negative peer_index names nothing, and the first match in array
  // order is returned.
  for (int i = 0; i < header->nextAvailable; ++i) {
    KVUI_descriptor_s *other = &header->descriptors[i];
    if (other == desc)
      continue;
    if (desc->type == KVUI_PULL_DOWN && desc->peer_index >= 0 &&
        other->mt_index == desc->peer_index)
      return other;
    if (other->type == KVUI_PULL_DOWN && other->peer_index >= 0 &&
        other->peer_index == desc->mt_index)
      return other;
  }
  return nullptr;
}

bool DESC_is_in_static_gwif(const KVUI_descriptor_s *desc) { return is_input_field_item(desc, true); }

bool DESC_is_in_dynamic_gwif(const KVUI_descriptor_s *desc) {
  return is_input_field_item(desc, false);
}

// Either kind of input field qualifies. The relocatable flag then comes from the dialog's entry in
// the graphics-window input-field list, and no entry means false.
bool DESC_is_in_relocatable_gwif(const KVUI_descriptor_s *desc) {
  if (!is_input_field_item(desc, false) && !is_input_field_item(desc, true))
    return false;
  const DLG_gwif_list_s *entry = DLG_list_ask_gwif_data_by_dialog_data(DLG_ask_cb_data(desc->dialog));
  return entry != nullptr && entry->relocatable;
}
