// What the detailed filter's files share: the dialog's lists read and
// written, and the pages filled.
#pragma once
#include <span>
#include <string>
#include <vector>

#include <kvui/sel_dfil.h>

namespace sel::dfil {

// A list's entries and which of them are selected.
struct list_choice_s {
  std::vector<std::string> labels;
  std::vector<bool> selected;
};
list_choice_s ask_list(DLG_cb_data_s *dialog, int item);
// Replaces a list's entries, selecting those marked.
void fill_list(DLG_cb_data_s *dialog, int item, const std::vector<std::string> &labels,
               const std::vector<bool> &selected);
// The same from texts that outlive the call (no copy of each label).
void fill_list(DLG_cb_data_s *dialog, int item, std::span<const char *const> labels,
               const std::vector<bool> &selected);

void fill_type_list(KVUI_selection_s *context, DLG_cb_data_s *dialog);
void fill_detail_page(KVUI_selection_s *context, DLG_cb_data_s *dialog);

} // namespace sel::dfil
