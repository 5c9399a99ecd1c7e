// The selection debug dialog's two refreshes: the current context's address,
// name and gesture mask on the first page, and what a context's type
// filter admits on the type and subtype pages. Both do nothing while no
// dialog is open.
#include <iterator>
#include <string>
#include <vector>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/debug/git_dbg_internal.h"
#include "kvui/graphics/debug/git_debug_text.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/graphics/git_internal.h"
#include <kvui/dlg.h>
#include <kvui/git.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/sel.h>

namespace git::dbg {

namespace {

state_s s;
const kvui::session_registration reg{"selection debug dialog", [] { s = state_s{}; }};

// A context is shown by its address; a null one as a null address.
std::string address_text(const KVUI_selection_s *context) {
  return kvui::format("%p", static_cast<const void *>(context));
}

// A context without a name shows a single blank.
std::string name_text(const KVUI_selection_s *context) {
  const std::string name = debug_name_text(context);
  return name.empty() ? std::string(" ") : name;
}

void set_text(DLG_cb_data_s *d, int item, const std::string &text) {
  MT_set_item_value(d, item, text.c_str(), false);
}

void set_number(DLG_cb_data_s *d, int item, int number) { MT_set_item_value(d, item, &number, false); }

// Selects exactly the rows `selected` says, and shows the first selected
// row at the top of the list (the list stays where it is when none is).
void show_selected_rows(DLG_cb_data_s *d, int item, const std::vector<bool> &selected) {
  mtDeselectAllListItems(d, item);
  int first = -1;
  for (std::size_t row = 0; row < selected.size(); ++row) {
    if (!selected[row])
      continue;
    const int position = static_cast<int>(row) + 1;
    mtSelectFromListItem(d, item, position, 0);
    if (first < 0)
      first = position;
  }
  if (first > 0)
    mtSetListPosition(d, item, first);
}

// The rows of a table whose number is set among the filter's words.
template <class Rows>
std::vector<bool> admitted_rows(const Rows &rows, const std::uint32_t *words, std::size_t word_count) {
  std::vector<bool> selected;
  selected.reserve(rows.size());
  for (const row_s &row : rows)
    selected.push_back(bit_set(words, word_count, row.value));
  return selected;
}

int count_of(const std::vector<bool> &selected) {
  int count = 0;
  for (bool on : selected)
    count += on ? 1 : 0;
  return count;
}

} // namespace

state_s &state() { return s; }

DLG_cb_data_s *open_dialog() {
  if (s.dialog == nullptr)
    return nullptr;
  const KVUI_dialog_header_s *header = DLG__ask_header(s.dialog->index);
  if (header == nullptr || header->status != DLG_HEADER_ACTIVE) {
    s.dialog = nullptr;
    return nullptr;
  }
  return DLG_ask_cb_data(s.dialog->index);
}

} // namespace git::dbg

using git::dbg::s;

void GIT_DBG__update_context() {
  DLG_cb_data_s *d = git::dbg::open_dialog();
  const unsigned serving = s.dialog != nullptr ? s.dialog->serial : 0;
  if (serving != s.context_served) {
    s.context_shown = nullptr;
    s.mask_shown.reset();
  }
  s.context_served = serving;
  if (d == nullptr)
    return;
  KVUI_selection_s *c = SEL_ask_current_selection_context();
  if (c != s.context_shown)
    git::dbg::set_text(d, git::dbg::CONTEXT_ADDRESS, git::dbg::address_text(c));
  git::dbg::set_text(d, git::dbg::CONTEXT_NAME, git::dbg::name_text(c));
  if (c == nullptr) {
    mtDeselectAllListItems(d, git::dbg::GESTURE_LIST);
    s.context_shown = nullptr;
    s.mask_shown.reset();
    return;
  }
  if (s.mask_shown != c->type) {
    std::vector<bool> set;
    for (const git::dbg::row_s &row : git::dbg::gesture_rows())
      set.push_back((c->type & row.value) != 0);
    git::dbg::show_selected_rows(d, git::dbg::GESTURE_LIST, set);
    s.mask_shown = c->type;
  }
  s.context_shown = c;
}

void GIT_DBG__update_selection(KVUI_selection_s *context) {
  DLG_cb_data_s *d = git::dbg::open_dialog();
  const unsigned serving = s.dialog != nullptr ? s.dialog->serial : 0;
  if (serving != s.selection_served)
    s.selection_shown = nullptr;
  s.selection_served = serving;
  if (d == nullptr)
    return;
  KVUI_selection_s *c = context != nullptr ? context : SEL_ask_current_selection_context();
  if (c != s.selection_shown) {
    const std::string address = git::dbg::address_text(c);
    git::dbg::set_text(d, git::dbg::TYPES_ADDRESS, address);
    git::dbg::set_text(d, git::dbg::SUBTYPES_ADDRESS, address);
    s.selection_shown = c;
  }
  const std::string name = git::dbg::name_text(c);
  git::dbg::set_text(d, git::dbg::TYPES_NAME, name);
  git::dbg::set_text(d, git::dbg::SUBTYPES_NAME, name);
  std::vector<bool> types(git::dbg::type_rows().size(), false);
  std::vector<bool> subtypes(git::dbg::subtype_rows().size(), false);
  if (c != nullptr) {
    types = git::dbg::admitted_rows(git::dbg::type_rows(), c->filter.types, std::size(c->filter.types));
    subtypes = git::dbg::admitted_rows(git::dbg::subtype_rows(), c->filter.subtypes,
                                       std::size(c->filter.subtypes));
  }
  git::dbg::show_selected_rows(d, git::dbg::TYPES_LIST, types);
  git::dbg::set_number(d, git::dbg::TYPES_COUNT, git::dbg::count_of(types));
  git::dbg::show_selected_rows(d, git::dbg::SUBTYPES_LIST, subtypes);
  git::dbg::set_number(d, git::dbg::SUBTYPES_COUNT, git::dbg::count_of(subtypes));
}
