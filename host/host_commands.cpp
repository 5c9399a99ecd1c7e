/*
 * Keeps the host's own commands (settings, question and finishes, plus any that other host files
 * add) and runs them for the script line "command <name>" or for host_run_named_command. The
 * built-in commands drive MT dialogs and message boxes over global state (g_block, g_finishes) and
 * print what the user would see. run_command ends only the failing command for ordinary errors and
 * rethrows the headless layer's errors and any other kind. The file also calls every host
 * registration function for a session, adds the event callback that prints each dialog newly on
 * top, and parses whole numbers for other host files.
 */
#include "host_commands.h"

#include "host_apps.h"
#include "host_command_model.h"
#include "host_customize.h"
#include "host_files.h"

#include <charconv>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/evt.h>
#include <kvui/mt.h>
#include <kvui/mt_support.h>
#include "headless/headless.h"
#include "headless/headless_dialogs.h"

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

// Turns an MT response into the button name the transcript prints; any other code prints as its
// number, so 7 prints "7".
std::string response_name(int response) {
  switch (response) {
  case MT_OK_RESPONSE:
    return "OK";
  case MT_CANCEL_RESPONSE:
    return "Cancel";
  case MT_BACK_RESPONSE:
    return "Back";
  default:
    return std::to_string(response);
  }
}

void show_status(const char *text) { KVUI_set_message(UI_STATUS_AREA, text, false, true); }

// ---- "settings": the block settings, edited in a dialog built from items ----

constexpr int NAME_SIZE = MT_PROMPT_MAX_STRING_LEN;
constexpr const char *const MATERIALS[] = {"Steel", "Aluminium", "Plastic"};
// Must equal the length of MATERIALS: it is the option menu's count and the bound print_block
// checks before indexing.
constexpr int NUM_MATERIALS = 3;

// The defaults are what "settings" shows the first time. The name is a fixed NAME_SIZE buffer that
// the MT_STRING item writes into directly.
struct BlockSettings {
  double length = 25.4;
  int count = 3;
  char name[NAME_SIZE] = "bracket";
  int fillet_edges = 1;
  int material = 0;
};
// Lasts across runs of "settings", and "question" uses its name.
BlockSettings g_block;

void print_block(const BlockSettings &block) {
  char length[64];
  std::snprintf(length, sizeof length, "%.3f", block.length);
  say(std::string("Length = ") + length);
  say("Count = " + std::to_string(block.count));
  say(std::string("Name = ") + block.name);
  say(std::string("Fillet edges = ") + (block.fillet_edges != 0 ? "on" : "off"));
  // A material outside 0..2 prints as the first entry rather than indexing past MATERIALS.
  const int material = block.material >= 0 && block.material < NUM_MATERIALS ? block.material : 0;
  say(std::string("Material = ") + MATERIALS[material]);
}

// Item numbers of the settings dialog.
constexpr int COUNT_ITEM = 1;
// Five data items plus the OK item; COUNT_ITEM is items[1], the Count field.
constexpr int SETTINGS_ITEMS = 6;

// OK takes the count from the dialog, as an application's OK callback
// does, and keeps the dialog up for a block without any element.
int settings_ok(DLG_cb_data_s *dialog, void *, void *) {
  KVUI_value_cb_s count{};
  mtAskItemValue(dialog, COUNT_ITEM, &count);
  // A count of 1 or more returns 1 and lets OK close the dialog. A count of 0 or below shows the
  // error box and returns 0.
  if (count.integer_value >= 1)
    return 1;
  const char *lines[] = {"A block has at least one element."};
  mtMessage(ERROR_MB, lines, 1);
  return 0;
}

void settings_command() {
  // The dialog edits a copy; only OK keeps it.
  BlockSettings edit = g_block;
  MT_options_s materials;
  MT_init_options_def(&materials);
  materials.num_options = NUM_MATERIALS;
  materials.labels = MATERIALS;

  MT_item_s items[SETTINGS_ITEMS];
  // Each item gets MT_initialize_item's values first, so any field not set below keeps them.
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  UICOM_spin_options_t length_spin{0.0, 1000.0, 0.5, 3, 0, 1};
  items[0].type = MT_REAL;
  items[0].data = &edit.length;
  items[0].label = "Length";
  items[0].options = &length_spin;
  items[1].type = MT_INTEGER;
  items[1].data = &edit.count;
  items[1].label = "Count";
  items[2].type = MT_STRING;
  items[2].data = edit.name;
  items[2].label = "Name";
  items[3].type = MT_TOGGLE_BUTTON;
  items[3].data = &edit.fillet_edges;
  items[3].label = "Fillet edges";
  items[4].type = MT_OPTION_MENU;
  items[4].data = &edit.material;
  items[4].options = &materials;
  items[4].label = "Material";
  items[5].type = MT_OK;
  items[5].proc1 = settings_ok;

  // The items point into edit, so what the user typed is already in edit when the response comes
  // back.
  const int response =
      mtDialog("Enter the block's settings", "Block Settings", SETTINGS_ITEMS, items);
  say("the user answered " + response_name(response));
  if (response != MT_OK_RESPONSE) {
    show_status("Block settings unchanged.");
    return;
  }
  // Ends the name at its last byte, so printing it stays within NAME_SIZE even if the dialog
  // filled the whole buffer.
  edit.name[NAME_SIZE - 1] = '\0';
  g_block = edit;
  print_block(g_block);
  show_status("Block settings saved.");
}

// ---- "finishes": the block's surface finishes, chosen in a list ----

constexpr const char *const FINISHES[] = {"Painted", "Anodised", "Polished", "Brushed", "Blasted"};
// The list is item 0; item 1 is OK and item 2 the post-constructor, making three items.
constexpr int FINISHES_LIST = 0;
constexpr int FINISHES_ITEMS = 3;
// Rows are 0-based indexes into FINISHES. They change only when finishes_ok reads the list.
std::vector<int> g_finishes; // rows of FINISHES the block has

// Runs once the dialog is built: it inserts all five finishes and marks the saved rows. Rows are
// passed as row + 1 because the list counts from 1, so Polished (row 2) is marked at position 3.
int finishes_post(DLG_cb_data_s *dialog, void *, void *) {
  std::vector<char *> rows;
  for (const char *finish : FINISHES)
    rows.push_back(const_cast<char *>(finish));
  mtInsertListItems(dialog, FINISHES_LIST, 0, rows.data(), static_cast<int>(rows.size()), false);
  for (int row : g_finishes)
    mtSelectFromListItem(dialog, FINISHES_LIST, row + 1, 0);
  return 0;
}

// OK takes the marked rows, as an application reads a list's value.
int finishes_ok(DLG_cb_data_s *dialog, void *, void *) {
  KVUI_value_cb_s value{};
  value.reason = KVUI_ACTIVATE_REASON;
  mtAskItemValue(dialog, FINISHES_LIST, &value);
  char **items = nullptr, **selected = nullptr;
  int *positions = nullptr;
  int count = 0, selected_count = 0;
  if (!mtQueryList(dialog, FINISHES_LIST, &items, &count, &selected, &positions, &selected_count))
    return 1;
  // Cleared before reading, so an OK with nothing marked leaves no finishes.
  g_finishes.clear();
  for (int i = 0; positions != nullptr && i < selected_count; ++i)
    if (positions[i] >= 1 && positions[i] <= static_cast<int>(std::size(FINISHES)))
      g_finishes.push_back(positions[i] - 1);
  // Gives back the query's arrays with the same counts the query returned.
  mtFreeListQuery(dialog, FINISHES_LIST, items, count, selected, positions, selected_count);
  return 1;
}

void finishes_command() {
  // The list item's data slot; nothing reads it afterwards, because the choice comes from
  // mtQueryList in finishes_ok.
  int list_value = 0;
  MT_item_s items[FINISHES_ITEMS];
  for (MT_item_s &item : items)
    MT_initialize_item(&item);
  items[FINISHES_LIST].type = MT_LIST_MULTIPLE_SELECT;
  items[FINISHES_LIST].data = &list_value;
  items[FINISHES_LIST].label = "Finishes";
  items[1].type = MT_OK;
  items[1].proc1 = finishes_ok;
  items[2].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[2].proc1 = finishes_post;
  // Cancel never reaches finishes_ok, so the finishes printed below are then the earlier ones.
  const int response = mtDialog("Choose the block's finishes", "Block Finishes", FINISHES_ITEMS, items);
  say("the user answered " + response_name(response));
  std::string chosen;
  for (int row : g_finishes)
    chosen += std::string(" ") + FINISHES[row];
  // Prints " none" when no finish is kept, otherwise each name after a space, as in "finishes:
  // Painted Brushed".
  say("finishes:" + (chosen.empty() ? std::string(" none") : chosen));
}

// ---- "question": a question box ----

void question_command() {
  const std::string question = std::string("Delete the block \"") + g_block.name + "\"?";
  const char *lines[] = {question.c_str()};
  const int response = mtMessage(QUESTION_MB, lines, 1);
  // Only MT_RESPONSE_OK counts as Yes; every other answer is reported as No.
  const bool yes = response == MT_RESPONSE_OK;
  say(std::string("the user answered ") + (yes ? "Yes" : "No"));
  show_status(yes ? "Block deleted." : "Block kept.");
}

// A name and a function taking nothing. Script actions keep pointers to these entries.
struct HostCommand {
  const char *name;
  void (*run)();
};
// find_command searches this table before the added commands, so an added command cannot take a
// built-in name.
constexpr HostCommand COMMANDS[] = {
    {"settings", settings_command},
    {"question", question_command},
    {"finishes", finishes_command},
};

// The headless layer's own errors (the script ran out, an item is not
// there) end the user's script, and escapes restart the command loop: both
// pass. Any other error ends the command only: the user is told, as the
// application's command level does, and the session goes on.
bool ends_only_the_command(const ERROR_exception_s &error) {
  // True only for ERROR_KIND_ERROR errors whose code lies outside HL_FIRST_ERROR..HL_LAST_ERROR.
  // Headless errors and other kinds are rethrown by run_command.
  return error.kind() == ERROR_KIND_ERROR &&
         (error.code() < HL_FIRST_ERROR || error.code() > HL_LAST_ERROR);
}

void run_command(const HostCommand &command) {
  try {
    command.run();
  } catch (const ERROR_exception_s &error) {
    if (!ends_only_the_command(error))
      throw;
    say(std::string("command ") + command.name + " failed: " + error.what());
    show_status("The command failed.");
  }
}

// Commands other host files add (host_add_command).
std::vector<HostCommand> &added_commands() {
  // A function-local static exists by the first call, whichever file's code calls host_add_command
  // first.
  static std::vector<HostCommand> added;
  return added;
}

const HostCommand *find_command(const std::string &name) {
  for (const HostCommand &command : COMMANDS)
    if (name == command.name)
      return &command;
  for (const HostCommand &command : added_commands())
    if (name == command.name)
      return &command;
  return nullptr;
}

// Comma-separated names in search order, for the unknown-command message.
std::string command_names() {
  std::string names;
  for (const HostCommand &command : COMMANDS)
    names += std::string(names.empty() ? "" : ", ") + command.name;
  for (const HostCommand &command : added_commands())
    names += std::string(names.empty() ? "" : ", ") + command.name;
  return names;
}

bool command_script_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  // The whole argument text must equal a name exactly. An unknown name is rejected when the line
  // is read, not when it runs.
  const HostCommand *command = find_command(arguments);
  if (command == nullptr) {
    *error = "unknown command \"" + arguments + "\"; the host's commands are " + command_names();
    return false;
  }
  *action = HL_action_s{"command " + arguments, [command] {
                          say(std::string("command ") + command->name);
                          run_command(*command);
                        }};
  return true;
}

// ---- The screen: a dialog that comes on top is shown as the user sees it ----

int g_dialog_shown = DLG_NULL_DIALOG;

// Prints a dialog's text once, when a different dialog comes on top. When no dialog is on top,
// g_dialog_shown becomes DLG_NULL_DIALOG, so the same dialog appearing again is printed again.
bool watch_screen(void *) {
  const int top = HL_dialog_on_top();
  if (top != g_dialog_shown && top != DLG_NULL_DIALOG) {
    std::string text = HL_dialog_text(top);
    // Drops one trailing newline before printing.
    if (!text.empty() && text.back() == '\n')
      text.pop_back();
    HL_print(text);
  }
  g_dialog_shown = top;
  return false;
}

} // namespace

bool host_run_named_command(const char *name) {
  // A null or unknown name returns false without running anything.
  const HostCommand *command = name != nullptr ? find_command(name) : nullptr;
  if (command == nullptr)
    return false;
  run_command(*command);
  return true;
}

void host_add_command(const char *name, void (*run)()) {
  // Ignores null arguments and names already taken. The name pointer is kept as given, so it must
  // stay valid for as long as the command can be found.
  if (name != nullptr && run != nullptr && find_command(name) == nullptr)
    added_commands().push_back(HostCommand{name, run});
}

void host_register_script_commands() {
  HL_register_script_command("command", command_script_command);
}

// Calls each host file's registration in turn and passes the script path to those that resolve
// files beside it.
void host_register_session_commands(const char *script) {
  host_register_script_commands();
  host_register_selection_commands(script);
  host_register_flex_priority_commands();
  host_register_area_commands();
  host_register_intent_commands();
  host_register_selection_toolbar_commands();
  host_register_earlier_selection_commands();
  host_register_arc_centre_commands();
  host_register_custom_menu_commands();
  host_register_macro_commands(script);
  host_register_macro_extension_commands();
  host_register_journal_commands(script);
  host_register_point_file_commands();
  host_register_image_commands();
  host_register_device3d_commands();
  host_register_metafile_commands(script);
  host_register_user_tool_file_commands(script);
  host_register_legacy_commands();
  host_register_exerciser_commands();
  host_register_visualization_commands();
  host_register_frame_rate_commands();
  host_register_display_commands();
  host_register_view_commands();
  host_register_object_popup_commands();
  host_register_radial_popup_commands();
  host_register_gesture_commands();
  host_register_programmatic_commands();
  host_register_tabnote_commands();
  host_register_feedback_commands();
  host_register_snap_commands();
  host_register_cursor_commands();
  host_register_persistent_commands(script);
  host_register_bars_commands();
  host_register_tree_commands();
  host_register_toolbar_commands(script);
  host_register_application_commands(script);
  host_register_file_commands(script);
  host_register_bitmap_commands(script);
  host_register_colour_commands();
  host_register_menu_commands(script);
  host_register_state_monitor_commands();
  host_register_git_debug_commands();
  host_register_command_model_commands();
  host_register_customize_commands();
  host_register_tool_commands();
  host_register_toolbar_control_commands();
  host_register_selection_calls();
  host_register_feature_calls();
  host_register_intent_calls();
  host_register_registry_commands();
  host_register_stats_commands();
  host_register_earlier_view_commands();
  host_register_earlier_intent_commands();
}

void host_show_screen() {
  EVT_attribute_t attr;
  // Registers watch_screen as an event callback with no client data.
  EVT_init_attributes(watch_screen, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
}

namespace {
template <typename T> bool whole_number(const std::string &word, T *out) {
  const char *end = word.data() + word.size();
  T value{};
  // Parses in base 10 with std::from_chars, which takes a leading '-' but no '+' or spaces.
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // Returns false for an empty word, for text that is not a number, for a value out of range
  // ("99999999999" for an int), and for trailing text ("12x" stops at 'x'). In each of these cases
  // *out is left unchanged.
  if (word.empty() || ec != std::errc{} || ptr != end)
    return false;
  *out = value;
  return true;
}
} // namespace

// The int and long overloads share the template, so both follow the same rules.
bool host_whole_number(const std::string &word, int *out) { return whole_number(word, out); }
bool host_whole_number(const std::string &word, long *out) { return whole_number(word, out); }
