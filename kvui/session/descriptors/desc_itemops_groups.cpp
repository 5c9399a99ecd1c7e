// Item operations that need no windowing layer: the group an item lies in
// (row-column, scrolled window, begin/end pairs), form attachments, the
// longest text an item takes, the callback data and text form of an item,
// tab pages, and the layout notifications.
#include <algorithm>

#include "basesvc/errors/error.h"
#include <kvui/component.h>
#include <kvui/dbar.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg.h>
#include "kvui/base/guards.h"
#include "kvui/session/bars/dbar_internal.h"
#include "kvui/session/descriptors/desc_internal.h"
#include "kvui/session/descriptors/desc_ops_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include <kvui/mt.h>
#include <kvui/uitools.h>

using namespace kvui::desc_ops;

namespace {

// Length given by DESC_ask_desc_max_len for a null item, for types it does not list, and when a
// string or list item gives no positive size; it is also the upper bound for plain text items.
constexpr int DEFAULT_MAX_LEN = 132;
// Upper limit on any length taken from the span or max_string_len of a string, wide text or list
// item.
constexpr int LONGEST_MAX_LEN = 1024;
// Given for multi-line text without a positive span, so the caller sets no length limit.
constexpr int UNLIMITED_LEN = -1;

// A view over a dialog's descriptor array. The default value has count 0, so every loop over it
// ends at once and callers need no separate check for a missing dialog.
struct items_s {
  KVUI_descriptor_s *first = nullptr;
  int count = 0;
};

// The items of the descriptor's dialog (none for dialog-bar items).
items_s dialog_items(const KVUI_descriptor_s *desc) {
  if (desc == nullptr || desc->dialog < 0)
    return {};
  KVUI_dialog_header_s *header = kvui::desc::header_of(desc->dialog);
  if (header == nullptr || header->descriptors == nullptr)
    return {};
  // Only the entries below nextAvailable are in use, so walks never reach the slots past them.
  return {header->descriptors, header->nextAvailable};
}

// The upper 16 bits of mt_index give the item's component. The cast to unsigned makes the shift
// logical, so a negative index still gives a value from 0 to 65535; for example 0x00030005 gives
// component 3.
int component_of(const KVUI_descriptor_s *desc) {
  return static_cast<int>(static_cast<std::uint32_t>(desc->mt_index) >> 16);
}

// The begin item of the innermost open `begin_type` group when the walk
// from the dialog's first item arrives at the item. An end item closes the
// group that is open, whichever it was.
KVUI_descriptor_s *open_group(const KVUI_descriptor_s *desc, int begin_type, int end_type) {
  if (desc == nullptr) {
    kvui::note_checking("%s", MSG_NULL_DESCRIPTOR);
    return nullptr;
  }
  const items_s items = dialog_items(desc);
  const int component = component_of(desc);
  KVUI_descriptor_s *current = nullptr;
  // The walk follows dialog order and stops at the item itself, so only items before it count. If
  // the item is not in the array, the walk finds no match and gives nullptr.
  for (int i = 0; i < items.count; ++i) {
    KVUI_descriptor_s *item = &items.first[i];
    if (item == desc)
      return current;
    // Items of other components are skipped, so a group in one component never encloses items of
    // another.
    if (component_of(item) != component)
      continue;
    // Example: for the items BEGIN, X, END, Y, asking about X gives the BEGIN and asking about Y
    // gives nullptr.
    if (item->type == begin_type)
      current = item;
    else if (item->type == end_type)
      current = nullptr;
  }
  return nullptr;
}

struct pair_s {
  int begin;
  int end;
};
// The group kinds that DESC_get_end_descriptor and DESC_get_begin_descriptor can pair. An item of
// any other type gets nullptr from both.
constexpr pair_s GROUP_PAIRS[] = {
    {KVUI_BEGIN_SCROLLED_WINDOW, KVUI_END_SCROLLED_WINDOW},
    {KVUI_BEGIN_ROW_COLUMN, KVUI_END_ROW_COLUMN},
    {KVUI_BEGIN_TAB_CONTROL, KVUI_END_TAB_CONTROL},
    {KVUI_BEGIN_TAB, KVUI_END_TAB},
    {KVUI_BEGIN_GROUP, KVUI_END_GROUP},
    {KVUI_BEGIN_COMPONENT, KVUI_END_COMPONENT},
};

// Item types whose right side is left unattached, rather than attached to the form, when the
// caller passes UICOM_ATTACH_UNSET.
bool is_right_form_less(int type) {
  return type == KVUI_TOGGLE || type == KVUI_LABEL || type == KVUI_RADIO ||
         type == KVUI_TOOL_PALETTE || type == KVUI_PIXMAP;
}

// One side of the form attachments.
void attach_side(KVUI_attachments_s &a, std::uint8_t form_bit, std::int16_t &item,
                 std::int16_t value, bool form_or_none_is_form, bool form_or_none_clears) {
  // Attaching to the form sets the side's bit and clears the item, so side_of then reports
  // UICOM_ATTACH_FORM.
  auto to_form = [&] {
    a.form_mask = static_cast<std::uint8_t>(a.form_mask | form_bit);
    item = KVUI_ATTACH_NONE;
  };
  // With both the bit and the item cleared, side_of reports the caller's `nothing` value.
  auto to_nothing = [&] {
    a.form_mask = static_cast<std::uint8_t>(a.form_mask & ~form_bit);
    item = KVUI_ATTACH_NONE;
  };
  // A non-negative value names an item to attach to. The form bit is cleared so that side_of gives
  // back the item and not FORM.
  if (value >= 0) {
    item = value;
    a.form_mask = static_cast<std::uint8_t>(a.form_mask & ~form_bit);
  } else if (value == UICOM_ATTACH_FORM) {
    to_form();
  } else if (value == UICOM_ATTACH_UNSET) {
    if (form_or_none_clears)
      to_nothing();
    else if (form_or_none_is_form)
      to_form();
    else
      to_nothing();
  } else if (value == UICOM_ATTACH_FREE_SIDE) {
    // Any other negative value leaves this side as it was.
    to_nothing();
  }
}

void store_offset(std::int16_t &offset, std::int16_t value) {
  // Passing UICOM_ATTACH_KEEP keeps the stored offset, so a caller can change a side without
  // touching its offset.
  if (value != UICOM_ATTACH_KEEP)
    offset = value;
}

// The reverse of attach_side: a set form bit wins over any stored item, and the caller picks what
// to report for a side with neither.
std::int16_t side_of(const KVUI_attachments_s &a, std::uint8_t form_bit, std::int16_t item,
                     std::int16_t nothing) {
  if ((a.form_mask & form_bit) != 0)
    return UICOM_ATTACH_FORM;
  return item == KVUI_ATTACH_NONE ? nothing : item;
}

// The layout control is told before and after a change of attachments; the
// item's own attachments replace the defaults.
auto attachments_scope(KVUI_descriptor_s *desc) {
  // The returned guard has to be kept in a named local for the whole change. When it leaves scope,
  // the item stops using default attachments and the changed notice goes out, after the new values
  // are stored.
  DESC_attachments_changing(desc);
  return kvui::on_exit([desc] {
    desc->use_default_attachments = 0;
    DESC_attachments_changed(desc);
  });
}

} // namespace

// =============================================================================
// Groups
// =============================================================================
KVUI_descriptor_s *DESC_ask_begin_rowcolumn(const KVUI_descriptor_s *desc) {
  return open_group(desc, KVUI_BEGIN_ROW_COLUMN, KVUI_END_ROW_COLUMN);
}

bool DESC_is_item_in_rowcolumn(const KVUI_descriptor_s *desc, KVUI_descriptor_s **begin) {
  KVUI_descriptor_s *found = nullptr;
  // The begin and end items of a row-column do not count as inside one. *begin is always written,
  // with nullptr when the item is not inside.
  if (desc != nullptr && desc->type != KVUI_BEGIN_ROW_COLUMN && desc->type != KVUI_END_ROW_COLUMN)
    found = DESC_ask_begin_rowcolumn(desc);
  if (begin != nullptr)
    *begin = found;
  return found != nullptr;
}

KVUI_descriptor_s *DESC_ask_begin_scroll_window(const KVUI_descriptor_s *desc) {
  return open_group(desc, KVUI_BEGIN_SCROLLED_WINDOW, KVUI_END_SCROLLED_WINDOW);
}

bool DESC_is_item_in_scroll_window(const KVUI_descriptor_s *desc) {
  // As with row-columns, the bounding items themselves are reported as not inside.
  if (desc == nullptr || desc->type == KVUI_BEGIN_SCROLLED_WINDOW ||
      desc->type == KVUI_END_SCROLLED_WINDOW)
    return false;
  return DESC_ask_begin_scroll_window(desc) != nullptr;
}

KVUI_descriptor_s *DESC_find_matching_desc(const KVUI_descriptor_s *desc, bool forward,
                                           int matching_type, int same_type) {
  const items_s items = dialog_items(desc);
  const int position = kvui::desc::position_in_dialog(desc);
  // A negative position means the item was not found in its dialog.
  if (position < 0)
    return nullptr;
  const int step = forward ? 1 : -1;
  // Depth starts at 1 for the starting item. Each same_type raises it, each matching_type lowers
  // it, and the item where it reaches 0 is the partner. Example going forward from BEGIN_TAB:
  // BEGIN_TAB gives 2, END_TAB gives 1, END_TAB gives 0, so the second END_TAB is returned.
  // Components are not checked here.
  int depth = 1;
  for (int i = position + step; i >= 0 && i < items.count; i += step) {
    const int type = items.first[i].type;
    if (type == matching_type)
      --depth;
    else if (type == same_type)
      ++depth;
    if (depth == 0)
      return &items.first[i];
  }
  return nullptr;
}

KVUI_descriptor_s *DESC_get_end_descriptor(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return nullptr;
  for (const pair_s &pair : GROUP_PAIRS)
    if (desc->type == pair.begin)
      return DESC_find_matching_desc(desc, true, pair.end, pair.begin);
  return nullptr;
}

KVUI_descriptor_s *DESC_get_begin_descriptor(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return nullptr;
  for (const pair_s &pair : GROUP_PAIRS)
    if (desc->type == pair.end)
      return DESC_find_matching_desc(desc, false, pair.begin, pair.end);
  return nullptr;
}

KVUI_descriptor_s *DESC_ask_descriptor_from_index(int dialog, int mt_index) {
  KVUI_dialog_header_s *header = kvui::desc::header_of(dialog);
  // A missing header is reported through ERROR_check; a negative index or an empty dialog just
  // gives nullptr.
  if (!ERROR_check(header != nullptr, "header != NULL") || mt_index < 0 ||
      header->descriptors == nullptr)
    return nullptr;
  return DESC_ask_single_descriptor(header->descriptors, header->nextAvailable, mt_index);
}

bool DESC_does_dialog_have_group(int dialog) {
  KVUI_dialog_header_s *header = kvui::desc::header_of(dialog);
  if (header == nullptr || header->descriptors == nullptr)
    return false;
  for (int i = 0; i < header->nextAvailable; ++i)
    if (header->descriptors[i].type == KVUI_BEGIN_GROUP)
      return true;
  return false;
}

// =============================================================================
// Texts and callback data
// =============================================================================
int DESC_ask_desc_max_len(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return DEFAULT_MAX_LEN;
  switch (desc->type) {
  case KVUI_STRING:
  case KVUI_WIDE_TEXT: {
    // Example: a string with span 40 and max_string_len 200 gives max(40, 200) = 200. With span 0
    // and max_string_len 2000 it gives max(132, 2000) = 2000, which is then capped to 1024.
    int length = desc->span > 0 ? desc->span : DEFAULT_MAX_LEN;
    length = std::max(length, desc->max_string_len);
    return std::min(length, LONGEST_MAX_LEN);
  }
  case KVUI_LIST_SELECTION_BOX:
  case KVUI_LIST_SINGLE_SELECT:
  case KVUI_LIST_MULTIPLE_SELECT:
    // List items ignore span and depend only on max_string_len.
    return desc->max_string_len > 0 ? std::min(desc->max_string_len, LONGEST_MAX_LEN)
                                     : DEFAULT_MAX_LEN;
  case KVUI_TEXT:
    // A span is used only from 1 to 131; anything else gives 132, so plain text never goes over
    // DEFAULT_MAX_LEN.
    return desc->span >= 1 && desc->span < DEFAULT_MAX_LEN ? desc->span : DEFAULT_MAX_LEN;
  case KVUI_MULTI_LINE_TEXT:
    return desc->span > 0 ? desc->span : UNLIMITED_LEN;
  default:
    return DEFAULT_MAX_LEN;
  }
}

// The object returned is owned by the component, bar or dialog, and each call refills it with this
// item. A later call for another item of the same owner replaces what an earlier caller holds.
DLG_cb_data_s *DESC_ask_cb_data(KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return nullptr;
  // An item inside a component answers with the component's own handle, so
  // that the item numbers its callbacks use count within the component (the
  // earlier release has no components).
  if constexpr (!kvui::earlier_release) {
    if (KVUI_descriptor_s *comp_desc = kvui::desc::enclosing_component(desc)) {
      DLG_cb_data_s *data = kvui::desc::component_cb_data(comp_desc);
      // When the component has no data, nullptr is returned without falling back to the dialog's
      // data.
      if (data != nullptr)
        DLG_set_cb_data(data, DLG_DIALOG_DATA, desc->dialog, desc);
      return data;
    }
  }
  if (desc->dialog == DLG_DIALOG_BAR) {
    // Dialog-bar items take their data from the bar named by dbar_index, not from a dialog header.
    DLG_cb_data_s *data = DBAR__ask_bar_data(desc->dbar_index);
    DLG_set_cb_data(data, DLG_DIALOG_BAR_DATA, desc->dbar_index, desc);
    return data;
  }
  KVUI_dialog_header_s *header = kvui::desc::header_of(desc->dialog);
  if (header == nullptr || header->cb_data == nullptr)
    return nullptr;
  DLG_set_cb_data(header->cb_data, DLG_DIALOG_DATA, desc->dialog, desc);
  return header->cb_data;
}

bool DESC_ask_iti(const KVUI_descriptor_s *desc) {
  if (desc == nullptr)
    return false;
  if constexpr (!kvui::earlier_release)
    if (KVUI_descriptor_s *comp_desc = kvui::desc::enclosing_component(desc))
      return kvui::desc::component_iti(comp_desc);
  // Items outside a component that have a negative dialog number answer false.
  if (desc->dialog < 0)
    return false;
  return DLG_ask_iti(desc->dialog);
}

bool DESC_ask_vis(KVUI_descriptor_s *desc) { return DESC_do_ask_vis_method(desc); }

// =============================================================================
// Attachments
// =============================================================================
void DESC_update_desc_attachlist(KVUI_descriptor_s *desc, const UICOM_attachment_s *attachments) {
  if (!ERROR_check(desc != nullptr && attachments != nullptr, "desc && attachments"))
    return;
  // Declared before any side is touched, so the changing notice always comes first. A failed check
  // above sends no notice at all.
  const auto notify = attachments_scope(desc);
  KVUI_attachments_s &a = desc->attachments;
  // Top, left and right use different flags, so the same unset value clears the top but attaches
  // the left to the form.
  attach_side(a, KVUI_ATTACH_TOP, a.top_item, attachments->top, false, true);
  attach_side(a, KVUI_ATTACH_LEFT, a.left_item, attachments->left, true, false);
  attach_side(a, KVUI_ATTACH_RIGHT, a.right_item, attachments->right,
              !is_right_form_less(desc->type), false);
  store_offset(a.top_offset, attachments->top_offset);
  store_offset(a.left_offset, attachments->left_offset);
  store_offset(a.right_offset, attachments->right_offset);
}

void DESC_set_bottom_attachment(KVUI_descriptor_s *desc, int item, int offset) {
  if (!ERROR_check(desc != nullptr, "desc"))
    return;
  const auto notify = attachments_scope(desc);
  KVUI_attachments_s &a = desc->attachments;
  // -2 changes nothing here.
  if (item != UICOM_ATTACH_UNSET)
    attach_side(a, KVUI_ATTACH_BOTTOM, a.bottom_item, static_cast<std::int16_t>(item), false,
                false);
  // The offset is stored even when the item is UICOM_ATTACH_UNSET, so a caller can change only the
  // offset.
  store_offset(a.bottom_offset, static_cast<std::int16_t>(offset));
}

void DESC_ask_attachments(const KVUI_descriptor_s *desc, UICOM_attachment_s *attachments) {
  if (!ERROR_check(desc != nullptr && attachments != nullptr, "desc && attachments"))
    return;
  const KVUI_attachments_s &a = desc->attachments;
  // Centering is always reported off. The bottom side is not read back here.
  attachments->centered = 0;
  // An empty side is reported as UICOM_ATTACH_UNSET for the top and as UICOM_ATTACH_FREE_SIDE for
  // left and right. Passing the result back to DESC_update_desc_attachlist clears each such side
  // again.
  attachments->top = side_of(a, KVUI_ATTACH_TOP, a.top_item, UICOM_ATTACH_UNSET);
  attachments->left = side_of(a, KVUI_ATTACH_LEFT, a.left_item, UICOM_ATTACH_FREE_SIDE);
  attachments->right = side_of(a, KVUI_ATTACH_RIGHT, a.right_item, UICOM_ATTACH_FREE_SIDE);
  attachments->top_offset = a.top_offset;
  attachments->left_offset = a.left_offset;
  attachments->right_offset = a.right_offset;
}

// =============================================================================
// Tab pages
// =============================================================================
void DESC_set_active_tab(KVUI_descriptor_s *tab_control, KVUI_descriptor_s *page) {
  if (tab_control == nullptr || page == nullptr ||
      tab_control->type != KVUI_BEGIN_TAB_CONTROL)
    return;
  try {
    const KVUI_tab_control_options_s &tabs = tab_control->options.tab_control;
    const items_s items = dialog_items(tab_control);
    // A null page array makes the loop run zero times, so nothing is done.
    for (int i = 0; i < tabs.num_pages && tabs.page_mt_indices != nullptr; ++i) {
      if (tabs.page_mt_indices[i] != page->mt_index)
        continue;
      // The page's begin item is looked up by its stored position. A missing or out-of-range
      // position falls back to the passed page item for the visibility check.
      const int position = tabs.page_desc_indices ? tabs.page_desc_indices[i] : -1;
      KVUI_descriptor_s *page_desc =
          position >= 0 && position < items.count ? &items.first[position] : page;
      // Only a visible page is made active. When util() gives no set_active_tab function, nothing
      // happens and no note is made.
      if (DESC_ask_vis(page_desc)) {
        if (auto fn = util().set_active_tab)
          fn(tab_control, i);
      } else {
        ERROR_note(MSG_TAB_INVISIBLE, page->mt_index);
      }
      return;
    }
  } catch (const ERROR_exception_s &) {
    ERROR_note(MSG_TAB_ERROR, page->mt_index);
  }
}

// `page` is a page number counted from 0, not a descriptor. Nothing is done unless the tab
// control's dialog is active.
void DESC_set_focus_in_tab_page(KVUI_descriptor_s *tab_control, int page) {
  if (tab_control == nullptr || tab_control->type != KVUI_BEGIN_TAB_CONTROL ||
      tab_control->dialog < 0 || !DLG__is_active(tab_control->dialog))
    return;
  const KVUI_tab_control_options_s &tabs = tab_control->options.tab_control;
  if (tabs.num_pages <= 0 || tabs.page_desc_indices == nullptr || page < 0 ||
      page >= tabs.num_pages)
    return;
  const items_s items = dialog_items(tab_control);
  const int begin = tabs.page_desc_indices[page];
  if (begin < 0 || begin >= items.count)
    return;
  // A page's items run from just after its begin item up to the next page's begin item. For the
  // last page they run up to the first END_TAB after it, or to the end of the dialog. Example:
  // indices {4, 9} with page 0 give items 5 to 8, a count of 4.
  int end = items.count;
  if (page + 1 < tabs.num_pages) {
    end = std::min(tabs.page_desc_indices[page + 1], items.count);
  } else {
    for (int i = begin + 1; i < items.count; ++i)
      if (items.first[i].type == KVUI_END_TAB) {
        end = i;
        break;
      }
  }
  const int count = end - (begin + 1);
  // A page with nothing between its bounds gets no traversal.
  if (count > 0)
    DESC_do_first_traversal(&items.first[begin + 1], count);
}

// =============================================================================
// Layout notifications
// =============================================================================
// An item without a layout control has nobody to tell.
void DESC_size_changing(KVUI_descriptor_s *desc) {
  if (desc != nullptr && desc->control != nullptr)
    desc->control->OnSizeChanging();
}
void DESC_size_changed(KVUI_descriptor_s *desc) {
  if (desc != nullptr && desc->control != nullptr)
    desc->control->OnSizeChanged();
}
void DESC_attachments_changing(KVUI_descriptor_s *desc) {
  if (desc != nullptr && desc->control != nullptr)
    desc->control->OnAttachmentsChanging();
}
void DESC_attachments_changed(KVUI_descriptor_s *desc) {
  if (desc != nullptr && desc->control != nullptr)
    desc->control->OnAttachmentsChanged();
}
void DESC_visibility_changing(KVUI_descriptor_s *desc) {
  if (desc != nullptr && desc->control != nullptr)
    desc->control->OnVisibilityChanging();
}
void DESC_visibility_changed(KVUI_descriptor_s *desc) {
  if (desc != nullptr && desc->control != nullptr)
    desc->control->OnVisibilityChanged();
}
void DESC_dialog_item_size_changing(DLG_cb_data_s *cb_data, int item) {
  // The item number is resolved through cb_data. A null cb_data gives a null item, so nothing is
  // told.
  DESC_size_changing(cb_data != nullptr ? kvUI__resolveDescriptor(cb_data, item) : nullptr);
}
void DESC_dialog_item_size_changed(DLG_cb_data_s *cb_data, int item) {
  DESC_size_changed(cb_data != nullptr ? kvUI__resolveDescriptor(cb_data, item) : nullptr);
}
