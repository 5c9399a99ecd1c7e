// The user's hands on the combo boxes and option menus of the command
// widgets: the widget changes as a native one would, then tells the
// library through the callbacks it was given.
#include <algorithm>

#include "commands/headless_commands_internal.h"

namespace hl::commands {
namespace {

// Yields null when the first action with this name is of another type.
action_s *control_named(const std::string &name, int type) {
  action_s *action = first_named(name);
  return action != nullptr && action->type == type ? action : nullptr;
}

// Calls only the first callback slot, with the record's own action and client data. It does
// nothing when there is no record or no callback. The third value goes out as
// call_data.toggle_state.
void tell(action_s *action, int reason, int word, std::uint32_t third, const char *text = nullptr) {
  AMX_callbacks_record_s *record = action->callbacks;
  if (record == nullptr || record->callbacks[0] == nullptr)
    return;
  AMX_button_action_cb_s call_data;
  call_data.reason = reason;
  call_data.word = word;
  call_data.toggle_state = third;
  call_data.text = text;
  record->callbacks[0](record->action, &call_data, record->client_data[0]);
}

// Looks for an exact match and gives -1 when there is none. The callers cast this to
// std::uint32_t, so -1 arrives as all ones.
int entry_index(const action_s::control_s &control, const std::string &text) {
  const auto &entries = control.combobox_entries;
  const auto found = std::find(entries.begin(), entries.end(), text);
  return found != entries.end() ? static_cast<int>(found - entries.begin()) : -1;
}

// A positive limit cuts the text to that many bytes; zero or a negative limit keeps it whole. With
// limit 4, "Helvetica" becomes "Helv".
std::string within_limit(const action_s::control_s &control, const std::string &text) {
  return control.combobox_limit > 0 ? text.substr(0, static_cast<std::size_t>(control.combobox_limit)) : text;
}

} // namespace
} // namespace hl::commands

using namespace hl::commands;

// Acts like typing and then pressing Enter. The text is stored after truncation, then ACTIVATE
// carries the index of the matching entry, or -1 if the text matches none.
bool HL_enter_combobox_text(const std::string &name, const std::string &text) {
  action_s *box = control_named(name, AMX_ACTION_COMBOBOX);
  if (box == nullptr)
    return false;
  auto &control = box->controls();
  control.combobox_text = within_limit(control, text);
  tell(box, AMX_REASON_ACTIVATE, 1, static_cast<std::uint32_t>(entry_index(control, control.combobox_text)));
  return true;
}

// The index is checked before anything changes. A valid one copies that entry into the text and
// reports VALUE_CHANGED.
bool HL_choose_combobox_entry(const std::string &name, int index) {
  action_s *box = control_named(name, AMX_ACTION_COMBOBOX);
  if (box == nullptr || index < 0 || static_cast<std::size_t>(index) >= box->controls().combobox_entries.size())
    return false;
  box->controls().combobox_text = box->controls().combobox_entries[static_cast<std::size_t>(index)];
  tell(box, AMX_REASON_VALUE_CHANGED, 1, static_cast<std::uint32_t>(index));
  return true;
}

// Only notifies the callback; no state changes.
bool HL_drop_combobox_list(const std::string &name) {
  action_s *box = control_named(name, AMX_ACTION_COMBOBOX);
  if (box == nullptr)
    return false;
  tell(box, AMX_REASON_LIST, 1, 0);
  return true;
}

bool HL_edit_combobox_text(const std::string &name, const std::string &text) {
  action_s *box = control_named(name, AMX_ACTION_COMBOBOX);
  if (box == nullptr)
    return false;
  auto &control = box->controls();
  control.combobox_text = within_limit(control, text);
  // The callback gets a pointer into this local copy, so the pointer stays valid even if the
  // callback rewrites combobox_text.
  const std::string typed = control.combobox_text;
  tell(box, AMX_REASON_EDIT_CHANGED, 1, static_cast<std::uint32_t>(typed.size()), typed.c_str());
  // The edit ends with END, and its third value is -1.
  tell(box, AMX_REASON_EDIT_END, 1, static_cast<std::uint32_t>(-1));
  return true;
}

// The index is checked against the labels before option_selected is set. The callback gets the
// index as its word.
bool HL_choose_optionmenu_entry(const std::string &name, int index) {
  action_s *menu = control_named(name, AMX_ACTION_OPTIONDROPDOWN);
  if (menu == nullptr || index < 0 || static_cast<std::size_t>(index) >= menu->controls().option_labels.size())
    return false;
  menu->controls().option_selected = index;
  tell(menu, AMX_REASON_ACTIVATE, index, 0);
  return true;
}

// Fills only the outputs that are non-null, and returns false when the name is not a combobox.
bool HL_ask_combobox(const std::string &name, std::string *text, std::vector<std::string> *entries) {
  action_s *box = control_named(name, AMX_ACTION_COMBOBOX);
  if (box == nullptr)
    return false;
  if (text != nullptr)
    *text = box->controls().combobox_text;
  if (entries != nullptr)
    *entries = box->controls().combobox_entries;
  return true;
}

bool HL_ask_optionmenu(const std::string &name, std::vector<std::string> *entries, int *selected) {
  action_s *menu = control_named(name, AMX_ACTION_OPTIONDROPDOWN);
  if (menu == nullptr)
    return false;
  if (entries != nullptr)
    *entries = menu->controls().option_labels;
  if (selected != nullptr)
    *selected = menu->controls().option_selected;
  return true;
}
