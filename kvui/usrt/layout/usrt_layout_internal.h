// The stored layout of the user tools: one entry per tool title and file
// the user has had, kept in "User Tools Reg Area" and written back at exit.
#pragma once
#include <cstdint>
#include <string_view>

struct USRT__tool_s;

struct USRT__layout_entry_s {
  USRT__tool_s *tool; // the loaded tool the entry belongs to, or null
  char *title;        // null for a tool without a title
  char *file;         // the tool's file name as registered
  int x;              // USRT__UNKNOWN_POSITION until placed
  int y;
  int shown;          // 1 at creation
  bool read;          // the position came from the registry
};

inline constexpr int USRT__UNKNOWN_POSITION = -10;

// The registry key under which the layout lives (the release's own root).
const char *USRT__layout_root();
// The name part of a file name: what follows its last '/' or '\'.
std::string_view USRT__file_name_part(std::string_view file);
// Reads one Position text "%d,+%d+%d" strictly: true with the three
// numbers; a number beyond int range, a missing or extra part is false.
bool USRT__parse_position(std::string_view text, int *shown, int *x, int *y);

// The entries in list order (for tests and the bench: the count and each entry).
int USRT__layout_entry_count();
const USRT__layout_entry_s *USRT__layout_entry(int index);

// The "Load Tool File" box, shown again after each failure until a tool
// has loaded (its number) or the user cancels (-1).
int USRT__run_load_tool_box();

// The user-tools menu's entries: at most this many; the count read (-1
// before a menu file was read).
inline constexpr int USRT__MENU_ENTRIES = 28;
int USRT__menu_entry_count();
