// The headless "MBMenuBar" table: a menubar resource file becomes the
// menubar the user sees and clicks, in place of the one loaded before.
#pragma once
#include <string>
#include <vector>

// Loading a resource file: a regular file whose statements make a menubar
// is taken (0); anything else is refused with 1, logged with the file and
// the reason, and the menubar loaded before stays.
inline constexpr int HL_RESOURCE_FILE_REFUSED = 1;
std::vector<std::string> HL_loaded_resource_files();
// Loads a resource file as either release's "MBMenuBar" does.
int HL__load_menubar_resource_file(const char *file);

// The menubar of the last resource file taken, one line per entry as a
// person reads it (the lines of HL_menu_lines): "File", "  Open...",
// "  (Close)" for an entry that cannot run now, "  [x] Grid" for a toggle
// that is on, "  ----" for a separator. With `mnemonics` a title shows
// the "&" before its mnemonic letter. Empty when no file was taken.
std::vector<std::string> HL_resource_menubar_lines(bool mnemonics = false);
// Chooses an entry by its path of titles, "File > Open" (a title is
// matched without its "&"): false with the reason when the path leads
// nowhere, ends at a menu, or the entry cannot run now.
bool HL_choose_resource_menubar_entry(const std::string &path, std::string *error);

void HL_install_menubar_tables();
void HL_reset_menubar_tables();
