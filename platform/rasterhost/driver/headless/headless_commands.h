// The headless windowing layer's command widgets ("AMX_MANAGER"): menubars,
// pop-up menus, toolbars, dialog bars and the status bar with their items,
// and the commands they show. Everything the library makes exists here
// until the library destroys it, kept as a user would see it; the user's
// hands can click a command, drag an item and choose from a pop-up.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <kvui/amx.h>

// Registers the headless "AMX_MANAGER" table (replacing any other).
void HL_install_commands();
// Destroys every native command widget (freeing the callback records
// through the library), then registers the table again.
void HL_reset_commands();

// One entry of a bar as shown: its own title and image, else its action's.
struct HL_command_item_s {
  std::string name;
  std::string action; // empty for a separator
  bool separator = false;
  bool visible = true;
  bool folded = false;
  bool is_default = false;
  std::string title;
  std::string image;
  int style = 0;
};

// A bar (kinds as AMX_LIST_*). `shown` is whether it is on the screen.
struct HL_command_bar_s {
  std::string name;
  int kind = -1;
  std::string title;
  bool shown = false;
  bool customizable = true;
  bool text_below_icons = false;
  AMX__bar_info_s placement;
  std::vector<HL_command_item_s> items;
};

// A command (kinds as AMX_ACTION_*).
struct HL_command_s {
  std::string name;
  int kind = -1;
  std::string title;
  std::string image;
  std::string accelerator;
  bool sensitive = true;
  int toggle_state = 0;
  bool available = true;
  std::string cascade;        // name of the list it opens
  std::string current;        // a drop-down's current command
  bool show_as_menu = false;
  int columns = 1;
  std::string edit_text;
  std::string combobox_text;
  std::vector<std::string> combobox_entries;
  bool has_callbacks = false;
  bool quick_toggle = false; // marked as a quick-customization toggle
};

// Bars in the order they were made; false/empty when there is none.
std::vector<std::string> HL_command_bar_names();
bool HL_ask_command_bar(const std::string &name, HL_command_bar_s *bar);
bool HL_ask_command(const std::string &name, HL_command_s *command);
// Native widgets alive (bars, commands and items together).
std::size_t HL_command_widget_count();
// Calls the library made into the table since the last reset.
std::size_t HL_command_native_calls();
// Times the docking area was arranged: every bar change outside a layout
// hold, and once for all changes made during a hold when it ends.
int HL_command_layout_passes();
// How every bar draws its images, and how often all were redrawn.
struct HL_command_icons_s {
  int icon_size = 0;
  int menu_icon_size = 0;
  bool coloured = false;
  bool high_quality = false;
  int redraws = 0;
};
HL_command_icons_s HL_command_icons();
bool HL_command_layout_held();
bool HL_command_customize_mode();

// Widgets, for hands that point at something: a bar, the index-th entry of
// a bar (null when there is none).
void *HL_command_bar_widget(const std::string &name);
// The name of the bar behind a native widget; empty when it is none.
std::string HL_command_bar_name(void *widget);
void *HL_command_item_widget(const std::string &bar, int index);

// ---- The user's hands ----
// Clicks the command of that name (the first made of that name), as a
// person clicks its button or menu entry; false when no such command
// exists.
bool HL_activate_command(const std::string &name);
// The same, queued as the user's next action; a script line "activate
// <name>" does this.
void HL_queue_activate_command(const std::string &name);
// The next pop-up the library opens is answered with this command (an
// empty name dismisses it, as the default does).
void HL_choose_in_next_popup(const std::string &name);
// Drags the index-th entry of one bar onto another (target index -1: onto
// the bar, no entry); `after` drops after the target entry. A move takes
// the entry from its bar; false when the entry does not exist.
bool HL_drag_command_item(const std::string &from_bar, int from_index, const std::string &to_bar,
                          int to_index, bool after, bool move);

// Presses a key with modifiers (0x1 Ctrl, 0x2 Alt, 0x4 Shift), as a native
// side does: the library is asked which command the key runs, and that
// command is launched. False when the key runs nothing.
bool HL_press_key(int flags, const std::string &key);
// A key written as text ("Ctrl+Shift+F5") into its flags and key name;
// false for a text without a key.
bool HL_parse_key(const std::string &text, int *flags, std::string *key);
// The user drags a bar to a dock position (AMX_DOCK_*) at a row and column,
// or floats it at x, y; false when there is no such bar.
bool HL_dock_command_bar(const std::string &name, int position, int row_or_x, int column_or_y);

// ---- The user's hands on toolbar combo boxes and option menus ----
// Types the text into the combo box of that name (cut to its limit) and
// presses Enter; false when there is no such combo box.
bool HL_enter_combobox_text(const std::string &name, const std::string &text);
// Chooses the index-th entry of the combo box's list; false when there is
// no such box or entry.
bool HL_choose_combobox_entry(const std::string &name, int index);
// Opens the combo box's list (a box may fill it then); false when there is
// no such box.
bool HL_drop_combobox_list(const std::string &name);
// Edits the combo box's text to `text`, the cursor at its end, then leaves
// the field (the edit ends).
bool HL_edit_combobox_text(const std::string &name, const std::string &text);
// Chooses the index-th entry of the option menu's palette; false when
// there is no such menu or entry.
bool HL_choose_optionmenu_entry(const std::string &name, int index);
// What a combo box and an option menu show: the text and entries, the
// entries and the chosen one (-1 none).
bool HL_ask_combobox(const std::string &name, std::string *text, std::vector<std::string> *entries);
bool HL_ask_optionmenu(const std::string &name, std::vector<std::string> *entries, int *selected);

// ---- The user's hands on the edit menus of customizing ----
// Right-clicks the index-th entry of a bar: the name of the edit menu the
// library opened for it ("" for none).
std::string HL_right_click_command_item(const std::string &bar, int index);
// Asks for the quick-customization menu over the named bars, as a right
// click beside them does: the name of the menu the library opened ("" for
// none, or when a bar is unknown). Its entries are then chosen as those of
// an edit menu.
std::string HL_open_quick_customization(const std::vector<std::string> &bars);
// The same for the entry shown with that title (without "&") or of that
// command; false when the bar has no such entry.
bool HL_right_click_command_entry(const std::string &bar, const std::string &entry, std::string *menu);
// Chooses an entry of the menu the last right click opened, or of a menu
// it opens, by its label (without "&") or its command's name: a button is
// clicked, a toggle flipped, an edit field given `text` and Enter pressed.
// False when there is no such entry, it is insensitive or unavailable, or
// an edit field gets no text.
bool HL_choose_in_edit_menu(const std::string &entry, const std::string *text);
