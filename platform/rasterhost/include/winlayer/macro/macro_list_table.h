// The windowing layer's "MACRO_LIST" table: list items keep their entries
// in the layer, so a macro records and sets their values through it.
// Member N is slot N.
#pragma once

inline constexpr const char *MACRO_LIST_TABLE = "MACRO_LIST";

struct KVUI_descriptor_s;
struct MACRO_list_data_s;

// Modes of slot 1.
inline constexpr int MACRO_LIST_COMPARE = 0;
inline constexpr int MACRO_LIST_APPLY = 1;

struct MACRO_list_table_s {
  // Records the item's value: its value line and a POSITION line per
  // selected entry (and a selection box's SELECTION line).
  void (*record)(KVUI_descriptor_s *item); // 0
  // Compares the live selection with the recorded entries (mode 0) or
  // selects them (mode 1); entries are found by their text when `by_text`
  // (a list of dynamic layout), else by their position.
  bool (*compare_or_select)(KVUI_descriptor_s *item, bool by_text, int mode,
                            MACRO_list_data_s *list); // 1
  // Sets a selection box's text.
  void (*set_selection_text)(KVUI_descriptor_s *item, const char *text); // 2
  // The index of the first entry that has this text.
  bool (*find_entry)(KVUI_descriptor_s *item, const char *text, int *index); // 3
};

// Registers the headless "MACRO_LIST" table.
void HL_install_macro_list();
