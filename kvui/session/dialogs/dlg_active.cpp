// The live dialogs: the current and the top dialog, the dialog shown in a
// tile dialog or owning a descriptor or a selection context, their tiles
// and areas, and the property pages of a live dialog.
#include <functional>

#include "basesvc/errors/error.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg_run.h>
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include "kvui/session/dialogs/stack/dlg_stack_internal.h"
#include "winlayer/dialogs/dlg_tables.h"

using namespace kvui::dlg_stack;

namespace {

// Calls `fn(dialog, header)` for each active dialog from the front of the
// Active List until it answers true; answers that dialog, or
// DLG_NULL_DIALOG.
template <typename Fn> int first_active(Fn fn) {
  // The walk callback captures nothing, so the caller's predicate and the result travel to it
  // through the data pointer; found starts as DLG_NULL_DIALOG and stays so when no dialog matches.
  struct walk_s {
    Fn *fn;
    int found;
  } walk{&fn, DLG_NULL_DIALOG};
  DLG__walk_active_list(
      [](DLG_list_elem_s *, int dialog, unsigned, void *data) {
        auto *w = static_cast<walk_s *>(data);
        KVUI_dialog_header_s *header = header_of(dialog);
        if (header == nullptr || !(*w->fn)(dialog, header))
          return false;
        w->found = dialog;
        return true;
      },
      &walk);
  return walk.found;
}

// Answers the header only while its status is DLG_HEADER_ACTIVE, so both an unknown dialog and a
// dialog that exists but is no longer live give null.
KVUI_dialog_header_s *active_header(int dialog) {
  KVUI_dialog_header_s *header = header_of(dialog);
  return header != nullptr && header->status == DLG_HEADER_ACTIVE ? header : nullptr;
}

// The header of a live dialog with property pages, and its tile dialog.
KVUI_dialog_header_s *paged_header(int dialog) {
  KVUI_dialog_header_s *header = active_header(dialog);
  return header != nullptr && header->property_page_number > 0 &&
                 header->tile_dialog != TILE_NULL_DIALOG_INDEX
             ? header
             : nullptr;
}

// The descriptors of a header form the range [descriptors, descriptors + nextAvailable); with
// nextAvailable 3 the pointers first, first+1 and first+2 match and first+3 does not.
bool holds_descriptor(const KVUI_dialog_header_s *header, const KVUI_descriptor_s *descriptor) {
  const KVUI_descriptor_s *first = header->descriptors;
  if (first == nullptr)
    return false;
  // With no count, only the first descriptor itself is taken as held.
  if (header->nextAvailable <= 0)
    return descriptor == first;
  // std::less and std::less_equal give a total order even for pointers into unrelated arrays,
  // which the built-in comparisons do not promise, since every active dialog's array is tested
  // here.
  const std::less_equal<const KVUI_descriptor_s *> at_or_before;
  const std::less<const KVUI_descriptor_s *> before;
  return at_or_before(first, descriptor) && before(descriptor, first + header->nextAvailable);
}

} // namespace

// Persistent dialogs are passed over, so the answer is DLG_NULL_DIALOG when only persistent
// dialogs are live.
int DLG_ask_current() {
  return first_active([](int, const KVUI_dialog_header_s *h) {
    return h->dialog_class != KVUI_DIALOG_CLASS_PERSISTENT;
  });
}

int DLG_find_top() {
  int count = 0;
  int found = DLG_NULL_DIALOG;
  // The result of first_active is not used: in checking runs the predicate never answers true, so
  // the walk covers the whole list while found keeps the first top dialog. With top dialogs second
  // and fifth on the list, found is the second and count ends at 2.
  first_active([&](int dialog, const KVUI_dialog_header_s *h) {
    if (h->top && count++ == 0)
      found = dialog;
    // Checking runs count them all; otherwise the first one will do.
    return count > 0 && !checking();
  });
  // Outside checking runs the walk stops at the first top dialog, so count never passes 1 and this
  // report is reached only in checking runs.
  if (count > 1) {
    DLG_print_lists(false, false);
    report(std::source_location::current(), text::MANY_TOP_DIALOGS, count);
  }
  return found;
}

bool DLG__is_active(int dialog) {
  const KVUI_dialog_header_s *header = DLG__ask_header(dialog);
  return header != nullptr && header->status == DLG_HEADER_ACTIVE;
}

// The null dialog is refused before any header lookup is made.
bool DLG_is_dialog_active(int dialog) {
  return dialog != DLG_NULL_DIALOG && DLG__is_active(dialog);
}

// Every active dialog's descriptor range is searched; a descriptor of an inactive dialog answers
// false, as does a null descriptor after it is logged.
bool DLG_is_active_descriptor(const KVUI_descriptor_s *descriptor) {
  if (!ERROR_check(descriptor != nullptr, "descriptor != NULL"))
    return false;
  return first_active([descriptor](int, const KVUI_dialog_header_s *h) {
           return holds_descriptor(h, descriptor);
         }) != DLG_NULL_DIALOG;
}

// The front of the Active List wins when more than one active dialog holds the same tile dialog.
int DLG__find_active_tile_dialog(TILE_dialog_index_t tile_dialog) {
  return first_active(
      [tile_dialog](int, const KVUI_dialog_header_s *h) { return h->tile_dialog == tile_dialog; });
}

unsigned DLG__find_active_tile_dialog_id(TILE_dialog_index_t tile_dialog) {
  // When no active dialog shows the tile dialog, or it has no header, the null dialog id is
  // answered.
  const KVUI_dialog_header_s *header = header_of(DLG__find_active_tile_dialog(tile_dialog));
  return header != nullptr ? header->dialog_id : DLG_NULL_DIALOG_ID;
}

int DLG__find_active_selection_dialog(const KVUI_selection_s *selection) {
  // Selections are matched by address, not by content.
  return first_active(
      [selection](int, const KVUI_dialog_header_s *h) { return h->selection == selection; });
}

// The dialog need not be active here; any dialog with a header and a tile dialog answers its tile.
TILE__tile_s *DLG_ask_tile(int dialog) {
  const KVUI_dialog_header_s *header = header_of(dialog);
  if (header == nullptr || header->tile_dialog == TILE_NULL_DIALOG_INDEX)
    return nullptr;
  return TILE_ask_dialog_tile(header->tile_dialog);
}

void DLG_flash_dialog(int dialog) {
  const KVUI_dialog_header_s *header = header_of(dialog);
  // Only a dialog whose dialog_vis is zero and whose tile dialog is live is flashed.
  if (header == nullptr || header->dialog_vis != 0 || !is_live(header->tile_dialog))
    return;
  // The widgets are unmanaged and then managed again, in that order, so the tile dialog ends
  // managed.
  TILE_unmanage_widgets(header->tile_dialog, TILE_WIDGETS_WHOLE);
  TILE_manage_widgets(header->tile_dialog, TILE_WIDGETS_WHOLE);
}

// An inactive dialog is reported and answers false; otherwise the area is written whenever the
// caller gives a place for it, even when it is TILE_NO_AREA.
bool DLG_ask_area(TILE_area_t *area, int dialog) {
  const KVUI_dialog_header_s *header = active_header(dialog);
  if (header == nullptr) {
    report(std::source_location::current(), text::AREA_NOT_ACTIVE, dialog);
    return false;
  }
  const TILE_area_t found = header->tile_dialog != TILE_NULL_DIALOG_INDEX
                                ? TILE_ask_dialog_area(header->tile_dialog)
                                : TILE_NO_AREA;
  if (area != nullptr)
    *area = found;
  // Only values above TILE_NO_AREA count as a real area.
  return found > TILE_NO_AREA;
}

// A persistent dialog is matched on its class, its id and its input_field flag, with any non-zero
// flag taken as true; dialog may be null to ask only whether one exists.
bool DLG_ask_persistent_dialog_index(unsigned dialog_id, bool input_field, int *dialog) {
  if (dialog_id == DLG_NULL_DIALOG_ID)
    return false;
  const int found = first_active([&](int, const KVUI_dialog_header_s *h) {
    return h->dialog_class == KVUI_DIALOG_CLASS_PERSISTENT && h->dialog_id == dialog_id &&
           (h->input_field != 0) == input_field;
  });
  if (found == DLG_NULL_DIALOG)
    return false;
  if (dialog != nullptr)
    *dialog = found;
  return true;
}

int DLG_ask_dialog_width_percent() {
  int percent = DLG_DEFAULT_DIALOG_WIDTH_PERCENT;
  // A missing customer default and an out-of-range one both fall back to the default; a value
  // equal to either bound is kept.
  if (!ask_customer_default_int(DLG_DIALOG_WIDTH_PERCENT_DEFAULT, &percent))
    return DLG_DEFAULT_DIALOG_WIDTH_PERCENT;
  if (percent < DLG_MIN_DIALOG_WIDTH_PERCENT || percent > DLG_MAX_DIALOG_WIDTH_PERCENT) {
    ERROR_lprintf("%s\n", DESC_translate_string(text::WIDTH_PERCENT_RANGE));
    return DLG_DEFAULT_DIALOG_WIDTH_PERCENT;
  }
  return percent;
}

DLG_cb_data_s *DLG_ask_text_with_focus(int *item) {
  // The answer comes from the windowing layer's dialog table, and is null when that table or its
  // slot is absent.
  const DLG_dialog_table_s *table = DLG__ask_dialog_table();
  if (table == nullptr || table->ask_text_with_focus == nullptr)
    return nullptr;
  return table->ask_text_with_focus(item);
}

namespace {
void reconstruct(const KVUI_dialog_header_s *header) {
  // Headers without descriptors or with no count are left alone.
  if (header->descriptors != nullptr && header->nextAvailable > 0)
    DESC_reconstruct_dialog(header->descriptors, header->nextAvailable);
}
} // namespace

void DLG_reconfig_composite_tile_dialog(TILE_dialog_index_t tile_dialog) {
  // Only the front active dialog showing this tile dialog is rebuilt.
  if (const KVUI_dialog_header_s *header = header_of(DLG__find_active_tile_dialog(tile_dialog)))
    reconstruct(header);
}

void DLG_reconstruct_all_active_dialogs() {
  // The predicate always answers false, so every active dialog is visited, and only those whose
  // descriptors include a group are rebuilt.
  first_active([](int dialog, const KVUI_dialog_header_s *h) {
    if (h->descriptors != nullptr && h->nextAvailable > 0 && DESC_does_dialog_have_group(dialog))
      reconstruct(h);
    return false;
  });
}

// ---- Property pages ----
int DLG_ask_active_property_page(int dialog) {
  // Answers -1 for a dialog without live property pages, or when the tile layer gives a negative
  // page, which is also logged. Otherwise the tile layer's page index is turned back into an item
  // number.
  const KVUI_dialog_header_s *header = paged_header(dialog);
  if (header == nullptr)
    return -1;
  const int page = TILE_ask_active_property_page(header->tile_dialog);
  if (!ERROR_check(page >= 0, "page >= 0"))
    return -1;
  return DLG_ask_item_number_for_page_index(dialog, page);
}

void DLG_set_active_property_page(int dialog, int mt_item, int flag) {
  const KVUI_dialog_header_s *header = paged_header(dialog);
  if (header == nullptr)
    return;
  // The item number is turned into the tile layer's page index; an item that is no page is
  // reported in checking runs and changes nothing.
  const int page = DLG_ask_page_index_for_item_number(dialog, mt_item);
  if (page < 0) {
    kvui::report_checking(std::source_location::current(), "%s", text::NOT_A_PAGE);
    return;
  }
  TILE_set_active_property_page(header->tile_dialog, page, flag);
}

const char *DLG_ask_property_page_title(int dialog, int mt_item) {
  const KVUI_dialog_header_s *header = paged_header(dialog);
  if (header == nullptr || header->attributes.property_titles == nullptr)
    return nullptr;
  const int page = DLG_ask_page_index_for_item_number(dialog, mt_item);
  // The page index is bounds-checked against property_page_number before the titles array is
  // indexed.
  if (page < 0 || page >= header->property_page_number)
    return nullptr;
  return header->attributes.property_titles[page];
}

bool DLG_ask_property_page_sensitivity(int dialog, int mt_item) {
  const KVUI_dialog_header_s *header = paged_header(dialog);
  if (header == nullptr)
    return false;
  const int page = DLG_ask_page_index_for_item_number(dialog, mt_item);
  // An item that is no page answers false without asking the tile layer.
  return page >= 0 && TILE_ask_item_sensitivity(header->tile_dialog, page);
}
