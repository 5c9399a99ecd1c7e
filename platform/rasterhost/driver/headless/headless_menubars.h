// The menubar and the pop-up menus as a user sees them, and the user's hand
// that chooses an entry by its path of titles, "File > Open" (a title is
// matched without its mnemonic marker "&"). A path may name a pop-up menu
// first: "KV_VIEW_POPUP_MENU: Fit".
#pragma once
#include <string>
#include <vector>

struct HL_menu_entry_s {
  std::string title;
  std::string marked_title; // with the "&" before the mnemonic letter
  bool folded = false;      // behind the menu's "more" line until expanded
  bool separator = false;
  bool visible = true;
  bool sensitive = true;
  bool toggle = false;
  int toggle_state = 0;
  std::string accelerator; // the key the entry shows, if any
  std::vector<HL_menu_entry_s> entries; // a cascade's menu
};

// The entries of the main menubar (an empty name) or of the menu list of
// that name; false when there is none.
bool HL_ask_menu(const std::string &menu, std::vector<HL_menu_entry_s> *entries);
// One line per visible entry, indented by depth, as a person reads it:
// "File", "  Open...", "  (Close)" for an insensitive entry, "  [x] Grid"
// for a toggle that is on. Folded entries stay behind one "more" line of
// their menu while menus fold. With `mnemonics` a title shows the "&"
// before its mnemonic letter ("&File").
std::vector<std::string> HL_menu_lines(const std::string &menu, bool mnemonics = false);
// Chooses the entry now: false with the reason when the path leads
// nowhere, passes a hidden entry, or ends at an insensitive one. A folded
// entry is chosen as a person does: the menu is expanded first.
bool HL_choose_menu_entry(const std::string &path, std::string *error);
// The same as the user's next queued action; a script line
// "menu File > Open" does this.
void HL_queue_choose_menu_entry(const std::string &path);
