// The tool tree lists' own names.
#pragma once
#include <kvui/tooltl.h>

// The class's public descriptor (its schema registered and its definitions
// filled on first use).
OM_class_s *TOOLTL__ask_app_class();
// Creates a TOOLTL_app object and calls the class initialiser with it and
// the six arguments. The class's own initialiser takes Create's arguments in
// Create's order (tree, name, listbox, menu block, options, caller's data).
OM_object_s *TOOLTL__create_app_object(std::intptr_t a1, std::intptr_t a2, std::intptr_t a3,
                                       std::intptr_t a4, std::intptr_t a5, std::intptr_t a6);
// The cascading methods, the class's entries (group 20, methods 20 and 28):
// each builds its cascade at its first call, then calls every function of
// it, in order, with the object. The class's own entry is the runner itself
// and is not called again from its cascade.
void TOOLTL__app_method_20(OM_object_s *object);
void TOOLTL__app_method_28(OM_object_s *object);
// The class's object set, created (with its root object) when missing; the
// variable that holds it is saved for undo first.
OM_set_s *TOOLTL__ask_app_set();
// Non-zero when the node's tag differs from the tag `key` points to.
int TOOLTL__node_key_differs(const void *key, const OM_object_s *node);
