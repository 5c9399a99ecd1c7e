// Dialog bars built from items: integer, real and string fields and labels
// become the bar's items; two item types carry the bar's callbacks.
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/session/bars/dbar_internal.h"
#include <kvui/dbar.h>
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/mt_support.h>

namespace {

// Reported by count_items for a tolerated item that carries attributes; the attributes are then
// dropped and the item is still left out of the bar.
constexpr const char *UNSUPPORTED = " Unsupported dilog bar items.";
constexpr const char *ILLEGAL = "Illegal items in the dialog bar.";
constexpr const char *INVALID_TYPE = "Invalid item type (%d) sent to dialog bar ";

// Only these four types become descriptors. count_items and MT_create_dialog_bar both use it, so
// the count given to DBAR_create matches the number of descriptors built.
bool is_bar_item(int type) {
  return type == MT_INTEGER || type == MT_REAL || type == MT_STRING || type == MT_LABEL;
}

// These items only supply proc1 and data1 for the bar's callbacks. They take no descriptor slot
// and do not move the position.
bool is_bar_callback(int type) {
  return type == MT_DIALOG_BAR_TRACKING || type == MT_DIALOG_BAR_VALUE_CHANGED;
}

// Dialog-level types a bar tolerates (without element attributes).
bool is_tolerated(int type) {
  // Any type equal to one of these values, or inside one of these closed ranges, is passed over
  // quietly unless it has attributes.
  return type == 0 || type == 4 || type == 11 || type == 16 || type == 18 ||
         (type >= 20 && type <= 28) || (type >= 30 && type <= 33) || type == 35;
}

// Called only for bar items, so the default branch is reached only by MT_LABEL.
KVUI_DESCRIPTOR_TYPE descriptor_type(int type) {
  switch (type) {
  case MT_INTEGER: return KVUI_INTEGER;
  case MT_REAL: return KVUI_REAL;
  case MT_STRING: return KVUI_STRING;
  default: return KVUI_LABEL;
  }
}

// Counts the bar's items. An illegal item is reported and left out: the
// bar is built with the others.
int count_items(MT_item_s *items, int count) {
  int descriptors = 0;
  for (int i = 0; i < count; ++i) {
    MT_item_s &item = items[i];
    if (is_bar_item(item.type)) {
      ++descriptors;
    } else if (is_bar_callback(item.type)) {
      continue;
    } else if (is_tolerated(item.type)) {
      // Setting attribs to null writes into the caller's array. The item itself stays in place.
      if (item.attribs != nullptr) {
        kvui::report(std::source_location::current(), "%s", UNSUPPORTED);
        item.attribs = nullptr;
      }
    } else {
      // An illegal item is reported and not counted, so the count covers only the four bar item
      // types.
      kvui::report(std::source_location::current(), "%s", ILLEGAL);
    }
  }
  return descriptors;
}

// Looks up the descriptor just built at this position. A missing descriptor or null attributes
// leave its defaults. Callbacks are added only when present, while visibility and sensitivity are
// always copied from the attributes.
void apply_attributes(DLG_cb_data_s *bar_data, int position, const MT_element_attributes_s *a) {
  KVUI_descriptor_s *desc = DBAR_ask_item_descriptor(bar_data->index, position);
  if (desc == nullptr || a == nullptr)
    return;
  if (a->callbacks != nullptr)
    DESC_add_desc_cbs(bar_data, position, a->callbacks, a->launch_reasons);
  DESC_set_vis(desc, a->visibility);
  DESC_set_sens(desc, a->sensitivity);
}

} // namespace

void MT_init_dialog_bar_attributes(UICOM_attributes_s *attr) {
  // DBAR_init_attributes runs only when the check passes, so a null attr leaves nothing
  // initialised.
  if (ERROR_check(attr != nullptr, "attr != NULL"))
    DBAR_init_attributes(attr);
}

DLG_cb_data_s *MT_create_dialog_bar(UICOM_attributes_s *attr, int count, MT_item_s *items) {
  // The check comes before count_items, so a null array or a count of 0 or less returns null
  // without any item report.
  if (!ERROR_check(items != nullptr && count > 0, "items != NULL && count > 0"))
    return nullptr;
  // A bar without a single field or label is not made.
  const int descriptors = count_items(items, count);
  if (descriptors == 0)
    return nullptr;
  // DBAR_create fills bar and bar_data; if it fails, null is returned and nothing is built.
  int bar = DBAR__NULL_DBAR_INDEX;
  DLG_cb_data_s *bar_data = nullptr;
  if (!DBAR_create(attr, descriptors, &bar, &bar_data))
    return nullptr;
  // position counts descriptors only, while i, also passed on, is the index in the caller's array.
  // For example, items {LABEL, TRACKING, INTEGER} give positions 0 and 1 with indexes 0 and 2.
  int position = 0;
  for (int i = 0; i < count; ++i) {
    const MT_item_s &item = items[i];
    if (is_bar_item(item.type)) {
      const KVUI_DESCRIPTOR_TYPE type = descriptor_type(item.type);
      // Only non-label items have their options read as spin options. Strings then pass null spin
      // options, and labels pass no data either.
      const auto *spin = type == KVUI_LABEL ? nullptr
                                            : static_cast<const UICOM_spin_options_t *>(item.options);
      DESC_build_dialog_bar_desc(type, nullptr, item.label,
                                 type == KVUI_LABEL ? nullptr : item.data,
                                 type == KVUI_STRING ? nullptr : spin, item.pixmap, bar, i, position);
      apply_attributes(bar_data, position, item.attribs);
      ++position;
    } else if (item.type == MT_DIALOG_BAR_TRACKING) {
      // Callbacks are set in array order, so a later item of the same callback type replaces an
      // earlier one.
      DBAR_set_tracking_cb(bar, item.proc1, item.data1);
    } else if (item.type == MT_DIALOG_BAR_VALUE_CHANGED) {
      DBAR_set_modify_cb(bar, item.proc1, item.data1);
    } else {
      // Tolerated and illegal items, which count_items left out, reach this branch and are noted
      // with their type.
      kvui::note_checking(INVALID_TYPE, static_cast<int>(item.type));
    }
  }
  return bar_data;
}

void MT_show_dialog_bar_items(DLG_cb_data_s *bar_data, int count, const std::uint8_t *visible) {
  // The checks stop at the first one that fails. visible holds one byte per item, count of them.
  if (!ERROR_check(count > 0, "item_num > 0") || !ERROR_check(visible != nullptr, "items != NULL") ||
      !ERROR_check(bar_data != nullptr, "dialog_bar_data != NULL"))
    return;
  DBAR_show_items(bar_data, count, visible);
}
