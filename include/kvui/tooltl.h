// The application object of the tool tree list (class TOOLTL_app of the
// TOOLTL schema): its create entry, its two cascading methods, the class's
// object set and the key test of the nodes' hash set.
#pragma once
#include <kvui/kvui_export.h>

struct OM_object_s;
struct OM_set_s;
struct OM_class_s;

inline constexpr const char *TOOLTL_APP_CLASS = "TOOLTL_app";
// The group of both cascading methods, and their numbers.
inline constexpr int TOOLTL_APP_METHOD_GROUP = 20;
inline constexpr int TOOLTL_APP_METHOD_20 = 20;
inline constexpr int TOOLTL_APP_METHOD_28 = 28;
// The class initialiser's place in the constructor table.
inline constexpr int TOOLTL_APP_INITIALISER = 2;
using TOOLTL_app_initialiser_t = void (*)(OM_object_s *object, int, int, int, int, int, int);

// The class's public descriptor (defined below "OM_methodic_object" on
// first use).
KVUI_EXPORT OM_class_s *TOOLTL__ask_app_class();
// Creates a TOOLTL_app object and calls the class initialiser with it and
// the six arguments.
KVUI_EXPORT OM_object_s *TOOLTL__create_app_object(int a1, int a2, int a3, int a4, int a5, int a6);
// The cascading methods: each builds its cascade at its first call, then
// calls every function of it, in order, with the object.
KVUI_EXPORT void TOOLTL__app_method_20(OM_object_s *object);
KVUI_EXPORT void TOOLTL__app_method_28(OM_object_s *object);
// The class's object set, created (with its root object) when missing; the
// variable that holds it is saved for undo first.
KVUI_EXPORT OM_set_s *TOOLTL__ask_app_set();
// Non-zero when the node's tag differs from the tag `key` points to.
KVUI_EXPORT int TOOLTL__node_key_differs(const void *key, const OM_object_s *node);
