// Property pages of a dialog: the page index table and the arithmetic that
// maps descriptors and the item numbers of page begin items to pages.
//
// An empty page (no descriptors) is a begin and an end item in the toolkit
// numbering, so consecutive empty pages are two item numbers apart.
#include <climits>
#include <optional>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include <kvui/desc.h>
#include "kvui/session/dialogs/dlg_internal.h"

namespace {

// The number of item numbers an empty page takes (its begin and end items).
constexpr int kItemsPerEmptyPage = 2;

// Descriptor indexes from `start` up to, but not including, `end`.
struct page_range_s {
  int start;
  int end;
};

// The header of an active dialog with a usable page table, else null.
KVUI_dialog_header_s *paged(int dialog) {
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  if (!h || h->property_page_number <= 0 || !h->property_page_indexes)
    return nullptr;
  return h;
}

page_range_s range_of(const KVUI_dialog_header_s *h, int page) {
  // `property_page_indexes[page]` holds the page's end, and page 0 starts at 0. For example,
  // indexes {3, 3, 7} give page 0 = 0..3, page 1 = 3..3 (empty) and page 2 = 3..7.
  const int start = page == 0 ? 0 : h->property_page_indexes[page - 1];
  return {start, h->property_page_indexes[page]};
}

// The begin item number that the first descriptor of a non-empty page
// reports; nothing when the page lies outside the dialog's descriptors.
std::optional<int> begin_number(const KVUI_dialog_header_s *h, const page_range_s &range) {
  // `start` must name an existing descriptor; otherwise no begin number is known.
  if (!h->descriptors || range.start < 0 || range.start >= h->nextAvailable)
    return std::nullopt;
  return DESC_ask_page_index(&h->descriptors[range.start]);
}

} // namespace

void DLG_set_property_page_number(int dialog, int number) {
  // `INT_MAX` is refused so that `number + 1` cannot overflow.
  if (!ERROR_check(number >= 0 && number < INT_MAX, "number >= 0"))
    return;
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  if (!h)
    return;
  // Keeps the rule that a page count is set exactly when a table exists.
  ERROR_check((h->property_page_number > 0) == (h->property_page_indexes != nullptr),
              "(header->property_page_number > 0) == (header->property_page_indexes != NULL)");
  SM_free(h->property_page_indexes);
  h->property_page_indexes = nullptr;
  h->property_page_number = 0;
  if (number > 0) {
    // `number + 1` zeroed entries, so the range setters and getters also accept `page == number`.
    h->property_page_indexes = static_cast<int *>(SM_calloc_persistent(number + 1, sizeof(int)));
    // If the allocation fails, the header is left with no pages.
    if (h->property_page_indexes)
      h->property_page_number = number;
  }
}

int DLG_ask_property_page_number(int dialog) {
  KVUI_dialog_header_s *h = DLG_ask_header(dialog);
  return h ? h->property_page_number : 0;
}

void DLG_set_property_page_item_range(int dialog, int page, int end) {
  KVUI_dialog_header_s *h = paged(dialog);
  if (!h)
    return;
  if (!ERROR_check(page >= 0 && page <= h->property_page_number,
                   "page >= 0 && page <= header->property_page_number") ||
      !ERROR_check(end >= 0 && end <= h->nextAvailable, "end <= header->nextAvailable"))
    return;
  // Only the page's end is stored; its start is the previous page's end.
  h->property_page_indexes[page] = end;
}

void DLG_ask_property_page_item_range(int dialog, int page, int *start, int *end) {
  KVUI_dialog_header_s *h = paged(dialog);
  if (!h || !ERROR_check(page >= 0 && page <= h->property_page_number,
                         "page >= 0 && page <= header->property_page_number"))
    return;
  const page_range_s range = range_of(h, page);
  if (start)
    *start = range.start;
  if (end)
    *end = range.end;
}

int DLG_ask_page_index_for_descriptor(int dialog, int desc_num) {
  if (KVUI_dialog_header_s *h = paged(dialog)) {
    for (int page = 0; page < h->property_page_number; ++page) {
      // Answers the first page whose end lies beyond `desc_num`. With indexes {3, 3, 7},
      // descriptors 3 and 4 both give page 2.
      if (h->property_page_indexes[page] > desc_num)
        return page;
    }
  }
  // Also reached for a dialog with no page table, or for a descriptor past the last page.
  ERROR_internal("The item is not in property page");
  return -1;
}

int DLG_ask_page_index_for_item_number(int dialog, int mt_item) {
  KVUI_dialog_header_s *h = paged(dialog);
  if (!h)
    return -1;
  const int pages = h->property_page_number;
  // `empty_run` counts the empty pages just before the page being looked at.
  int empty_run = 0;
  int last_full = -1;
  for (int page = 0; page < pages; ++page) {
    const page_range_s range = range_of(h, page);
    if (range.start == range.end) {
      ++empty_run;
      continue;
    }
    const std::optional<int> begin = begin_number(h, range);
    if (!begin)
      return -1;
    // Empty pages before a non-empty page sit 2 numbers apart below its begin number. With two
    // empty pages and then page 2 beginning at 10, item 10 gives page 2, item 8 gives page 1 and
    // item 6 gives page 0.
    for (int back = 0; back <= empty_run; ++back) {
      if (mt_item == *begin - kItemsPerEmptyPage * back)
        return page - back;
    }
    empty_run = 0;
    last_full = page;
  }
  // When every page is empty, begin items are 0, 2, 4 and so on; with 3 pages, item 4 gives page
  // 2, while item 6 and any odd number give -1.
  if (last_full < 0) {
    const bool even = mt_item >= 0 && mt_item % kItemsPerEmptyPage == 0;
    return even && mt_item < kItemsPerEmptyPage * pages ? mt_item / kItemsPerEmptyPage : -1;
  }
  if (empty_run > 0) {
    const page_range_s range = range_of(h, last_full);
    const std::optional<int> begin = begin_number(h, range);
    if (!begin)
      return -1;
    // Trailing empty pages start after the last non-empty page's begin number, its descriptor
    // count and 2. A last page beginning at 10 with 4 descriptors puts the following empty pages
    // at 16, 18 and so on.
    const int first = *begin + (range.end - range.start) + kItemsPerEmptyPage;
    for (int k = 0; k < empty_run; ++k) {
      if (mt_item == first + kItemsPerEmptyPage * k)
        return last_full + 1 + k;
    }
  }
  return -1;
}

int DLG_ask_item_number_for_page_index(int dialog, int page) {
  KVUI_dialog_header_s *h = paged(dialog);
  if (!h || !ERROR_check(page >= 0 && page < h->property_page_number,
                         "page >= 0 && page < header->property_page_number"))
    return -1;
  int number = 0;
  int previous_count = 0;
  // Walks pages 0 through `page`. A non-empty page takes its reported begin number; an empty page
  // adds the previous page's descriptor count and 2. An empty page after page 0 (begin 0, 3
  // descriptors) gets 5, and a further empty page gets 7.
  for (int p = 0; p <= page; ++p) {
    const page_range_s range = range_of(h, p);
    if (range.start != range.end) {
      const std::optional<int> begin = begin_number(h, range);
      if (!begin)
        return -1;
      number = *begin;
    } else if (p > 0) {
      number = number + previous_count + kItemsPerEmptyPage;
    } else {
      // An empty first page begins at 0.
      number = 0;
    }
    previous_count = range.end - range.start;
  }
  ERROR_check(number >= 0, "item_number >= 0");
  return number;
}
