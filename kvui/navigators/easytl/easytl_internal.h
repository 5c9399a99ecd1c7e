// What the easy and tool tree lists share: one implementation of both
// applications and their nodes, told apart by the kind of their class.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include <kvui/easytl.h>
#include <kvui/kvtl_schemas.h>

namespace easytl {

// A kind of list: its classes, its attributes (the exported ids, filled
// when its schema registers) and what it does beyond the tool tree list.
struct kind_s {
  bool easy; // exports, column widths in the registry, engine notifications passed on
  const char *default_identifier;
  TL_class_id_t *app_class, *node_class;
  TL_class_id_t *object, *name, *flags, *item, *app;
  TL_class_id_t *tree, *long_name, *short_name, *identifier, *closure, *fns, *context_fns, *nodes,
      *use_as_listbox, *callback_data, *column_widths, *checkmark_icons;
  OM_set_s *(*live_set)();
};
extern const kind_s EASY;
extern const kind_s TOOL;

// The kind of an application or a node; null for anything else.
const kind_s *kind_of_app(TL_object_t app);
const kind_s *kind_of_node(TL_object_t node);

// The application's record behind its "callback_data": the callbacks the
// caller sees, and the background block the application starts with.
struct app_record_s {
  EASYTL_callbacks_s callbacks;
  EASYTL_menu_block_s background;
  int first_column; // the tree's column count before the application's first column
};

// ---- The application (easytl_app.cpp) ----
TL_object_t create(const kind_s &kind, TL_tree_list_s *tree, const char *name, bool listbox,
                   const EASYTL_menu_block_s *block, const EASYTL_options_s *options, void *data);
// The tool tree list's Create: the object made through its class, whose
// initialiser (installed in the class's constructor table) takes Create's
// six arguments pointer-sized.
TL_object_t create_tool(TL_tree_list_s *tree, const char *name, bool listbox, const EASYTL_menu_block_s *block,
                        const EASYTL_options_s *options, void *data);
void initialise_tool_app(OM_object_s *object, std::intptr_t tree, std::intptr_t name, std::intptr_t listbox,
                         std::intptr_t block, std::intptr_t options, std::intptr_t data);
TL_tree_list_s *tree_of(TL_object_t app);
app_record_s *record_of(TL_object_t app);
TL_object_t node_of(TL_object_t app, int tag);
TL_item_t item_of(TL_object_t app, int tag);
int tag_of_node(TL_object_t node);
TL_object_t app_of_node(TL_object_t node);
bool is_listbox(TL_object_t app);
bool is_live(TL_object_t app);
int column_width(TL_object_t app, int column);
// The node's event to the caller's event callback.
void report(TL_object_t app, int tag, int code);
// Every item of the tree, in the tree's order (parents first).
std::vector<TL_item_t> all_items(TL_tree_list_s *tree);
// Expands (or collapses) every item.
void expand_all(TL_object_t app, bool open);

// ---- Menus (easytl_menus.cpp) ----
TL_menu_entry_s *build_node_menu(TL_object_t app);
void free_menu(TL_menu_entry_s *menu);
void run_node_command(TL_object_t app, int command, TL_object_t node);
TL_menu_entry_s *background_menu(TL_object_t app);
void run_background_command(TL_object_t app, TL_tree_list_s *tree, int command);
// The translated standard menus are kept for the session.
void forget_menus();

// ---- What only the current release has (easytl_extras_*.cpp) ----
// The widths stored for a registry identifier (none in the earlier release).
std::vector<int> registry_widths(const char *identifier);
void write_registry_widths(TL_tree_list_s *tree, const char *identifier);
// The exports of the standard background menu: to the browser, or to a
// spreadsheet.
void export_tree(TL_tree_list_s *tree, const char *title, bool spreadsheet);

} // namespace easytl

namespace easytl {
// Fill the operation tables of the kind's classes (once per class table).
void install_app_methods(const kind_s &kind);
void install_node_methods(const kind_s &kind);
} // namespace easytl
