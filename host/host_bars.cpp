// The host's hole pattern: a dialog with a dialog bar beside it, in which
// the user types the spacing, and a graphics-window input field beside the
// cursor for the angle. "pattern" opens it as a person would from the
// host's menu; what the application hears is printed on the transcript.
#include <cstdio>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/dlg.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_gwif.h>
#include <kvui/mt_support.h>

namespace {

// The values the dialog's items write to through their data pointers; the defaults are 4 holes,
// spacing 10 and angle 0.
struct pattern_s {
  int count = 4;
  double spacing = 10.0;
  int angle = 0;
};
// A single pattern shared by every "pattern" run, so values entered in one run are where the next
// run starts.
pattern_s g_pattern;

void say(const std::string &line) { HL_print("host: " + line); }

// Formats with %g, so 10.0 prints as "10" and 2.5 as "2.5".
std::string real(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Dialog-bar callbacks only print what the application hears; each returns 0.
int spacing_modified(DLG_cb_data_s *, void *, void *) {
  say("the spacing is being edited");
  return 0;
}
int spacing_left(DLG_cb_data_s *, void *, void *) {
  say("the spacing field was left");
  return 0;
}
// Prints g_pattern.spacing, the value the Spacing item has written by then.
int spacing_entered(DLG_cb_data_s *, void *, void *) {
  say("spacing " + real(g_pattern.spacing));
  return 0;
}
int angle_entered(DLG_cb_data_s *, void *, void *) {
  say("angle " + std::to_string(g_pattern.angle));
  return 0;
}

// Initialises the item before setting its type, label and data, so every other field keeps the
// value MT_initialize_item gives it.
MT_item_s item(MT_TYPE type, const char *label = nullptr, void *data = nullptr) {
  MT_item_s it;
  MT_initialize_item(&it);
  it.type = type;
  it.label = label;
  it.data = data;
  return it;
}

// Builds a dialog bar with the spacing, a graphics-window input field for the angle placed beside
// the cursor, and then the Count dialog with the bar attached. The field is deleted only after the
// dialog returns, so it exists for the whole dialog, and the result is printed last.
void pattern_command() {
  say("command pattern");
  std::vector<MT_item_s> bar_items = {item(MT_REAL, "Spacing", &g_pattern.spacing),
                                      item(MT_LABEL, "mm"),
                                      item(MT_DIALOG_BAR_VALUE_CHANGED)};
  // Attaches a focus-out callback and an activate callback to the Spacing item; the trailing zeros
  // end the variadic list.
  mtVaAddExtendedAttributes(1, &bar_items[0], MT_KEY_CALLBACKS, KVUI_FOCUS_OUT_REASON, spacing_left,
                            nullptr, KVUI_ACTIVATE_REASON, spacing_entered, nullptr, 0, 0, 0);
  // The value-changed item takes its callback through proc1, not through the extended attributes.
  bar_items[2].proc1 = spacing_modified;
  UICOM_attributes_s bar_attributes;
  MT_init_dialog_bar_attributes(&bar_attributes);
  DLG_cb_data_s *bar = MT_create_dialog_bar(&bar_attributes, static_cast<int>(bar_items.size()),
                                            bar_items.data());

  std::vector<MT_item_s> field_items = {item(MT_INTEGER, "Angle", &g_pattern.angle)};
  mtVaAddExtendedAttributes(1, &field_items[0], MT_KEY_CALLBACKS, KVUI_ACTIVATE_REASON,
                            angle_entered, nullptr, 0, 0, 0);
  GWIF_attributes_s field_attributes;
  MT_gwif_init_attributes(&field_attributes, 7101);
  MT_gwif_position_s at_cursor;
  const int offset[2] = {10, 10};
  MT_gwif_init_pos_for_cursor(&at_cursor, offset);
  // The cursor position uses the 10,10 offset from the initialisation above.
  void *field = MT_gwif_create(1, field_items.data(), &field_attributes, &at_cursor, true, nullptr);

  std::vector<MT_item_s> items = {item(MT_INTEGER, "Count", &g_pattern.count)};
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 7100);
  attributes.dialog_bar = bar;
  // The dialog returns the user's response; only MT_RESPONSE_OK counts as placing the pattern.
  const int response =
      mtDialogExtended("Place the holes", "Hole Pattern", 1, items.data(), &attributes);
  MT_gwif_delete(field);
  say(std::string(response == MT_RESPONSE_OK ? "pattern placed" : "pattern not placed") + ": " +
      std::to_string(g_pattern.count) + " holes, spacing " + real(g_pattern.spacing) +
      ", angle " + std::to_string(g_pattern.angle));
}

// Refuses any argument; the dialog itself runs only when the action is taken.
bool pattern_script_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "pattern takes no arguments";
    return false;
  }
  *action = HL_action_s{"pattern", pattern_command};
  return true;
}

} // namespace

void host_register_bars_commands() { HL_register_script_command("pattern", pattern_script_command); }
