// A toolbar of the headless windowing layer as a user sees it, and the
// user's hand that presses one of its entries. Each entry shows its
// picture and words: "[open_part] Open"; a toggle "[x] Grid" or "[ ] Grid";
// an entry that cannot be pressed now "(Save)" (greyed); a combo box its
// text, "Layer: <text>"; an option menu its choice. Hidden entries are left
// out; a dropdown shows "Drawing Tools v" with its sub-bar's entries below,
// indented.
#pragma once
#include <string>
#include <vector>

struct HL_toolbar_entry_s {
  int depth = 0;        // 0 on the bar, 1 on a dropdown's sub-bar, ...
  std::string text;     // as shown
  std::string command;  // the command's name ("" for a separator)
};

// The bar found by its name, else by its title; false when there is none.
bool HL_ask_toolbar_entries(const std::string &bar, std::vector<HL_toolbar_entry_s> *entries);
// Presses the entry at the end of a path of titles on the bar (a title, or
// the command's name), through the dropdowns on the way: "Drawing Tools >
// Line". False with the reason when the path leads nowhere, passes a
// hidden entry or ends at one that cannot be pressed.
bool HL_press_toolbar_entry(const std::string &bar, const std::vector<std::string> &path, std::string *error);
