// What a person does with the graphics-window input fields: type into the
// field that has the focus, Tab to the next, press the dialog-visibility
// key. The layer reaches the library through its entry points, as a
// toolkit's key handling would.
#include <cstdlib>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_bars.h"
#include "headless/headless_desc.h"
#include "headless_internal.h"
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/dlg_gwif.h>

namespace {

using hl::entry;
using item_cb_fn_t = void (*)(void *, KVUI_descriptor_s *, void *);

// Printed by HL_field_type when field_item finds no item.
constexpr const char *NO_FIELD_ITEM =
    "headless windowing layer: the input field with the focus has no shown item \"%s\"\n";
// The key value a toolkit passes for Tab.
constexpr int TAB_KEY = 9;

// Null when the entry point is missing or no input field is marked.
const DLG_gwif_list_s *marked_field() {
  auto ask = entry<DLG_gwif_list_s *(*)()>("DLG_ask_current_marked_gwif");
  return ask != nullptr ? ask() : nullptr;
}

// Searches the widgets of the marked field's dialog by the same rules as bar items: "#" with up to
// 5 digits matches the low 16 bits of mt_index, and anything else matches an exact label. Hidden
// widgets are skipped, and the first match wins.
KVUI_descriptor_s *field_item(const std::string &item) {
  const DLG_gwif_list_s *field = marked_field();
  if (field == nullptr || field->dialog_data == nullptr || item.empty())
    return nullptr;
  const bool by_number = item.size() > 1 && item[0] == '#' &&
                         item.find_first_not_of("0123456789", 1) == std::string::npos &&
                         item.size() <= 6;
  const int number = by_number ? std::atoi(item.c_str() + 1) : -1;
  for (void *handle : HL_desc_dialog_widgets(field->dialog_data->index)) {
    const HL_desc_widget_s *w = HL_desc_find_widget(handle);
    if (w == nullptr || !w->visible)
      continue;
    if (by_number ? (w->mt_index & 0xFFFF) == number : w->label == item)
      return const_cast<KVUI_descriptor_s *>(w->descriptor);
  }
  return nullptr;
}

} // namespace

// Either out-pointer may be null. The result is false when no descriptor is marked or it has no
// widget.
bool HL_focused_field_item(std::string *label, std::string *value) {
  auto ask = entry<KVUI_descriptor_s *(*)()>("DLG_ask_current_marked_desc");
  const KVUI_descriptor_s *desc = ask != nullptr ? ask() : nullptr;
  const HL_desc_widget_s *w = desc != nullptr ? HL_desc_find_widget(desc->widget) : nullptr;
  if (w == nullptr)
    return false;
  if (label != nullptr)
    *label = w->label;
  if (value != nullptr)
    *value = w->value;
  return true;
}

bool HL_field_type(const std::string &item, const std::string &text) {
  KVUI_descriptor_s *desc = field_item(item);
  HL_desc_widget_s *w = desc != nullptr ? HL_desc_find_widget(desc->widget) : nullptr;
  if (w == nullptr) {
    ERROR_lprintf(NO_FIELD_ITEM, item.c_str());
    hl::nothing_to_act_on("field-type " + item, "no shown item \"" + item + "\" in the input field");
    return false;
  }
  // Unlike bar-type, the value-changed callback is followed at once by activate, as if Enter were
  // pressed.
  w->value = text;
  w->cursor = static_cast<int>(text.size());
  if (auto changed = entry<item_cb_fn_t>("DESC_value_changed_cb"))
    changed(desc->widget, desc, nullptr);
  if (auto activate = entry<item_cb_fn_t>("DESC_activate_cb"))
    activate(desc->widget, desc, nullptr);
  return true;
}

// The new field is activated only when the library accepts the Tab shift. The result is false when
// that entry point is missing or the shift is refused, which the tab command reports.
bool HL_field_tab() {
  auto shift = entry<bool (*)(bool, bool, int)>("DLG_shift_marked_gwif");
  auto activate = entry<bool (*)(bool)>("DLG_activate_marked_gwif");
  if (shift == nullptr || !shift(false, true, TAB_KEY))
    return false;
  if (activate != nullptr)
    activate(true);
  return true;
}

// Does nothing when the library has no such entry point.
void HL_toggle_dialog_visibility() {
  if (auto toggle = entry<void (*)()>("MT_handle_F3_dialog_visibility"))
    toggle();
}

namespace hl::gwif {

void register_commands() {
  HL_register_script_command("field-type", [](const std::string &args, HL_action_s *action,
                                              std::string *error) {
    // Parsed as in bar-type: split at the first '=', spaces trimmed, item required, and the text
    // may be empty.
    const std::size_t eq = args.find('=');
    if (eq == std::string::npos) {
      *error = "field-type needs <item> = <text>";
      return false;
    }
    auto trim = [](const std::string &t) {
      const std::size_t b = t.find_first_not_of(' ');
      const std::size_t e = t.find_last_not_of(' ');
      return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    };
    const std::string item = trim(args.substr(0, eq));
    const std::string text = trim(args.substr(eq + 1));
    if (item.empty()) {
      *error = "field-type needs <item> = <text>";
      return false;
    }
    *action = HL_action_s{"field-type " + args, [item, text] { HL_field_type(item, text); }};
    return true;
  });
  HL_register_script_command("tab", [](const std::string &args, HL_action_s *action,
                                       std::string *error) {
    // Any non-empty argument string is rejected.
    if (!args.empty()) {
      *error = "tab takes no arguments";
      return false;
    }
    *action = HL_action_s{"tab", [] {
                            if (!HL_field_tab())
                              hl::nothing_to_act_on("tab", "no input field takes the focus");
                          }};
    return true;
  });
  HL_register_script_command("toggle-visibility", [](const std::string &args, HL_action_s *action,
                                                     std::string *error) {
    if (!args.empty()) {
      *error = "toggle-visibility takes no arguments";
      return false;
    }
    *action = HL_action_s{"toggle-visibility", HL_toggle_dialog_visibility};
    return true;
  });
}

} // namespace hl::gwif
