// The windowing layer's "KVArborList" table: the tool tree lists shown in a
// dialog's tree control. A tree is made on a control (the control's tree
// list) and keeps its nodes, their cells, icons, check states, colours and
// the selection. Nodes carry the number the library gives them when they
// are inserted; 0 names the root. Member N is slot N.
#pragma once

// The user acted on a node: the library hears the node number and the event
// (ARBOR_EVENT_*) with the data given when the tree was made.
using ARBOR_node_cb_t = void (*)(void *tree, int node, int event, void *data);

inline constexpr int ARBOR_EVENT_SELECTED = 0;
inline constexpr int ARBOR_EVENT_DESELECTED = 1;
// The node was chosen (double click or Return on it).
inline constexpr int ARBOR_EVENT_ACTIVATED = 2;
inline constexpr int ARBOR_EVENT_CHECKED = 5;
inline constexpr int ARBOR_EVENT_UNCHECKED = 6;

// Check states of a node; 0 shows no check box.
inline constexpr int ARBOR_CHECK_NONE = 0;
inline constexpr int ARBOR_CHECK_OFF = 1;
inline constexpr int ARBOR_CHECK_ON = 2;

struct ARBOR_list_table_s {
  // Makes a tree on the control; null when the control has none to show it.
  void *(*create)(void *control, const char *identifier, const char *title, ARBOR_node_cb_t cb,
                  void *data);                                                       // 0
  void (*destroy)(void *tree);                                                       // 1
  // Adds a column; answers its index (from 0), -1 on failure.
  int (*add_column)(void *tree, const char *title, int width);                       // 2
  void (*set_column_width)(void *tree, int column, int width);                       // 3
  // Inserts node `node` as the last child of `parent`; false when the parent
  // is unknown or the number is taken.
  bool (*insert_node)(void *tree, int parent, int node, const char *text);           // 4
  void (*set_cell_text)(void *tree, int node, int column, const char *text);         // 5
  void (*set_node_icon)(void *tree, int node, const char *bitmap);                   // 6
  void (*set_state_icons)(void *tree, const char *const *bitmaps, int count);        // 7
  void (*remove_all_nodes)(void *tree);                                              // 8
  void (*set_check_state)(void *tree, int node, int state);                          // 9
  int (*ask_check_state)(void *tree, int node);                                      // 10
  // Colour as "#rrggbb".
  void (*set_text_colour)(void *tree, int node, const char *colour);                 // 11
  // Selects the node (0: none) without telling the library.
  void (*select_node)(void *tree, int node);                                         // 12
  int (*ask_selected_node)(void *tree);                                              // 13
  void (*collapse_node)(void *tree, int node, bool collapsed);                       // 14
};

// The rows of the least tree lists, beside the tree-list engine.
inline constexpr const char *ARBOR_LIST_TABLE = "KVArborListRows";
