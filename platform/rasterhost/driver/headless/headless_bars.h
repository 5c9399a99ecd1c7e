// The headless windowing layer's dialog bar ("DBARManager"), the placing of
// shown items by the layout classes, and what a person does with a dialog
// bar and the graphics-window input fields.
//
// Every dialog the layer shows, the active dialog bar and each input field
// has its items placed by the library's layout classes, as a real toolkit
// places its controls: an ordinary dialog by the form layout, a dialog bar
// by the dialog-bar layout, a static input field by its own layout. A
// dialog is laid out at its preferred size when shown, and again when the
// user resizes it.
//
// Script commands: "bar-type <item> = <text>" types into an item of the
// active bar (the item then waits for focus-out verification),
// "bar-enter <item>" presses Enter there, "bar-leave <item>" moves the focus
// out of it, "resize <width> <height>" resizes the dialog on top. Items of
// the bar are named by their label or "#N" for toolkit item N.
// "field-type <item> = <text>" types into an item of the input field that
// has the focus and presses Enter, "tab" moves the focus to the next input
// field item, "toggle-visibility" presses the dialog-visibility key.
#pragma once
#include <string>
#include <vector>

#include <kvui/uitools.h>

void HL_install_bars();
void HL_reset_bars();

// ---- Layout ---------------------------------------------------------------
// The rectangle of a shown item (named as the user names it, in the dialog
// `dialog`); false when the item is not laid out.
bool HL_item_rect(int dialog, const std::string &item, Tarvex::UITools::Rect *rect);
// The dialog's laid-out rectangle (origin 0, 0); false when not laid out.
bool HL_dialog_rect(int dialog, Tarvex::UITools::Rect *rect);
// The user resizes the dialog: its items are laid out again. False when
// the dialog is not shown.
bool HL_resize_dialog(int dialog, int width, int height);

// ---- The dialog bar -----------------------------------------------------------
// The index of the bar shown in the main window, -1 when none.
int HL_active_bar();
struct HL_bar_item_s {
  std::string label;
  std::string value;
  bool visible = true;
  Tarvex::UITools::Rect rect;
};
// The items of the active bar as the user sees them.
std::vector<HL_bar_item_s> HL_bar_items();
// The user types into an item of the active bar (replacing its text), presses
// Enter in it, or moves the focus out of it. False (and a line in the
// system log) when the bar has no such shown item.
bool HL_bar_type(const std::string &item, const std::string &text);
bool HL_bar_enter(const std::string &item);
bool HL_bar_leave(const std::string &item);

// ---- Graphics-window input fields ----------------------------------------------------
// The item that has the focus among the input fields: its label and value;
// false when none has it.
bool HL_focused_field_item(std::string *label, std::string *value);
// The user types into an item of the input field with the focus (replacing
// its text) and presses Enter; false when that field has no such shown item.
bool HL_field_type(const std::string &item, const std::string &text);
// Tab: the focus goes to the next input field item.
bool HL_field_tab();
// The dialog-visibility key.
void HL_toggle_dialog_visibility();
