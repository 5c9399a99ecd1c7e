// The user's hands on dialog items: setting a value, choosing an option,
// clicking. Each changes the widget as a user would and calls the library's
// item callbacks as a toolkit does. Items are named by their label in the
// dialog the user sees on top, or "#N" for toolkit item number N.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "dialogs/headless_desc_internal.h"
#include "files/headless_files_internal.h"
#include "headless_internal.h"
#include "headless/headless.h"
#include "headless/headless_dialogs.h"
#include "headless/headless_tiles.h"

namespace hl::desc {
namespace {

constexpr const char *REFUSED = "headless windowing layer: item \"%s\" %s\n";
// What the user is told when a number lies outside an item's limits.
constexpr const char *OUTSIDE_RANGE = "The entered value is outside the allowed range.";

using item_cb_fn_t = void (*)(void *, KVUI_descriptor_s *, void *);

[[noreturn]] void refuse(const std::string &item, const char *why) {
  ERROR_lprintf(REFUSED, item.c_str(), why);
  ERROR_raise(HL_ERR_ITEM_REFUSES);
}

void call(const char *name, KVUI_descriptor_s *desc) {
  if (auto callback = entry<item_cb_fn_t>(name))
    callback(desc->widget, desc, nullptr);
}

void value_changed(KVUI_descriptor_s *desc) { call("DESC_value_changed_cb", desc); }
void activate(KVUI_descriptor_s *desc) { call("DESC_activate_cb", desc); }
void default_action(KVUI_descriptor_s *desc) { call("DESC_default_action_cb", desc); }

struct found_item_s {
  KVUI_descriptor_s *desc;
  HL_desc_widget_s *widget;
};

// The item the user names; null (the transcript says so) when the dialog
// on top has none of that name. A hidden or insensitive item takes nothing from the
// user (a line in the system log, as a click on a greyed item does nothing):
// the answer is then null.
found_item_s reach(const std::string &action, const std::string &item) {
  HL_desc_widget_s *widget = HL_desc_find_widget(HL_desc_find_item(item));
  if (widget == nullptr) {
    nothing_to_act_on(action, "no item \"" + item + "\" in the dialog on top");
    return {nullptr, nullptr};
  }
  if (!widget->visible || !widget->sensitive) {
    ERROR_lprintf(REFUSED, item.c_str(), widget->visible ? "is insensitive" : "is not shown");
    return {nullptr, nullptr};
  }
  return {const_cast<KVUI_descriptor_s *>(widget->descriptor), widget};
}

// A finite number written whole (an empty text is none).
bool parse_number(const std::string &text, double *value) {
  char *end = nullptr;
  errno = 0;
  *value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && *end == '\0' && std::isfinite(*value);
}

// Why a number field cannot hold the typed text, or empty when it can: an
// integer item holds a 32-bit whole number, a real item a finite number,
// and an item with a spin box a number between its limits.
std::string number_refusal(const HL_desc_widget_s &w, const std::string &value) {
  double number = 0.0;
  if (w.type == KVUI_INTEGER) {
    char *end = nullptr;
    errno = 0;
    const long long whole = std::strtoll(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0' || errno != 0 ||
        whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
      return "a whole number from " + std::to_string(std::numeric_limits<std::int32_t>::min()) +
             " to " + std::to_string(std::numeric_limits<std::int32_t>::max()) + " is needed";
    number = static_cast<double>(whole);
  } else if (!parse_number(value, &number)) {
    return "a number is needed";
  }
  // Only a spin box shows limits: a plain number field keeps the default
  // ones unseen and unenforced.
  if (w.spin_visible && w.maximum > w.minimum && (number < w.minimum || number > w.maximum))
    return std::string(OUTSIDE_RANGE)
        .append(" (")
        .append(format_real(w.minimum, w.decimals))
        .append(" to ")
        .append(format_real(w.maximum, w.decimals))
        .append(")");
  return {};
}

// The item does not take the text, as a toolkit's number field refuses it:
// a bell, the old value stays, and the user is told why.
void refuse_value(const std::string &item, const HL_desc_widget_s &w, const std::string &value,
                  const std::string &why) {
  ++store().bells;
  ERROR_lprintf(REFUSED, item.c_str(), ("does not take \"" + value + "\": " + why).c_str());
  HL_print("refused: " + item + " = " + value + ": " + why + "; it keeps " +
           (w.value.empty() ? std::string("no value") : w.value));
}

bool parse_switch(const std::string &text, bool *on) {
  if (text == "1" || text == "on" || text == "true" || text == "yes")
    *on = true;
  else if (text == "0" || text == "off" || text == "false" || text == "no")
    *on = false;
  else
    return false;
  return true;
}

int option_index(const HL_desc_widget_s &w, const std::string &option) {
  const auto found = std::find(w.items.begin(), w.items.end(), option);
  return found == w.items.end() ? -1 : static_cast<int>(found - w.items.begin());
}

// An option the user can reach: neither greyed (as a whole option or as a
// part of the item) nor hidden.
bool option_usable(const HL_desc_widget_s &w, int index) {
  const auto at = static_cast<std::size_t>(index);
  const auto part = w.part_sensitive.find(index);
  return !(at < w.option_insensitive.size() && w.option_insensitive[at]) &&
         !(at < w.option_hidden.size() && w.option_hidden[at]) &&
         (part == w.part_sensitive.end() || part->second);
}

std::vector<std::string> split_lines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos)
      return lines;
    start = end + 1;
  }
}

// Colour numbers separated by blanks: whole numbers from 1 up to the
// colour tool's limit, or -1 alone.
constexpr long MOST_COLOUR = 255;
bool parse_colour_numbers(const std::string &text, std::vector<int> *colours) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    long n = 0;
    if (!read_plain_whole(word.data(), word.data() + word.size(), n))
      return false;
    if (n == -1 && colours->empty() && !(words >> word)) {
      colours->push_back(-1);
      return true;
    }
    if (n < 1 || n > MOST_COLOUR)
      return false;
    colours->push_back(static_cast<int>(n));
  }
  return !colours->empty();
}

void set_item(const std::string &item, const std::string &value) {
  const found_item_s found = reach("set " + item + " = " + value, item);
  if (found.widget == nullptr)
    return;
  HL_desc_widget_s &w = *found.widget;
  KVUI_descriptor_s *desc = found.desc;
  switch (w.type) {
  case KVUI_TOGGLE: {
    bool on = false;
    if (!parse_switch(value, &on))
      refuse(item, "takes on or off");
    const std::string shown = on ? "1" : "0";
    if (w.value == shown)
      return;
    w.value = shown;
    value_changed(desc);
    return;
  }
  case KVUI_SCALE: {
    double number = 0.0;
    if (!parse_number(value, &number)) {
      refuse_value(item, w, value, "a number is needed");
      return;
    }
    if (w.maximum > w.minimum)
      number = std::clamp(number, w.minimum, w.maximum);
    w.value = desc->options.scale.is_real ? format_real(number, w.decimals)
                                          : std::to_string(static_cast<long long>(number));
    if (auto changed = entry<item_cb_fn_t>("DESC_scale_value_changed_cb"))
      changed(desc->widget, desc, nullptr);
    return;
  }
  case KVUI_COLOR_TOOL: {
    // The user marks colours by number; -1 alone marks none.
    std::vector<int> colours;
    if (!parse_colour_numbers(value, &colours))
      refuse(item, "takes colour numbers (1 and up, or -1 alone)");
    w.colours = colours;
    value_changed(desc);
    return;
  }
  case KVUI_MULTI_LINE_TEXT:
    if (!w.editable || w.read_only)
      refuse(item, "is read-only");
    w.value = value;
    w.lines = split_lines(value);
    value_changed(desc);
    return;
  default:
    break;
  }
  if (!is_text_type(w.type) && w.type != KVUI_INTEGER && w.type != KVUI_REAL &&
      w.type != KVUI_COMBO_BOX)
    refuse(item, "takes no typed value");
  if (!w.editable || w.read_only)
    refuse(item, "is read-only");
  if (w.type == KVUI_INTEGER || w.type == KVUI_REAL) {
    if (const std::string why = number_refusal(w, value); !why.empty()) {
      refuse_value(item, w, value, why);
      return;
    }
  }
  // The user replaces the text and presses Enter; a text field takes no
  // more characters than the item holds.
  w.value = value;
  if (is_text_type(w.type))
    w.value.resize(std::min(w.value.size(), static_cast<std::size_t>(text_capacity(*desc))));
  w.cursor = static_cast<int>(w.value.size());
  w.selection_start = w.selection_end = w.cursor;
  value_changed(desc);
  activate(desc);
}

void choose_item(const std::string &item, const std::string &option) {
  const found_item_s found = reach("choose " + item + " = " + option, item);
  if (found.widget == nullptr)
    return;
  HL_desc_widget_s &w = *found.widget;
  KVUI_descriptor_s *desc = found.desc;
  const int index = option_index(w, option);
  if (index < 0)
    refuse(item, ("has no option \"" + option + "\"").c_str());
  if (!option_usable(w, index))
    refuse(item, ("cannot choose \"" + option + "\" now").c_str());
  switch (w.type) {
  case KVUI_OPTION_MENU:
  case KVUI_OPTION_TOGGLE:
  case KVUI_BUTTON_LAYOUT:
  case KVUI_PULL_DOWN:
    w.choice = index;
    activate(desc);
    return;
  case KVUI_RADIO:
  case KVUI_TOOL_PALETTE:
    w.choice = index;
    value_changed(desc);
    return;
  case KVUI_LIST_SELECTION_BOX:
  case KVUI_LIST_SINGLE_SELECT:
    w.selected.assign(1, index);
    if (w.type == KVUI_LIST_SELECTION_BOX)
      w.value = option;
    value_changed(desc);
    return;
  case KVUI_LIST_MULTIPLE_SELECT: {
    auto at = std::find(w.selected.begin(), w.selected.end(), index);
    if (at == w.selected.end()) {
      w.selected.push_back(index);
      std::sort(w.selected.begin(), w.selected.end());
    } else {
      w.selected.erase(at);
    }
    value_changed(desc);
    return;
  }
  case KVUI_COMBO_BOX:
    w.value = option;
    value_changed(desc);
    activate(desc);
    return;
  default:
    refuse(item, "has no options to choose from");
  }
}

// A double click on a list row: the row is chosen, then the list's default
// action runs.
void double_click_item(const std::string &item, const std::string &row) {
  const found_item_s found = reach("double-click " + item + " = " + row, item);
  if (found.widget == nullptr)
    return;
  HL_desc_widget_s &w = *found.widget;
  if (!is_list_type(w.type))
    refuse(item, "is not a list");
  const int index = option_index(w, row);
  if (index < 0)
    refuse(item, ("has no row \"" + row + "\"").c_str());
  if (!option_usable(w, index))
    refuse(item, ("cannot choose \"" + row + "\" now").c_str());
  w.selected.assign(1, index);
  if (w.type == KVUI_LIST_SELECTION_BOX)
    w.value = row;
  value_changed(found.desc);
  default_action(found.desc);
}

void click_item(const std::string &item) {
  const found_item_s found = reach("click " + item, item);
  if (found.widget == nullptr)
    return;
  HL_desc_widget_s &w = *found.widget;
  switch (w.type) {
  case KVUI_ACTION_BUTTON:
  case KVUI_PULL_DOWN:
  case KVUI_MENU:
    activate(found.desc);
    return;
  case KVUI_TOGGLE:
    w.value = w.value == "1" ? "0" : "1";
    value_changed(found.desc);
    return;
  default:
    refuse(item, "cannot be clicked");
  }
}

// "<item> = <value>" split at the first " = ".
bool split_assignment(const std::string &arguments, std::string *item, std::string *value,
                      std::string *error, const char *command) {
  const auto equals = arguments.find('=');
  if (equals == std::string::npos) {
    *error = std::string(command) + " needs <item> = <value>";
    return false;
  }
  auto trim = [](std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
      return std::string{};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
  };
  *item = trim(arguments.substr(0, equals));
  *value = trim(arguments.substr(equals + 1));
  if (item->empty()) {
    *error = std::string(command) + " needs an item before \"=\"";
    return false;
  }
  return true;
}

bool set_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string item, value;
  if (!split_assignment(arguments, &item, &value, error, "set"))
    return false;
  *action = HL_action_s{"set " + arguments, [item, value] { set_item(item, value); }};
  return true;
}

bool choose_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string item, option;
  if (!split_assignment(arguments, &item, &option, error, "choose"))
    return false;
  if (option.empty()) {
    *error = "choose needs an option after \"=\"";
    return false;
  }
  // A file box on screen takes the choice for its own extra items.
  *action = HL_action_s{"choose " + arguments, [item, option] {
                          if (!hl::files::choose_extra_option(item, option))
                            choose_item(item, option);
                        }};
  return true;
}

bool double_click_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string item, row;
  if (!split_assignment(arguments, &item, &row, error, "double-click"))
    return false;
  if (row.empty()) {
    *error = "double-click needs a row after \"=\"";
    return false;
  }
  *action = HL_action_s{"double-click " + arguments,
                        [item, row] { double_click_item(item, row); }};
  return true;
}

bool click_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (hl::is_graphics_action(arguments))
    return hl::graphics_click_command(arguments, action, error);
  if (arguments.empty()) {
    *error = "click needs an item";
    return false;
  }
  *action = HL_action_s{"click " + arguments, [arguments] { click_item(arguments); }};
  return true;
}

bool tile_shown(TILE_dialog_index_t tile_dialog) {
  HL_tile_dialog_state_s state;
  return HL_ask_tile_dialog(tile_dialog, &state) && state.shown;
}

} // namespace

void register_user_commands() {
  HL_register_script_command("set", set_command);
  HL_register_script_command("choose", choose_command);
  HL_register_script_command("click", click_command);
  HL_register_script_command("double-click", double_click_command);
}

} // namespace hl::desc

using namespace hl::desc;

void HL_queue_set_item(const std::string &item, const std::string &value) {
  HL_queue_call([item, value] { set_item(item, value); }, "set " + item + " = " + value);
}

void HL_queue_choose_item(const std::string &item, const std::string &option) {
  HL_queue_call([item, option] { choose_item(item, option); }, "choose " + item + " = " + option);
}

void HL_queue_double_click_item(const std::string &item, const std::string &row) {
  HL_queue_call([item, row] { double_click_item(item, row); }, "double-click " + item + " = " + row);
}

void HL_queue_click_item(const std::string &item) {
  HL_queue_call([item] { click_item(item); }, "click " + item);
}

// The dialog the layer shows on top; else the newest dialog whose widgets
// stand in a shown tile dialog, else the newest one whose widgets were made
// since their tile dialog last left the screen (a dialog being built, whose
// constructor reaches its items, or a dialog bar's items). A dialog whose
// showing has ended is out of the user's reach.
int HL_desc_top_dialog() {
  if (const int on_top = HL_dialog_on_top(); on_top != DLG_NULL_DIALOG)
    return on_top;
  int shown_dialog = DLG_NULL_DIALOG;
  int newest_dialog = DLG_NULL_DIALOG;
  unsigned long shown_sequence = 0;
  unsigned long newest_sequence = 0;
  const auto &left_screen_at = store().left_screen_at;
  // Widgets of the dialog's current items only (a dialog index may have
  // been reused since older widgets were made).
  std::unordered_map<int, std::unordered_set<const void *>> live;
  store().widgets.for_each([&](const void *handle, const stored_widget_s &entry) {
    const HL_desc_widget_s *widget = &entry.widget;
    if (widget->dialog < 0)
      return;
    auto found = live.find(widget->dialog);
    if (found == live.end()) {
      const std::vector<void *> current = HL_desc_dialog_widgets(widget->dialog);
      found = live.emplace(widget->dialog, std::unordered_set<const void *>(current.begin(), current.end())).first;
    }
    if (!found->second.contains(handle))
      return;
    const auto left = left_screen_at.find(widget->tile_dialog);
    const bool showing_ended = left != left_screen_at.end() && widget->sequence < left->second;
    if (widget->sequence > newest_sequence && !showing_ended) {
      newest_sequence = widget->sequence;
      newest_dialog = widget->dialog;
    }
    if (widget->sequence > shown_sequence && tile_shown(widget->tile_dialog)) {
      shown_sequence = widget->sequence;
      shown_dialog = widget->dialog;
    }
  });
  return shown_dialog != DLG_NULL_DIALOG ? shown_dialog : newest_dialog;
}

void hl::desc::note_tile_left_screen(TILE_dialog_index_t tile_dialog) {
  store().left_screen_at[tile_dialog] = store().next_sequence;
}

void *HL_desc_find_item(const std::string &item) {
  const int dialog = HL_desc_top_dialog();
  if (dialog == DLG_NULL_DIALOG || item.empty())
    return nullptr;
  const bool by_number = item.size() > 1 && item[0] == '#' &&
                         item.find_first_not_of("0123456789", 1) == std::string::npos &&
                         item.size() <= 6;
  const int number = by_number ? std::atoi(item.c_str() + 1) : -1;
  for (void *handle : HL_desc_dialog_widgets(dialog)) {
    const HL_desc_widget_s *widget = HL_desc_find_widget(handle);
    if (by_number ? (widget->mt_index & 0xFFFF) == number : widget->label == item)
      return handle;
  }
  return nullptr;
}

// ---- Keys typed into a key-capture field ----
namespace {

// The key codes this layer reports for its keys: 1 to 10 the digits, 11 to
// 36 the letters, then the named keys, F1 to F12, the number pad's digits.
int key_code(const std::string &key) {
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
    return 1 + (key[0] - '0');
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
    return 11 + (key[0] - 'A');
  static const char *const named[] = {"Back",       "Tab",      "Enter",       "Shift",      "Ctrl",
                                      "Alt",        "Pause",    "Escape",      "Space",      "PgUp",
                                      "PgDown",     "End",      "Home",        "Left Arrow", "Up Arrow",
                                      "Right Arrow", "Down Arrow", "Insert",   "Delete",     "Help",
                                      "Num *",      "Num +",    "Num -",       "Num .",      "Num /"};
  constexpr int FIRST_NAMED = 37;
  for (std::size_t i = 0; i < std::size(named); ++i)
    if (key == named[i])
      return FIRST_NAMED + static_cast<int>(i);
  constexpr int F1 = 62;
  for (int i = 1; i <= 12; ++i)
    if (key == "F" + std::to_string(i))
      return F1 + i - 1;
  constexpr int NUM_0 = 74;
  for (int i = 0; i <= 9; ++i)
    if (key == "Num " + std::to_string(i))
      return NUM_0 + i;
  return -1;
}

// The shown, sensitive key-capture field of the dialog on top, or null.
HL_desc_widget_s *key_field() {
  const int dialog = HL_desc_top_dialog();
  if (dialog == DLG_NULL_DIALOG)
    return nullptr;
  for (void *handle : HL_desc_dialog_widgets(dialog)) {
    HL_desc_widget_s *w = HL_desc_find_widget(handle);
    if (w != nullptr && w->type == KVUI_KEY_STRING && w->visible && w->sensitive)
      return w;
  }
  return nullptr;
}

} // namespace

bool HL_type_key_into_field(int flags, const std::string &key) {
  HL_desc_widget_s *w = key_field();
  if (w == nullptr)
    return false;
  const int code = key_code(key);
  if (code < 0) {
    ERROR_lprintf(REFUSED, key.c_str(), "is no key of this keyboard");
    return true;
  }
  using key_cb_fn_t = bool (*)(KVUI_descriptor_s *, int, int);
  if (auto key_cb = entry<key_cb_fn_t>("DESC_key_cb"))
    key_cb(const_cast<KVUI_descriptor_s *>(w->descriptor), code, flags);
  return true;
}
