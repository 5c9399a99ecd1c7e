// Dynamic pop-up item lists: the items a pull-down or a drawing area shows
// in a pop-up menu built at run time.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// One item; its children form a sub-menu. Nodes and labels are persistent
// blocks (basesvc/sm.h) owned by the list.
struct DYN_POP_item_s {
  char *label;
  std::int32_t id;
  std::uint32_t flags;
  DYN_POP_item_s *children;
  DYN_POP_item_s *next; // next sibling
};

// A pop-up list: its first item, the number of items and flags.
struct DYN_POP_manager_list_s {
  DYN_POP_item_s *first;
  std::int32_t count;
  std::uint32_t flags;
};

// Frees the node, its children first, then each following sibling. A null
// node does nothing.
KVUI_EXPORT void DYN_POP_free_nodes(DYN_POP_item_s *node);

// Builds and shows a pop-up menu of the list's items at (x, y) of the native
// parent; false when no menu was shown.
KVUI_EXPORT bool DYN_POP_show_menu(void *parent, int x, int y, DYN_POP_manager_list_s *list,
                                   bool flag);
