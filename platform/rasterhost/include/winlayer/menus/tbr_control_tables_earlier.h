// The earlier release's tables of the controls on toolbars. The library
// sends each change of a combo box or an option menu to every toolbar item
// that shows it (items are the library's records, which the layer holds as
// handles); "TBR_MANAGER" (skin_colour_tables.h) makes the native item of
// each control a toolbar holds. Member N is slot N; slots the library does
// not use stay reserved.
#pragma once

inline constexpr const char *TBR_COMBOBOX_TABLE = "TBRCombobox";
inline constexpr const char *TBR_OPTIONMENU_LIST_TABLE = "TBROptionmenuList";
inline constexpr const char *TBR_OPTIONMENU_PALETTE_TABLE = "TBROptionmenuPalette";

// Entries given at `position` are inserted there; at -1 they replace all.
struct TBR_combobox_earlier_table_s {
  void (*set_items)(void *item, int position, int count, const char *const *entries); // 0
  void (*reserved1)();                                                                // 1
  void (*reserved2)();                                                                // 2
  void (*reserved3)();                                                                // 3
  // The entry shown: its index, or -1 and the text of an editable box
  // (null: nothing shown).
  void (*select_value)(void *item, int index, const char *text); // 4
};

struct TBR_optionmenu_earlier_table_s {
  void (*set_items)(void *item, int position, int count, const char *const *labels); // 0
  void (*select_value)(void *item, int index);                                       // 1
};
