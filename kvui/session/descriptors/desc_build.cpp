// Building a dialog's descriptors one by one while the dialog is
// constructed, and the build-time settings of single items.
#include <kvui/dbar.h>
#include <cstring>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/component.h>
#include "kvui/session/descriptors/desc_internal.h"

using namespace kvui::desc;

namespace {

bool is_illegal_build_type(int type) {
  return type == KVUI_DBAR_REAL || type > KVUI_LAST_BUILDABLE_TYPE || type < KVUI_NULL_DESCRIPTOR;
}

template <typename T> T *new_parms() { return static_cast<T *>(SM_calloc_persistent(1, sizeof(T))); }

// The per-type parameter record of a newly built item; null for types that
// have none.
void *allocate_parms(const KVUI_descriptor_s *desc) {
  switch (desc->type) {
  case KVUI_OPTION_MENU:
  case KVUI_COMBO_BOX:
  case KVUI_OPTION_TOGGLE: {
    auto *parms = new_parms<DESC_list_parms_s>();
    if (parms && desc->type == KVUI_OPTION_TOGGLE && desc->data != nullptr)
      std::memcpy(parms->words, desc->data, sizeof parms->words);
    return parms;
  }
  case KVUI_SELECTION_STEPS: {
    auto *parms = new_parms<DESC_steps_parms_s>();
    if (parms == nullptr)
      return nullptr;
    parms->step_data = new_parms<UICOM_sel_step_data_s>();
    if (parms->step_data == nullptr) {
      SM_free(parms);
      return nullptr;
    }
    parms->step_data->n_steps = -1;
    parms->step_data->active_step = -1;
    return parms;
  }
  case KVUI_BEGIN_TAB:
    return new_parms<DESC_tab_page_parms_s>();
  case KVUI_BEGIN_GROUP: {
    auto *parms = new_parms<DESC_group_parms_s>();
    if (parms)
      parms->master_group_index = -1;
    return parms;
  }
  case KVUI_PULL_DOWN:
    return new_parms<DESC_pull_down_parms_s>();
  case KVUI_BEGIN_COMPONENT:
    return new_parms<DESC_component_parms_s>();
  default:
    return nullptr;
  }
}

// A new component's begin item gets its header and its own callback data
// with its parameters; the earlier release has no components.
void init_component(KVUI_descriptor_s *desc) {
  if constexpr (!kvui::earlier_release)
    if (desc->type == KVUI_BEGIN_COMPONENT)
      kvui::desc::init_component_parms(desc);
}

bool needs_parms(int type) {
  switch (type) {
  case KVUI_OPTION_MENU:
  case KVUI_COMBO_BOX:
  case KVUI_OPTION_TOGGLE:
  case KVUI_SELECTION_STEPS:
  case KVUI_BEGIN_TAB:
  case KVUI_BEGIN_GROUP:
  case KVUI_PULL_DOWN:
  case KVUI_BEGIN_COMPONENT:
    return true;
  default:
    return false;
  }
}

// The next descriptor of the dialog under construction, or null when the
// dialog's pool cannot take another (refused in every run). `fresh`: it is
// still as its pool was made, untouched since.
KVUI_descriptor_s *next_descriptor(int dialog, KVUI_dialog_header_s *header, bool &fresh) {
  const int pos = header->desc_control_pos;
  const state_s &s = state();
  pool_slot_s *slot = pos >= 0 && pos < s.num_pools ? &s.pools[pos] : nullptr;
  if (slot == nullptr) {
    note_checking(MSG_POOL_POS_OUT_OF_TABLE, dialog, pos, DESC_ask_num_desc_controls());
    return nullptr;
  }
  const int at = header->nextAvailable;
  if (at >= slot->pool_size || header->descriptors == nullptr) {
    note_checking(MSG_POOL_FULL, at + 1, slot->pool_size);
    return nullptr;
  }
  // Whatever happens to it next, it is no longer as it was made.
  fresh = slot->first == header->descriptors && at >= slot->fresh_from;
  if (fresh)
    slot->fresh_from = at + 1;
  return &header->descriptors[at];
}

// A fresh descriptor of `type`; a rebuilt dialog keeps the native and layout
// parts of what stood there.
[[gnu::noinline]] void reinitialise(KVUI_descriptor_s *desc, KVUI_DESCRIPTOR_TYPE type, bool rebuilding,
                  bool fresh) {
  // A descriptor of a new pool owns nothing yet: it only takes its type.
  if (!rebuilding && init_if_fresh(desc, type, fresh))
    return;
  release_owned_blocks(desc);
  if (!rebuilding) {
    release_parms(desc);
    DESC_init_descriptor(desc, type);
    return;
  }
  // A record of another type would be read as the wrong layout.
  if (desc->type != type)
    release_parms(desc);
  void *list_handle = desc->list_handle;
  void *parms = desc->parms;
  Tarvex::UITools::DESCControl *control = desc->control;
  void *widget = desc->widget;
  DESC_init_descriptor(desc, type);
  desc->list_handle = list_handle;
  desc->parms = parms;
  desc->control = control;
  desc->widget = widget;
}

// A cached dialog built again keeps its descriptors: a changed type is
// reported.
[[gnu::noinline]] void check_cached_type(const KVUI_descriptor_s *desc, int dialog,
                                         const KVUI_dialog_header_s *header,
                                         KVUI_DESCRIPTOR_TYPE type) {
  ERROR_check(desc->dialog == dialog, "desc->dialog == dialog");
  if (desc->type != type)
    note_checking(MSG_CACHED_TYPES, dialog, header->dialog_id, desc->type, type);
}

// Every item of a graphics-window input field is marked as one; a type the
// field does not allow is reported.
[[gnu::noinline]] void mark_input_field_item(KVUI_descriptor_s *desc, KVUI_DESCRIPTOR_TYPE type) {
  const type_info_s *info = type_info(type);
  if (info == nullptr || !info->input_field)
    note_checking(MSG_ILLEGAL_INPUT_FIELD_TYPE, type);
  desc->in_input_field = 1;
}

[[gnu::noinline]] void give_parms(KVUI_descriptor_s *desc) {
  desc->parms = allocate_parms(desc);
  if (desc->parms == nullptr)
    ERROR_internal("no memory for the parameters of a descriptor");
  else
    init_component(desc);
}

// The item of callback data at descriptor position `item`, in a dialog or
// a dialog bar.
KVUI_descriptor_s *cb_data_item(DLG_cb_data_s *cb_data, int item, bool dialogs_only) {
  if (!ERROR_check(cb_data != nullptr, "cb_data"))
    return nullptr;
  if (cb_data->type == DLG_DIALOG_BAR_DATA && !dialogs_only)
    return DBAR_ask_item_descriptor(cb_data->index, item);
  if (cb_data->type != DLG_DIALOG_DATA) {
    ERROR_check(!dialogs_only, "cb_data->type == DLG_DIALOG_DATA");
    return nullptr;
  }
  return dialog_item(cb_data->index, item);
}

// An active dialog answers from the header at hand; any other is asked,
// so that the question reports it as before.
bool is_persistent(int dialog, const KVUI_dialog_header_s *header) {
  if (header->status == DLG_HEADER_ACTIVE)
    return header->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT;
  return DLG_is_persistent(dialog);
}

bool is_scroll_or_row_column(int type) {
  return type == KVUI_BEGIN_SCROLLED_WINDOW || type == KVUI_END_SCROLLED_WINDOW ||
         type == KVUI_BEGIN_ROW_COLUMN || type == KVUI_END_ROW_COLUMN;
}

} // namespace

KVUI_descriptor_s *kvui::desc::build_next(KVUI_dialog_header_s *header, int dialog,
                                          KVUI_DESCRIPTOR_TYPE type, const char *extra_text,
                                          const char *name, void *data, int mt_index) {
  bool fresh = false;
  KVUI_descriptor_s *desc = next_descriptor(dialog, header, fresh);
  if (desc == nullptr)
    return nullptr;
  const bool cached = is_cached_reuse(header);
  if (!cached) {
    // A descriptor of a new pool only takes its type; any other is made
    // fresh out of the line of the common case.
    if (!fresh || header->rebuilding != 0 || !init_if_fresh(desc, type, true))
      reinitialise(desc, type, header->rebuilding != 0, fresh);
    desc->dialog = dialog;
    desc->hot = 0;
  } else {
    check_cached_type(desc, dialog, header, type);
  }
  desc->mt_index = mt_index;
  desc->extra_text = const_cast<char *>(extra_text);
  desc->data = data;
  desc->in_input_field = 0;
  desc->quick_pick = header->quick_pick;
  if (header->input_field && dialog != DLG_DIALOG_BAR)
    mark_input_field_item(desc, type);
  if (!cached && desc->parms == nullptr && needs_parms(desc->type))
    give_parms(desc);
  if (is_illegal_build_type(type))
    note_checking(MSG_ILLEGAL_TYPE, type);
  else
    store_name(desc, name, is_persistent(dialog, header));
  ++header->nextAvailable;
  return desc;
}

void DESC_build_simple_descriptor(KVUI_DESCRIPTOR_TYPE type, const char *extra_text,
                                  const char *name, void *data, int dialog, int mt_index) {
  KVUI_dialog_header_s *header = header_of(dialog);
  if (ERROR_check(header != nullptr, "header"))
    build_next(header, dialog, type, extra_text, name, data, mt_index);
}

void DESC_set_attachments(int dialog, int item, bool use_default,
                          const KVUI_attachments_s *attachments) {
  KVUI_descriptor_s *desc = dialog_item(dialog, item);
  if (desc == nullptr)
    return;
  desc->use_default_attachments = use_default ? 1 : 0;
  if (attachments != nullptr)
    desc->attachments = *attachments;
}

void DESC_add_tab_page(int dialog, int tab_control_item, int page_item) {
  KVUI_descriptor_s *tab_control_desc = dialog_item(dialog, tab_control_item);
  KVUI_descriptor_s *page = dialog_item(dialog, page_item);
  if (tab_control_desc == nullptr || page == nullptr)
    return;
  if (!ERROR_check(tab_control_desc->type == KVUI_BEGIN_TAB_CONTROL,
                   "tab_control_desc->type == KVUI_BEGIN_TAB_CONTROL"))
    return;
  KVUI_tab_control_options_s *options = &tab_control_desc->options.tab_control;
  const bool has_arrays = options->page_desc_indices != nullptr;
  // Arrays and count must agree, or growing them would read what was never
  // written.
  if (has_arrays ? !ERROR_check(options->num_pages != 0, "options->numOptions != 0")
                 : !ERROR_check(options->num_pages == 0, "options->numOptions == 0"))
    return;
  if (options->num_pages < 0 || (has_arrays && options->page_mt_indices == nullptr))
    return;
  const std::size_t grown = sizeof(int) * static_cast<std::size_t>(options->num_pages + 1);
  auto *desc_indices = static_cast<int *>(SM_realloc_persistent(options->page_desc_indices, grown));
  if (desc_indices == nullptr) {
    ERROR_internal("no memory for the pages of a tab control");
    return;
  }
  options->page_desc_indices = desc_indices;
  auto *mt_indices = static_cast<int *>(SM_realloc_persistent(options->page_mt_indices, grown));
  if (mt_indices == nullptr) {
    ERROR_internal("no memory for the pages of a tab control");
    return;
  }
  options->page_mt_indices = mt_indices;
  const int page_number = options->num_pages;
  desc_indices[page_number] = page_item;
  mt_indices[page_number] = page->mt_index;
  if (page->type == KVUI_BEGIN_TAB && page->parms != nullptr) {
    auto *page_parms = static_cast<DESC_tab_page_parms_s *>(page->parms);
    page_parms->tab_control = tab_control_desc;
    page_parms->page_number = page_number;
  }
  options->num_pages = page_number + 1;
  page->tab_control_index = tab_control_item;
}

void DESC_set_dynamic_layout(int dialog, int item, bool flag) {
  if (KVUI_descriptor_s *desc = dialog_item(dialog, item))
    desc->dynamic_layout = flag ? 1 : 0;
}

void DESC_set_translate_text(bool flag) { state().translate_text = flag; }

bool DESC_translate_text() { return state().translate_text; }

const char *DESC_translate_string(const char *text) {
  // No message catalogue is loaded in this system, so a translated text is
  // the text itself.
  return text;
}

void DESC_set_element_span(DLG_cb_data_s *cb_data, int item, int span) {
  KVUI_descriptor_s *desc = cb_data_item(cb_data, item, false);
  if (desc == nullptr)
    return;
  const KVUI_dialog_header_s *header = header_of(cb_data->index);
  if (is_cached_reuse(header) && desc->span != span && !is_scroll_or_row_column(desc->type))
    note_checking(MSG_CACHED_SPAN, cb_data->index, header->dialog_id);
  desc->span = span;
}

void DESC_set_max_string_len(DLG_cb_data_s *cb_data, int item, int length) {
  KVUI_descriptor_s *desc = cb_data_item(cb_data, item, true);
  if (desc == nullptr)
    return;
  const KVUI_dialog_header_s *header = header_of(cb_data->index);
  if (is_cached_reuse(header) && desc->max_string_len != length)
    note_checking(MSG_CACHED_MAX_LEN, cb_data->index, header->dialog_id);
  desc->max_string_len = length;
}

void DESC_create_dialog_bar_descs(const char *extra_text, const char *name, void *data,
                                  int dialog, int mt_index, KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return;
  desc->dialog = dialog;
  desc->mt_index = mt_index;
  desc->extra_text = const_cast<char *>(extra_text);
  store_name(desc, name, false);
  desc->data = data;
  desc->hot = 1;
}

int DESC_ask_dialog_bar_index(const KVUI_descriptor_s *desc) {
  return ERROR_check(desc != nullptr, "desc") ? desc->dbar_index : -1;
}

bool DESC_is_desc_exist(const KVUI_descriptor_s *desc, int n, const KVUI_descriptor_s *descs) {
  if (desc == nullptr || descs == nullptr)
    return false;
  for (int i = 0; i < n; ++i)
    if (&descs[i] == desc)
      return true;
  return false;
}

int DESC_ask_cb_item_index(const KVUI_descriptor_s *desc) {
  if (!ERROR_check(desc != nullptr, "desc != NULL"))
    return -1;
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(desc->mt_index) & 0xFFFFu);
}

int DESC_convert_mt_item_index(const KVUI_descriptor_s *desc, int index) {
  if (desc == nullptr)
    return index;
  const std::uint32_t component_half = static_cast<std::uint32_t>(desc->mt_index) & 0xFFFF0000u;
  return static_cast<int>(component_half | (static_cast<std::uint32_t>(index) & 0xFFFFu));
}
