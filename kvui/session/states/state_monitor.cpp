// The State Monitor dialog as both monitors build it: a first page with the
// states and how many are set, a page listing the states a named button or
// object depends on, and one page per kind of dependant that lists what
// follows a chosen state. Refreshes wait 250 ms after the last change.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/session/states/state_monitor_internal.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>

namespace kvui::sm {
namespace {

// Each call to rearm removes the pending time-out and adds a new one with this delay, so a burst
// of state changes ends in a single refresh.
constexpr unsigned REFRESH_DELAY_MS = 250;
constexpr const char *CUE = "State Monitor";
// choose_finder_state swaps these pictures and the two labels below on a finder page's toggle;
// build_items gives the toggle the unset picture and the label "Unset" to start with.
constexpr const char *SET_PICTURE = "checkbox_greencheck_sc.bmp";
constexpr const char *UNSET_PICTURE = "checkbox_unchecked_sc.bmp";
constexpr const char *SET_LABEL = "State is currently set";
constexpr const char *UNSET_LABEL = "State is NOT currently set";

// The role stored in each role_s record, which on_callback switches on; only FINDER_STATE and
// FINDER_NAME use the record's finder index.
enum role_t { FIND, NAME, TERMS, FINDER_STATE, FINDER_NAME, PAGE_SWITCH, BACK };

// Every item callback of the dialog comes here. `client` is a role_s record owned by the monitor's
// roles_, which holds each record through a unique_ptr so the address given to the toolkit does
// not move as more roles are added. `call` is read only for a page switch.
int on_callback(DLG_cb_data_s *, void *client, void *call) {
  const auto *role = static_cast<const monitor_s::role_s *>(client);
  monitor_s &m = *role->monitor;
  switch (role->role) {
  case FIND: m.find_typed(); break;
  case NAME: m.name_entered(true); break;
  case TERMS: m.term_chosen(); break;
  case FINDER_STATE: m.finder_state_chosen(role->finder); break;
  case FINDER_NAME: m.finder_name_chosen(role->finder); break;
  case PAGE_SWITCH:
    // Without call data there is no page number to record, so page_ is left as it was.
    if (call != nullptr)
      m.page_switched(static_cast<const KVUI_property_page_switch_cb_t *>(call)->activated_page);
    break;
  case BACK: m.close(); break;
  default: break;
  }
  return 0;
}

// refresh clears the monitor's time-out pointer before doing anything else, so a later close or
// rearm does not remove a time-out that has already fired.
unsigned refresh_due(void *client) {
  static_cast<monitor_s *>(client)->refresh();
  return 0; // once; the next change arms a new one
}

// Each byte goes through unsigned char before toupper, so bytes above 127 do not reach it as
// negative values. find_typed writes this text back into the field and searches the state names
// for it exactly as written.
std::string upper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The selected rows of a list, 0-based.
std::vector<int> selected_rows(DLG_cb_data_s *d, int item) {
  // mtQueryList hands back arrays that mtFreeListQuery releases; when the query fails nothing is
  // freed and no rows are returned. The toolkit's positions are 1-based, so each one is lowered by
  // one.
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  std::vector<int> rows;
  if (!mtQueryList(d, item, &items, &count, &selected, &positions, &selected_count))
    return rows;
  for (int i = 0; positions != nullptr && i < selected_count; ++i)
    rows.push_back(positions[i] - 1);
  mtFreeListQuery(d, item, items, count, selected, positions, selected_count);
  return rows;
}

// The list is emptied first, so an empty `labels` leaves it empty. The char pointers point into
// `labels` and are valid only while it lives and is unchanged, and here that covers only the
// insert call.
void fill_list(DLG_cb_data_s *d, int item, const std::vector<std::string> &labels) {
  mtDeleteAllListItems(d, item);
  std::vector<char *> pointers;
  pointers.reserve(labels.size());
  for (const std::string &label : labels)
    pointers.push_back(const_cast<char *>(label.c_str()));
  if (!pointers.empty())
    mtInsertListItems(d, item, 0, pointers.data(), static_cast<int>(pointers.size()), false);
}

// All rows are deselected first, so any row now false loses its selection. Row r of `selected` is
// toolkit item r + 1.
void select_rows(DLG_cb_data_s *d, int item, const std::vector<bool> &selected) {
  mtDeselectAllListItems(d, item);
  for (std::size_t row = 0; row < selected.size(); ++row)
    if (selected[row])
      mtSelectFromListItem(d, item, static_cast<int>(row) + 1, 0);
}

} // namespace

// A token equal to `and_token` takes back the last term and joins it, with " AND ", to whatever
// comes before the next name, and that name's state becomes the entry's state. With names S3 and
// S5, the tokens [3, AND, NOT, 5] run like this: 3 gives "S3"; AND moves it into pending as "S3
// AND "; NOT makes that "S3 AND NOT "; 5 gives one entry, "S3 AND NOT S5", with state 5. Pending
// text left when the tokens run out is dropped.
std::vector<monitor_term_s> read_terms(const int *tokens, int count, int not_token,
                                       int and_token,
                                       const std::function<std::string(int)> &name_of) {
  std::vector<monitor_term_s> terms;
  std::string pending; // "NOT " and "<name> AND " waiting for the next name
  for (int i = 0; tokens != nullptr && i < count; ++i) {
    const int token = tokens[i];
    if (token == not_token) {
      pending += "NOT ";
    } else if (token == and_token) {
      if (!terms.empty()) {
        // An AND that comes before any term adds nothing to pending.
        pending = terms.back().label + " AND " + pending;
        terms.pop_back();
      }
    } else if (token > 0) {
      terms.push_back({pending + name_of(token), token});
      pending.clear();
    }
  }
  return terms;
}

monitor_s::monitor_s(std::unique_ptr<monitor_source_s> source) : source_(std::move(source)) {}

// The dialog and its time-out belong to the session: a session reset has
// already dropped both when the monitor goes.
monitor_s::~monitor_s() = default;

// The dialog handle also serves as the callback data that the mt item calls take.
DLG_cb_data_s *monitor_s::data() const { return static_cast<DLG_cb_data_s *>(handle_); }

// The returned index stays valid as items_ grows, though pointers into items_ would not, which is
// why the monitor's fields keep indices.
int monitor_s::add(MT_item_s item) {
  items_.push_back(item);
  return static_cast<int>(items_.size()) - 1;
}

// add_callback sets the callbacks on the item held in items_, so it must run before open passes
// items_ to the dialog. The list ends with its KVUI_NULL_REASON entry.
void monitor_s::add_callback(int index, int reason, int role, int finder) {
  roles_.push_back(std::make_unique<role_s>(role_s{this, role, finder}));
  const KVUI_cb_list_s list[] = {{reason, on_callback, roles_.back().get(), 0, 1},
                                 {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&items_[static_cast<std::size_t>(index)], list);
}

// Pages are built in a fixed order: the states page is page 0, the terms page is page 1, and
// finder f gets page 2 + f. page_, refresh and term_chosen all count pages this way.
void monitor_s::build_items() {
  // finders_ is sized before any item is built because items take the addresses of each finder's
  // value fields; growing the vector afterwards would move those fields.
  finders_.assign(static_cast<std::size_t>(source_->finder_count()), finder_items_s{});
  add(kvui::mt::build::item(MT_BEGIN_PROPERTY_PAGE, "Display States"));
  label_item_ = add(kvui::mt::build::item(MT_LABEL, ""));
  // Without a find field, find_item_ stays -1 and no FIND callback is registered, so find_typed
  // never runs.
  if (source_->has_find_field()) {
    find_item_ = add(kvui::mt::build::item(MT_STRING, "Find", find_text_));
    add_callback(find_item_, KVUI_VALUE_CHANGED_REASON, FIND, 0);
  }
  states_item_ = add(kvui::mt::build::item(MT_LIST_MULTIPLE_SELECT, "", &states_value_));
  add(kvui::mt::build::item(MT_END_PROPERTY_PAGE));

  terms_page_ = add(kvui::mt::build::item(MT_BEGIN_PROPERTY_PAGE, "Find States on Button"));
  name_item_ = add(kvui::mt::build::item(MT_STRING, source_->name_label(), name_text_));
  add_callback(name_item_, KVUI_ACTIVATE_REASON, NAME, 0);
  terms_item_ = add(kvui::mt::build::item(MT_LIST_MULTIPLE_SELECT, "", &terms_value_));
  add_callback(terms_item_, KVUI_VALUE_CHANGED_REASON, TERMS, 0);
  add(kvui::mt::build::item(MT_END_PROPERTY_PAGE));

  for (int f = 0; f < source_->finder_count(); ++f) {
    finder_items_s &finder = finders_[static_cast<std::size_t>(f)];
    finder.page = add(kvui::mt::build::item(MT_BEGIN_PROPERTY_PAGE, source_->finder_title(f)));
    finder.states = add(kvui::mt::build::item(MT_LIST_SINGLE_SELECT, "", &finder.states_value));
    add_callback(finder.states, KVUI_VALUE_CHANGED_REASON, FINDER_STATE, f);
    // The toggle is built as a local item so that its picture can be set before it is added.
    MT_item_s toggle = kvui::mt::build::item(MT_TOGGLE_BUTTON, "Unset", &finder.toggle_value);
    toggle.pixmap = UNSET_PICTURE;
    finder.toggle = add(toggle);
    finder.names = add(kvui::mt::build::item(MT_LIST_SINGLE_SELECT, "", &finder.names_value));
    add_callback(finder.names, KVUI_VALUE_CHANGED_REASON, FINDER_NAME, f);
    add(kvui::mt::build::item(MT_END_PROPERTY_PAGE));
  }

  // The page-switch item and the back item each take a single proc and data pair, not a callback
  // list, so each gets its own role record here.
  roles_.push_back(std::make_unique<role_s>(role_s{this, PAGE_SWITCH, 0}));
  MT_item_s page_switch = kvui::mt::build::item(MT_PROPERTY_PAGE_SWITCH_CB);
  page_switch.proc1 = on_callback;
  page_switch.data1 = roles_.back().get();
  add(page_switch);
  roles_.push_back(std::make_unique<role_s>(role_s{this, BACK, 0}));
  MT_item_s back = kvui::mt::build::item(MT_BACK);
  back.proc1 = on_callback;
  back.data1 = roles_.back().get();
  add(back);
}

// If the monitor is already open, open only restarts the refresh. A monitor whose items were built
// before returns false and builds nothing. If the dialog is not managed at creation, it is shown
// here with the given placement kind.
bool monitor_s::open(bool managed_at_creation, int placement_kind) {
  if (is_open()) {
    rearm();
    return true;
  }
  if (!items_.empty())
    return false; // had its dialog: its owner makes a new monitor
  build_items();
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  handle_ = MT_create_persistent_dialog(CUE, "", static_cast<int>(items_.size()), items_.data(),
                                        &attributes, managed_at_creation);
  // items_ is already built at this point, so after a failed creation any later open on this
  // object returns false.
  if (handle_ == nullptr)
    return false;
  if (!managed_at_creation) {
    MT_persistent_attributes_s show;
    MT_init_persistent_attr(&show);
    show.position_kind = placement_kind;
    MT_show_persistent_dialog(handle_, &show);
  }
  // The dialog opens on page 0, and the search position is reset, before the lists are filled.
  MT_set_active_property_page(handle_, 0);
  page_ = 0;
  find_row_ = -1;
  fill_states_page();
  return true;
}

// Clearing the handle makes is_open false, so a later rearm does nothing.
void monitor_s::close() {
  if (refresh_timeout_ != nullptr)
    EVT_remove_timeout(refresh_timeout_);
  refresh_timeout_ = nullptr;
  if (is_open())
    MT_delete_persistent_dialog(handle_);
  handle_ = nullptr;
}

// A handle whose dialog header is missing or not active counts as closed, even while handle_ is
// still set.
bool monitor_s::is_open() const {
  if (handle_ == nullptr)
    return false;
  const KVUI_dialog_header_s *header = DLG__ask_header(data()->index);
  return header != nullptr && header->status == DLG_HEADER_ACTIVE;
}

void monitor_s::rearm() {
  if (!is_open())
    return;
  if (refresh_timeout_ != nullptr)
    EVT_remove_timeout(refresh_timeout_);
  refresh_timeout_ = EVT_add_timeout(refresh_due, this, REFRESH_DELAY_MS);
}

// The finder lists start at first_finder_state(), so finder row r is state r +
// first_finder_state(). With 0, row 0 is state 0; with 1, row 0 is state 1.
void monitor_s::fill_states_page() {
  DLG_cb_data_s *d = data();
  std::vector<std::string> names;
  for (int state = 1; state <= source_->last_state(); ++state)
    names.push_back(source_->state_name(state));
  fill_list(d, states_item_, names);
  show_set_states();
  std::vector<std::string> finder_names;
  for (int state = source_->first_finder_state(); state <= source_->last_state(); ++state)
    finder_names.push_back(source_->state_name(state));
  for (const finder_items_s &finder : finders_)
    fill_list(d, finder.states, finder_names);
}

// The first page's selection follows the states that are on, and its label
// counts them.
void monitor_s::show_set_states() {
  DLG_cb_data_s *d = data();
  std::vector<bool> on;
  int set = 0;
  for (int state = 1; state <= source_->last_state(); ++state) {
    on.push_back(source_->is_on(state));
    set += on.back() ? 1 : 0;
  }
  select_rows(d, states_item_, on);
  char label[64];
  // With 2 states on and a total of 5, the label reads "2 of 5 set states".
  std::snprintf(label, sizeof label, "%d of %d set states", set, source_->label_total());
  mtChangeItemLabel(d, label_item_, label);
}

// This runs on every change of the field. The search starts at the row after the last match and
// does not wrap past the end. For example, with 10 rows and a last match at row 3, it tries rows 4
// to 9, and if none matches the list does not move. Only when the last match was the final row
// does the search start again at row 0. Row r shows state r + 1.
void monitor_s::find_typed() {
  DLG_cb_data_s *d = data();
  KVUI_value_cb_s value{};
  mtAskItemValue(d, find_item_, &value);
  const std::string wanted = upper(value.string_value);
  MT_set_item_value(d, find_item_, wanted.c_str(), false);
  if (wanted.empty())
    return;
  const int rows = source_->last_state();
  const int start = find_row_ + 1 >= rows ? 0 : find_row_ + 1;
  for (int row = start; row < rows; ++row)
    if (source_->state_name(row + 1).find(wanted) != std::string::npos) {
      find_row_ = row;
      mtSetListPosition(d, states_item_, row + 1);
      return;
    }
}

// The entries and their selection are kept so that term_chosen can tell which row the user
// toggled. A row is selected when its entry's last state is on.
void monitor_s::show_terms(const std::vector<monitor_term_s> &terms) {
  DLG_cb_data_s *d = data();
  terms_ = terms;
  std::vector<std::string> labels;
  terms_selected_.clear();
  for (const monitor_term_s &term : terms_) {
    labels.push_back(term.label);
    terms_selected_.push_back(source_->is_on(term.state));
  }
  fill_list(d, terms_item_, labels);
  select_rows(d, terms_item_, terms_selected_);
}

// An empty or unknown name empties the list. The user is told the name is unknown only when they
// entered it themselves, not when a refresh or a finder page fills the field.
void monitor_s::name_entered(bool from_user) {
  KVUI_value_cb_s value{};
  mtAskItemValue(data(), name_item_, &value);
  std::vector<monitor_term_s> terms;
  const std::string name = value.string_value;
  const bool known = !name.empty() && source_->terms_of(name, &terms);
  show_terms(terms);
  if (!known && from_user)
    source_->refuse_name();
}

// The entry the user changed is the one whose selection differs from what
// the monitor last showed.
void monitor_s::term_chosen() {
  // The first row whose selection differs from what was last shown is taken as the user's choice.
  // For example, shown [on, off, off] and now [on, on, off] gives row 1. The dialog then moves to
  // the first finder page, page 2, and selects that entry's state there.
  std::vector<bool> now(terms_selected_.size(), false);
  for (int row : selected_rows(data(), terms_item_))
    if (row >= 0 && row < static_cast<int>(now.size()))
      now[static_cast<std::size_t>(row)] = true;
  const auto changed = std::mismatch(now.begin(), now.end(), terms_selected_.begin());
  terms_selected_ = now;
  if (changed.first == now.end() || finders_.empty())
    return;
  const auto row = static_cast<std::size_t>(changed.first - now.begin());
  show_page(finders_[0].page, 2);
  choose_finder_state(0, terms_[row].state);
}

// A state below first_finder_state() or above last_state() is ignored. For example, with a first
// finder state of 1, state 3 is row 2, which is list item 3.
void monitor_s::choose_finder_state(int f, int state) {
  DLG_cb_data_s *d = data();
  finder_items_s &finder = finders_[static_cast<std::size_t>(f)];
  const int row = state - source_->first_finder_state();
  if (row < 0 || state > source_->last_state())
    return;
  mtDeselectAllListItems(d, finder.states);
  mtSelectFromListItem(d, finder.states, row + 1, 0);
  // State 0 is never put to is_on; it always shows as unset.
  const bool on = state > 0 && source_->is_on(state);
  const int shown = on ? 1 : 0;
  MT_set_item_value(d, finder.toggle, &shown, false);
  MT_change_pixmap(d, finder.toggle, on ? SET_PICTURE : UNSET_PICTURE);
  mtChangeItemLabel(d, finder.toggle, on ? SET_LABEL : UNSET_LABEL);
  finder.shown_names = source_->names_on_state(f, state);
  fill_list(d, finder.names, finder.shown_names);
}

// Only the first selected row is used; adding first_finder_state() turns it back into a state.
void monitor_s::finder_state_chosen(int f) {
  const std::vector<int> rows = selected_rows(data(), finders_[static_cast<std::size_t>(f)].states);
  if (!rows.empty())
    choose_finder_state(f, rows.front() + source_->first_finder_state());
}

// The row is looked up in shown_names, the names as they were when the list was filled. Choosing a
// name opens the terms page and fills the name field with it; the name is not refused if the
// source does not know it.
void monitor_s::finder_name_chosen(int f) {
  const finder_items_s &finder = finders_[static_cast<std::size_t>(f)];
  const std::vector<int> rows = selected_rows(data(), finder.names);
  if (rows.empty() || rows.front() >= static_cast<int>(finder.shown_names.size()))
    return;
  const std::string name = finder.shown_names[static_cast<std::size_t>(rows.front())];
  show_page(terms_page_, 1);
  MT_set_item_value(data(), name_item_, name.c_str(), false);
  name_entered(false);
}

// page_ is set here so that refresh knows which page is showing after a programmatic switch.
void monitor_s::show_page(int page_item, int page) {
  MT_set_active_property_page(handle_, page_item);
  page_ = page;
}

// Switching pages restarts the refresh, so the page now showing is brought up to date after the
// delay.
void monitor_s::page_switched(int page) {
  page_ = page;
  rearm();
}

// Only pages 0 and 1 are refreshed; the finder pages keep their contents until the user chooses
// again. Every refresh of an open dialog is counted, and STATE__ask_monitor_refreshes reads that
// count.
void monitor_s::refresh() {
  refresh_timeout_ = nullptr;
  if (!is_open())
    return;
  ++refreshes_;
  if (page_ == 0)
    show_set_states();
  else if (page_ == 1)
    name_entered(false);
}

} // namespace kvui::sm
