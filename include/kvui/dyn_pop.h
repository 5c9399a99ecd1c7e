// Dynamic pop-up item lists: the items a pull-down or a drawing area shows
// in a pop-up menu built at run time.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Kinds of entries and their option bits.
inline constexpr std::int32_t DYN_POP_CHECK_ENTRY = 0;
inline constexpr std::int32_t DYN_POP_PUSH_ENTRY = 1;
inline constexpr std::int32_t DYN_POP_SEPARATOR = 2;
inline constexpr std::uint32_t DYN_POP_CHECKED = 0x1;
inline constexpr std::uint32_t DYN_POP_OPTION_4 = 0x4;
inline constexpr std::uint32_t DYN_POP_OPTION_10 = 0x10;
// A list with this flag is freed once its menu was shown.
inline constexpr std::uint32_t DYN_POP_FREE_AFTER_SHOW = 0x1;

using DYN_POP_callback_t = void (*)(void *client_data);

// One item; its children form a sub-menu. Nodes and labels are persistent
// blocks (basesvc/sm.h) owned by the list.
struct DYN_POP_item_s {
  char *label;
  std::int32_t id;
  std::uint32_t flags;
  DYN_POP_item_s *children;
  DYN_POP_item_s *next; // next sibling
  std::int32_t kind;    // DYN_POP_CHECK_ENTRY, DYN_POP_PUSH_ENTRY, DYN_POP_SEPARATOR
  std::uint32_t options;
  DYN_POP_callback_t callback; // run with the client data when chosen
  void *client_data;
};

// The kinds of a recorded pop-up choice.
enum DYN_POP_item_type_t : std::int32_t { DYN_POP_TOGGLE_ITEM = 0, DYN_POP_BUTTON_ITEM = 1 };

// A pop-up list: its first item, the number of items and flags.
struct DYN_POP_manager_list_s {
  DYN_POP_item_s *first;
  std::int32_t count;
  std::uint32_t flags;
};

// Frees the node, its children first, then each following sibling. A null
// node does nothing.
KVUI_EXPORT void DYN_POP_free_nodes(DYN_POP_item_s *node);

// A cleared item and an empty list (persistent blocks).
KVUI_EXPORT void DYN_POP_init_item(DYN_POP_item_s **item);
KVUI_EXPORT void DYN_POP_init_list(DYN_POP_manager_list_s **list);
// Inserts the item at the position (-1: at the end); the list owns it.
KVUI_EXPORT void DYN_POP_add_item(DYN_POP_item_s *item, int position, DYN_POP_manager_list_s *list);
// Frees a list made by DYN_POP_init_list with its items.
KVUI_EXPORT void DYN_POP_free_list(DYN_POP_manager_list_s *list);

// Builds and shows a pop-up menu of the list's items at (x, y) of the native
// parent (unless `flag` is set) as the command model's "Dynamic Popup" and
// runs the chosen entry's callback; false when no menu was shown.
KVUI_EXPORT bool DYN_POP_show_menu(void *parent, int x, int y, DYN_POP_manager_list_s *list,
                                   bool flag);

// Macro playback of a recorded choice in a pop-up list (the entry's kind,
// id and toggle state); false when it cannot be carried out.
KVUI_EXPORT bool DYN_POP_macro_playback_action(DYN_POP_manager_list_s *list,
                                               DYN_POP_item_type_t kind, int id, int state);
