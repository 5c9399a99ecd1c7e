// The headless windowing layer's dialogs ("DLGDialog"). Showing a dialog
// builds its item widgets and its navigation buttons (OK, Apply, Back,
// Cancel) as the dialog header asks for them; the layer then keeps what the
// user sees of them. The user presses a navigation button of the dialog on
// top with HL_queue_press or the script command "press <OK|Apply|Back|Cancel>":
// OK, Back and Cancel set the response of the dialog's loop and make the
// loop return, as a toolkit does, so that the library decides whether the
// dialog ends; Apply runs the dialog's Apply callbacks at once.
#pragma once
#include <string>
#include <vector>

#include <kvui/desc.h>
#include <kvui/dlg.h>
#include <kvui/tile.h>

// Registers the headless "DLGDialog" table (replacing any other under that
// name) and the script command "press".
void HL_install_dialogs();
// Forgets every dialog's buttons, then registers the headless table again.
void HL_reset_dialogs();

// The navigation buttons, in the library's numbering.
inline constexpr int HL_NAV_OK = 0;
inline constexpr int HL_NAV_APPLY = 1;
inline constexpr int HL_NAV_BACK = 2;
inline constexpr int HL_NAV_CANCEL = 3;
inline constexpr int HL_NUM_NAV_BUTTONS = 4;
// "OK", "Apply", "Back", "Cancel"; null for another number.
const char *HL_nav_button_name(int button);
// The button of a name as the script writes it, -1 for another name.
int HL_nav_button_of(const std::string &name);

struct HL_nav_button_s {
  bool visible = false; // the dialog has navigation buttons and this one shows
  bool sensitive = false;
};

// One entry of a palette or button layout, or one row of a list.
struct HL_dialog_entry_s {
  std::string label;
  std::string bitmap; // a palette entry's bitmap name shown beside its label
  bool sensitive = true;
  bool chosen = false; // a selected list row
};

struct HL_dialog_item_s {
  KVUI_DESCRIPTOR_TYPE type = KVUI_NULL_DESCRIPTOR;
  std::string label;
  std::string value;
  bool sensitive = true;
  bool visible = true;
  // Palettes, button layouts and lists of a persistent dialog (a tool the
  // user keeps up and works from): their entries as shown, hidden entries
  // left out.
  std::vector<HL_dialog_entry_s> entries;
};

// What the user sees of one dialog.
struct HL_dialog_view_s {
  int dialog = DLG_NULL_DIALOG;
  TILE_dialog_index_t tile_dialog = TILE_NULL_DIALOG_INDEX;
  std::string title;
  std::vector<HL_dialog_item_s> items;
  HL_nav_button_s buttons[HL_NUM_NAV_BUTTONS];
  bool sensitive = true; // the part under a running child dialog is sensitive
};

// The dialogs on the screen, in the order they were shown (the last is on
// top): shown by the layer, still active in the library and with their
// window on the screen.
std::vector<int> HL_dialogs_on_screen();
// The dialog on top, DLG_NULL_DIALOG when none is on the screen.
int HL_dialog_on_top();
// False when the layer has not shown the dialog.
bool HL_ask_dialog_view(int dialog, HL_dialog_view_s *view);
std::string HL_dialog_title(int dialog);
HL_nav_button_s HL_dialog_nav_button(int dialog, int button);
// A text rendering of the dialog as the user sees it, for the host to
// print; empty when the layer has not shown the dialog.
std::string HL_dialog_text(int dialog);
// The user drags a dialog on the screen by its title bar to a screen
// position; false when the dialog is not on the screen.
bool HL_move_dialog(int dialog, int x, int y);
// How often the layer was told that a dialog's run ended.
int HL_dialog_runs_ended(int dialog);

// The user presses a navigation button of the dialog on top (queued; taken
// when a loop waits). A button that is hidden or insensitive, or a dialog
// that does not wait for the user, does nothing but a line in the system
// log, as a click on a greyed button does nothing.
void HL_queue_press(int button);
