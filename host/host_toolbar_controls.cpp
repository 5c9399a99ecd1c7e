// The host's toolbar controls: a combo box of work layers and a palette of
// line styles that toolbar files may place, and the script lines with
// which a person uses them. What the host hears is printed on the
// transcript.
#include <string>
#include <vector>

#include "headless/headless.h"
#include "headless/headless_commands.h"
#include "host_commands.h"
#include <kvui/mt_toolbar.h>

namespace {

// Defines two toolbar controls and the script lines that drive them. host_start_toolbar_controls
// registers a layer combo box and a line-style palette with the toolkit under these ids. The init
// callbacks fill in their items, and the value and edit callbacks print what the toolkit reports.
// "combo" and "optionmenu" share one parser, then act through the headless layer with the same
// ids. Each id is both the registration key and the name printed in transcript lines.
constexpr const char *LAYER_BOX = "HOST_WORK_LAYER";
constexpr const char *LINE_STYLE_MENU = "HOST_LINE_STYLE";
// These strings are the layer box's items, and layer_init makes the first one the starting value.
const char *const LAYERS[] = {"1", "2", "3", "10", "255"};
const char *const LINE_STYLES[] = {"Solid", "Dashed", "Dotted"};
// Parallel to LINE_STYLES: the image at each index goes with the style name at the same index.
const char *const LINE_STYLE_IMAGES[] = {"line_solid", "line_dashed", "line_dotted"};

void say(const std::string &line) { HL_print("host: " + line); }

// Uses text when it is set and falls back to iti_text; if both are null it gives an empty string.
std::string box_text(const UICOM_toolbar_combobox_cb_data_t *data) {
  const char *text = data->text != nullptr ? data->text : static_cast<const char *>(static_cast<void *>(data->iti_text));
  return text != nullptr ? text : "";
}

void layer_init(TBR_combobox_s *box, void *, UICOM_toolbar_combobox_cb_data_t *) {
  MT_set_toolbar_combobox_items(box, static_cast<int>(std::size(LAYERS)), LAYERS);
  MT_set_toolbar_combobox_value(box, LAYERS[0]);
}
void layer_value(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  say(std::string("combo ")
          .append(LAYER_BOX)
          .append(" value \"")
          .append(box_text(data))
          .append("\" position ")
          .append(std::to_string(data->position)));
}
// An edit-end event prints only that editing ended; any other edit event prints the text typed so
// far.
void layer_edit(TBR_combobox_s *, void *, UICOM_toolbar_combobox_cb_data_t *data) {
  if (data->type == TBR_COMBOBOX_CB_EDIT_END)
    say(std::string("combo ").append(LAYER_BOX).append(" editing ended"));
  else
    say(std::string("combo ").append(LAYER_BOX).append(" edited \"").append(box_text(data)).append("\""));
}

void style_init(TBR_optionmenu_s *menu, void *, UICOM_toolbar_optionmenu_cb_data_t *) {
  MT_set_toolbar_optionmenu_items(menu, static_cast<int>(std::size(LINE_STYLES)), LINE_STYLES, LINE_STYLE_IMAGES);
}
void style_value(TBR_optionmenu_s *, void *, UICOM_toolbar_optionmenu_cb_data_t *data) {
  // A position outside LINE_STYLES still prints its number, but without a style name.
  const bool known = data->position >= 0 && data->position < static_cast<int>(std::size(LINE_STYLES));
  std::string line = std::string("optionmenu ").append(LINE_STYLE_MENU).append(" entry ");
  line.append(std::to_string(data->position));
  if (known)
    line.append(" (").append(LINE_STYLES[data->position]).append(")");
  say(line);
}

// An entry of -2: the person opens the box's list.
constexpr int OPEN_LIST = -2;

// "<id> = <text>", "<id> #<n>" or (a combo box) "<id> list": the id, and
// the text, the entry or OPEN_LIST.
bool parse(const std::string &arguments, bool text_allowed, std::string *id, std::string *text, int *entry,
           std::string *error) {
  // The id runs up to the first space; with no space the whole line is the id and the rest is
  // empty. The rest is checked in this order: "list", then "= <text>" (both only when text is
  // allowed), then "#<n>". For example "HOST_WORK_LAYER #3" gives entry 3, and "X = " gives empty
  // text.
  const std::size_t blank = arguments.find(' ');
  *id = arguments.substr(0, blank);
  const std::string rest = blank == std::string::npos ? "" : arguments.substr(blank + 1);
  *entry = -1;
  if (!id->empty() && text_allowed && rest == "list") {
    *entry = OPEN_LIST;
    return true;
  }
  if (!id->empty() && text_allowed && rest.rfind("= ", 0) == 0) {
    *text = rest.substr(2);
    return true;
  }
  // The size limit of 10 allows at most eight digits, so std::stoi cannot overflow; a bare "#"
  // fails the size > 1 test.
  if (!id->empty() && rest.size() > 1 && rest[0] == '#' &&
      rest.find_first_not_of("0123456789", 1) == std::string::npos && rest.size() < 10) {
    *entry = std::stoi(rest.substr(1));
    return true;
  }
  *error = text_allowed ? "combo needs an id and \"= <text>\", \"#<entry>\" or \"list\""
                        : "optionmenu needs an id and \"#<entry>\"";
  return false;
}

bool combo_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string id;
  std::string text;
  int entry = -1;
  if (!parse(arguments, true, &id, &text, &entry, error))
    return false;
  *action = HL_action_s{"combo " + arguments, [id, text, entry] {
                          // Dropping the list comes first, and only then are its entries and shown
                          // text read back and printed.
                          if (entry == OPEN_LIST) {
                            if (!HL_drop_combobox_list(id)) {
                              HL_print("no combo box " + id + " on a toolbar");
                              return;
                            }
                            std::vector<std::string> entries;
                            std::string shown_text;
                            HL_ask_combobox(id, &shown_text, &entries);
                            std::string offered;
                            for (const std::string &shown : entries)
                              offered += (offered.empty() ? " " : ", ") + shown;
                            say("combo " + id + " offers:" + (offered.empty() ? std::string(" nothing") : offered));
                            say("combo " + id + " shows: " + (shown_text.empty() ? std::string("nothing") : shown_text));
                            return;
                          }
                          // An entry of 0 or more chooses that entry. Otherwise entry is still -1
                          // from parse, and the parsed text is typed in.
                          const bool done =
                              entry >= 0 ? HL_choose_combobox_entry(id, entry) : HL_enter_combobox_text(id, text);
                          if (!done)
                            HL_print("no combo box " + id + (entry >= 0 ? " with entry " + std::to_string(entry) : "") +
                                     " on a toolbar");
                        }};
  return true;
}

bool optionmenu_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::string id;
  std::string text;
  int entry = -1;
  if (!parse(arguments, false, &id, &text, &entry, error))
    return false;
  *action = HL_action_s{"optionmenu " + arguments, [id, entry] {
                          // Parsing with text not allowed accepts only "#<n>", so entry is always
                          // 0 or more here.
                          if (!HL_choose_optionmenu_entry(id, entry))
                            HL_print("no option menu " + id + " with entry " + std::to_string(entry) + " on a toolbar");
                        }};
  return true;
}

} // namespace

void host_register_toolbar_control_commands() {
  HL_register_script_command("combo", combo_command);
  HL_register_script_command("optionmenu", optionmenu_command);
}

// For each control, the attributes are given defaults by id, then set, then passed to the toolkit.
// The callback data is then registered under the same id, so the callbacks are tied to the control
// built just before.
void host_start_toolbar_controls() {
  UICOM_toolbar_combobox_attributes_t box;
  MT_init_toolbar_combobox_attributes(&box, LAYER_BOX);
  box.label = "Layer";
  box.tooltip = "Work Layer";
  box.editable = true;
  MT_init_toolbar_combobox(&box);
  UICOM_toolbar_combobox_data_t box_data;
  MT_init_toolbar_combobox_data(&box_data);
  box_data.init_cb = layer_init;
  box_data.value_cb = layer_value;
  box_data.edit_cb = layer_edit;
  MT_register_toolbar_combobox(LAYER_BOX, &box_data);

  UICOM_toolbar_optionmenu_attributes_t menu;
  MT_init_toolbar_optionmenu_attributes(&menu, LINE_STYLE_MENU);
  menu.label = "Line Style";
  menu.dimension = 3;
  // The line styles appear as a palette rather than a plain option menu.
  MT_init_toolbar_optionmenu(&menu, TBR_OPTIONMENU_PALETTE_STYLE);
  UICOM_toolbar_optionmenu_data_t menu_data;
  MT_init_toolbar_optionmenu_data(&menu_data);
  menu_data.init_cb = style_init;
  menu_data.value_cb = style_value;
  MT_register_toolbar_optionmenu(LINE_STYLE_MENU, &menu_data);
}
