// The Detailed Filtering dialog's lists as the detailed filter reads and
// fills them.
#include "basesvc/memory/sm.h"
#include "seli/model/filters/sel_dfil_internal.h"
#include <kvui/mt_support.h>

namespace sel::dfil {

// Labels come back in list order. selected has the same length and is marked from the 1-based
// positions the query returns; positions outside the list are ignored. A null dialog or a failed
// query gives an empty choice. The query's storage is handed back before returning.
list_choice_s ask_list(DLG_cb_data_s *dialog, int item) {
  list_choice_s choice;
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  if (dialog == nullptr ||
      !mtQueryList(dialog, item, &items, &count, &selected, &positions, &selected_count))
    return choice;
  for (int i = 0; i < count; ++i)
    choice.labels.emplace_back(items[i] != nullptr ? items[i] : "");
  choice.selected.assign(static_cast<std::size_t>(count), false);
  for (int i = 0; i < selected_count; ++i)
    if (positions[i] >= 1 && positions[i] <= count)
      choice.selected[static_cast<std::size_t>(positions[i] - 1)] = true;
  mtFreeListQuery(dialog, item, items, count, selected, positions, selected_count);
  return choice;
}

void fill_list(DLG_cb_data_s *dialog, int item, std::span<const char *const> labels,
               const std::vector<bool> &selected) {
  if (dialog == nullptr)
    return;
  // Old rows are removed first, so the list holds only the labels given here.
  mtDeleteAllListItems(dialog, item);
  // The rows in one call: each call is a trip through the windowing layer.
  // The layer only reads the texts.
  constexpr int AT_END = 0;
  mtInsertListItems(dialog, item, AT_END, const_cast<char **>(labels.data()), static_cast<int>(labels.size()),
                    false);
  constexpr int QUIETLY = 0;
  // Positions are 1-based. Entries past the shorter of the two sequences stay unselected, so an
  // empty selected vector selects nothing.
  for (std::size_t i = 0; i < labels.size() && i < selected.size(); ++i)
    if (selected[i])
      mtSelectFromListItem(dialog, item, static_cast<int>(i) + 1, QUIETLY);
}

void fill_list(DLG_cb_data_s *dialog, int item, const std::vector<std::string> &labels,
               const std::vector<bool> &selected) {
  // The pointers point into the caller's strings and are valid for this call only.
  std::vector<const char *> texts;
  texts.reserve(labels.size());
  for (const std::string &label : labels)
    texts.push_back(label.c_str());
  fill_list(dialog, item, std::span<const char *const>(texts), selected);
}

} // namespace sel::dfil
