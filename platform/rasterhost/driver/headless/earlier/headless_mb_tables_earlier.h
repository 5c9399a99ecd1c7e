// The earlier release's native menus in the headless windowing layer: the
// main menubar entry by entry as the library prepared, managed, greyed and
// toggled it, looked at and chosen from as a person would.
#pragma once
#include <string>
#include <vector>

// Installs the earlier release's "MBMenuBar" in place of the current one,
// or back; kept across HL_reset.
void HL_set_menubar_earlier_order(bool earlier);
bool HL_menubar_earlier_order();
void HL_install_menubar_earlier();
void HL_reset_menubar_earlier();

// The main menubar as a person reads it, one line per managed entry (the
// lines of HL_resource_menubar_lines): "File", "  (Close)" for an
// insensitive entry, "  [x] Grid" for a toggle that is on, "  ----" for a
// separator; a cascade whose sub-menu was taken off shows no entries.
std::vector<std::string> HL_earlier_menubar_lines(bool mnemonics = false);
// Chooses a managed entry by its path of titles ("File > Open"): false
// with the reason when the path leads nowhere, ends at a menu, the entry
// is insensitive or the main menu is disabled.
bool HL_choose_earlier_menubar_entry(const std::string &path, std::string *error);

struct HL_earlier_menubar_entry_s {
  int id = 0;
  std::string label;
  bool managed = false;
  bool menu_managed = true;
  bool sensitive = true;
  bool toggled = false;
  int updates = 0;
};
// The native entry of a library instance; false when none was prepared.
bool HL_ask_earlier_menubar_entry(const void *instance, HL_earlier_menubar_entry_s *out);

// Each manage (true) or unmanage run the library handed over, with its
// length, in order.
struct HL_earlier_menubar_call_s {
  bool manage = false;
  int count = 0;
};
std::vector<HL_earlier_menubar_call_s> HL_earlier_menubar_calls();
bool HL_earlier_main_menu_disabled();
