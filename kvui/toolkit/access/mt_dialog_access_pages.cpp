// Run-time dialog access: property pages. A page is either a tab page of a
// tab control (a KVUI_BEGIN_TAB descriptor and its items up to the matching
// KVUI_END_TAB) or a page of a dialog built with property pages (a range of
// the header's descriptors, with no descriptor of its own).
#include <cstdio>

#include <kvui/macro.h>
#include "kvui/toolkit/access/mt_item_access_internal.h"

using namespace kvui::mtrt;

namespace {

constexpr const char *kNotAPage = "MT index is not a property page";
// The longest text of a playback synchronisation report.
constexpr std::size_t kSyncTextSize = 133;

struct range_s {
  KVUI_descriptor_s *first = nullptr;
  int count = 0;
};

// The items of a tab page, between its begin and end descriptors.
range_s tab_page_items(KVUI_descriptor_s *page) {
  KVUI_descriptor_s *end = DESC_get_end_descriptor(page);
  if (end == nullptr || end <= page)
    return {};
  return {page + 1, static_cast<int>(end - page - 1)};
}

// The items of a page of a dialog with property pages; false when the
// number names no page.
bool property_page_items(int dialog, int item, range_s *range) {
  const int page = DLG_ask_page_index_for_item_number(dialog, item);
  if (page < 0) {
    kvui::report_checking(std::source_location::current(), "%s", kNotAPage);
    return false;
  }
  int start = 0;
  int end = 0;
  DLG_ask_property_page_item_range(dialog, page, &start, &end);
  KVUI_descriptor_s *descs = nullptr;
  int count = 0;
  DLG_ask_descriptors(dialog, &descs, &count);
  // A range beyond the dialog's descriptors holds nothing.
  if (descs == nullptr || start < 0 || end > count || end <= start)
    return true;
  *range = {descs + start, end - start};
  return true;
}

bool page_items(void *dialog_data, int item, range_s *range) {
  KVUI_descriptor_s *desc = plain_lookup(as_cb_data(dialog_data), item);
  if (desc != nullptr && desc->type == KVUI_BEGIN_TAB) {
    *range = tab_page_items(desc);
    return true;
  }
  return property_page_items(dialog_of(dialog_data), item, range);
}

// The tests of a descriptor named as a tab page; null means go no further.
KVUI_dialog_header_s *tab_page_header(void *dialog_data, const KVUI_descriptor_s *page) {
  if (page->type != KVUI_BEGIN_TAB) {
    if (MACRO_isPlayback()) {
      char found[kSyncTextSize];
      std::snprintf(found, sizeof found, "%c the type of KVUI_BEGIN_TAB, but current type is %d%c\n",
                    '"', static_cast<int>(page->type), '"');
      MACRO_sync_error("Switching Tab Page in Macro playback", nullptr, found, nullptr);
    } else {
      ERROR_check(false, "tab_desc->type == KVUI_BEGIN_TAB");
    }
  }
  KVUI_dialog_header_s *h = DLG_ask_cb_data_header(as_cb_data(dialog_data));
  if (h == nullptr)
    ERROR_internal(text::INVALID_DIALOG_DATA);
  return h;
}

// The tab control a page descriptor belongs to, null when it has none.
KVUI_descriptor_s *tab_control_of(const KVUI_dialog_header_s *h, const KVUI_descriptor_s *page) {
  const int index = page->tab_control_index;
  if (h->descriptors == nullptr || index < 0 || index >= h->nextAvailable)
    return nullptr;
  KVUI_descriptor_s *control = &h->descriptors[index];
  return control->type == KVUI_BEGIN_TAB_CONTROL ? control : nullptr;
}

} // namespace

void MT_update_property_page_item_values(void *dialog_data, int item) {
  range_s range;
  if (!page_items(dialog_data, item, &range))
    return;
  for (int i = 0; i < range.count; ++i)
    DESC_do_set_value_method(&range.first[i], nullptr);
}

void MT_update_property_page_data(void *dialog_data, int item) {
  range_s range;
  if (!page_items(dialog_data, item, &range) || range.count <= 0)
    return;
  DESC_update_application_vars(range.first, range.count);
}

int MT_ask_active_property_page(void *dialog_data) {
  const int dialog = dialog_of(dialog_data);
  if (DLG_ask_property_page_number(dialog) <= 0)
    return -1;
  const TILE_dialog_index_t tile_dialog = DLG_ask_tile_dialog(dialog);
  ERROR_check(tile_dialog != TILE_NULL_DIALOG_INDEX, "tile_dialog != TILE_NULL_DIALOG_INDEX");
  const int page = TILE_ask_active_property_page(tile_dialog);
  ERROR_check(page >= 0, "page >= 0");
  if (page < 0)
    return -1;
  return DLG_ask_item_number_for_page_index(dialog, page);
}

void MT_set_active_property_page(void *dialog_data, int item) {
  if (item == -1)
    return;
  if (KVUI_descriptor_s *page = plain_lookup(as_cb_data(dialog_data), item)) {
    KVUI_dialog_header_s *h = tab_page_header(dialog_data, page);
    if (h == nullptr)
      return;
    if (KVUI_descriptor_s *control = tab_control_of(h, page))
      DESC_set_active_tab(control, page);
    return;
  }
  const int dialog = dialog_of(dialog_data);
  if (DLG_ask_property_page_number(dialog) <= 0)
    return;
  const TILE_dialog_index_t tile_dialog = DLG_ask_tile_dialog(dialog);
  ERROR_check(tile_dialog != TILE_NULL_DIALOG_INDEX, "tile_dialog != TILE_NULL_DIALOG_INDEX");
  const int page = DLG_ask_page_index_for_item_number(dialog, item);
  if (page < 0) {
    kvui::report_checking(std::source_location::current(),
                          "Item index is not MT_BEGIN_PROPERTY_PAGE");
    return;
  }
  TILE_set_active_property_page(tile_dialog, page, true);
}

int MT_ask_page_index_for_item_number(void *dialog_data, int item) {
  KVUI_descriptor_s *page = plain_lookup(as_cb_data(dialog_data), item);
  if (page == nullptr)
    return DLG_ask_page_index_for_item_number(dialog_of(dialog_data), item);
  KVUI_dialog_header_s *h = tab_page_header(dialog_data, page);
  if (h == nullptr)
    return -1;
  const KVUI_descriptor_s *control = tab_control_of(h, page);
  if (control == nullptr)
    return -1;
  const KVUI_tab_control_options_s &pages = control->options.tab_control;
  for (int i = 0; pages.page_mt_indices != nullptr && i < pages.num_pages; ++i)
    if (pages.page_mt_indices[i] == page->mt_index)
      return i;
  return -1;
}
