// What the tree-list files share and no other family sees.
#pragma once
#include <kvui/kvtl_schemas.h>

// Stores the defaults of the node, application and manager classes of
// schema "KVTL" in their tables.
void KVTL__init_base_tables();

// The macro handler of a recorded tree: made, and the tree registered with
// it under its application's name.
TL_object_t KVTL__create_macro_handler(TL_class_id_t cls = 0); // 0: KVTL_macro_handler
void KVTL__register_tree(TL_object_t handler, const char *name, TL_tree_list_s *tree);
void KVTL__unregister_tree(TL_object_t handler, const char *name);

// The operations of the easy and tool tree lists' classes, stored in their
// tables when their schemas register.
void EASYTL__install_methods();
void TOOLTL__install_methods();

// The operation table of the macro handler class.
void KVTL__init_macro_handler_table();

// The operation tables of the multiway classes, stored in their classes.
void KVTL__init_multiway_tables();
